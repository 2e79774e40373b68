#pragma once

#include "maps/HimFormat.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <ostream>

// gtest shows QString values in failures instead of their bytes.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace MapsTest
{

// A well-formed header placing the surface at left, top, width, height.
inline QStringList header(int left = 10, int top = 20, int width = 300, int height = 200,
                          const QString &placement = QString())
{
    return {QStringLiteral("1"),
            QString::number(left),
            QString::number(top),
            QString::number(width),
            QString::number(height),
            QStringLiteral("0"),
            QString(),
            QString(),
            placement};
}

// A record of the given kind at left, top with every numeric field filled in.
inline QStringList record(const QString &kind, int left, int top, const QString &picture = QString(),
                          int transparent = 255)
{
    QStringList r = HimFormat::newZoneRecord(QPoint(left, top));
    r[HimFormat::Kind] = kind;
    r[HimFormat::PicturePath] = picture;
    r[HimFormat::TransparentColour] = QString::number(transparent);
    return r;
}

inline QStringList textRecord(const QString &text, int left, int top, int dx, int dy, int points,
                              const QString &style, int colour)
{
    QStringList r = HimFormat::newTextRecord(QPoint(left, top), text);
    r[HimFormat::FontName] = QStringLiteral("DejaVu Sans");
    r[HimFormat::FontSize] = QString::number(points);
    r[HimFormat::FontStyle] = style;
    r[HimFormat::FontColour] = QString::number(colour);
    r[HimFormat::TextOffsetX] = QString::number(dx);
    r[HimFormat::TextOffsetY] = QString::number(dy);
    return r;
}

inline QImage filled(int w, int h, QRgb colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

// Pixels where a and b (same size) differ, as their bounding rectangle.
inline QRect changedArea(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    QRect area;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if (x.pixel(col, row) != y.pixel(col, row))
                area |= QRect(col, row, 1, 1);
    return area;
}

} // namespace MapsTest
