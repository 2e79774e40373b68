#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <cstdint>

// Where the main window goes when the stored place and size are restored: onto the
// screen it overlaps most (the one nearest to it when it overlaps none), no larger
// than that screen's available area and wholly inside it. The stored numbers are
// taken as they come, so a size saved on a wider screen, a huge value or a place
// far off-screen cannot leave the side bar out of reach.
QRect placeOnScreens(int32_t left, int32_t top, int32_t width, int32_t height, const QList<QRect> &available,
                     QSize minimum);
