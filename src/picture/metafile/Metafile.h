#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;

// A Windows metafile (WMF, placeable or not, or EMF) parsed into records that can
// be played onto any QPainter as vectors, at any size.
class Metafile
{
public:
    // Parses the bytes; throws GlimError with a clear message when the data is not
    // a metafile or is damaged beyond playing.
    static std::shared_ptr<const Metafile> fromBytes(const QByteArray &bytes);
    static std::shared_ptr<const Metafile> fromFile(const QString &path);

    virtual ~Metafile();

    // Size in pixels at 96 dots per inch: the placeable header's box and units per
    // inch, or the EMF frame (0.01 mm; its bounds when the frame is empty). A WMF
    // without a placeable header takes the first window it sets, else the bounds
    // of what it draws, one logical unit per pixel. Neither side exceeds 8192: a
    // bigger picture is scaled down to that, keeping its shape.
    virtual QSize naturalSize() const = 0;

    // Plays the records so that the picture's frame fills target. Does not change
    // the metafile: call it for every repaint, at any size.
    virtual void draw(QPainter &painter, const QRectF &target) const = 0;

    // Empty for an intact file. Otherwise why reading stopped early or skipped a
    // record: the picture shows what came before (the file still drew something).
    virtual QString damage() const = 0;
};
