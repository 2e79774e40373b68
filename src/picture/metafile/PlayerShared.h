#pragma once

#include "core/WinColor.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <cstdint>

// Small pieces the metafile player's drawing and text parts share.
namespace mf
{

// A record's colour value (the high byte is a flag, not part of the colour).
inline QColor color(uint32_t v)
{
    return WinColor::toQColor(v & 0x00FFFFFFu);
}

inline QPainterPath rectPath(const QRectF &r)
{
    QPainterPath p;
    p.addRect(r);
    return p;
}

} // namespace mf
