#pragma once

#include <QImage>
#include <QSize>
#include <memory>

class Metafile;
class QPainter;
class QPointF;

// A decoded picture: a bitmap, an icon or a metafile. Bitmaps and icons hold a
// QImage (shared implicitly, so copying a Picture copies no pixels); a metafile
// holds the parsed records and is drawn as vectors. An empty picture (a failed
// NViewLibLoad, an icon that could not be found) has size 0 x 0 and draws
// nothing.
class Picture
{
public:
    enum class Kind { Bitmap, Icon, Metafile };

    Picture() = default; // an empty bitmap
    static Picture bitmap(const QImage &image);
    static Picture icon(const QImage &image);
    static Picture metafile(std::shared_ptr<const Metafile> metafile);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return size().isEmpty(); }
    QSize size() const; // natural size in pixels

    // The pixels of a bitmap or an icon; null for a metafile.
    const QImage &image() const { return m_image; }
    const std::shared_ptr<const Metafile> &metafileData() const { return m_metafile; }

    // A bitmap of the picture at its natural size: a bitmap's own image, an
    // icon's pixels (with alpha), a metafile drawn on white.
    QImage toImage() const;

    // Draws the picture at its natural size with its top-left corner at 'at'.
    void draw(QPainter &painter, const QPointF &at) const;

private:
    Kind m_kind = Kind::Bitmap;
    QImage m_image;
    std::shared_ptr<const Metafile> m_metafile;
};

// A metafile drawn into a new Format_RGB32 bitmap of its natural size on white.
// Throws GlimError when that size is out of range.
QImage renderMetafile(const Metafile &metafile);
