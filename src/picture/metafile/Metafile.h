#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;

// A Windows metafile (WMF, placeable or not, or EMF) parsed into records that can
// be played onto any QPainter as vectors, at any size.
class Metafile {
public:
    // Parses the bytes; throws GlimError with a clear message when the data is not
    // a metafile or is damaged beyond playing.
    static std::shared_ptr<const Metafile> fromBytes(const QByteArray &bytes);
    static std::shared_ptr<const Metafile> fromFile(const QString &path);

    virtual ~Metafile();

    // Size in pixels at 96 dots per inch, from the placeable header or the EMF frame.
    virtual QSize naturalSize() const = 0;

    // Plays the records so that the picture's frame fills target.
    virtual void draw(QPainter &painter, const QRectF &target) const = 0;
};
