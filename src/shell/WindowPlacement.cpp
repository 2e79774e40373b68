/*
 * Fits a wanted window rectangle onto the available screens. placeOnScreens raises the size to the
 * minimum, picks the screen with the largest overlap or, when none overlaps, the nearest one, then
 * trims the size to that screen and shifts the window fully inside. With no screens at all it only
 * limits the numbers to the 16-bit range.
 */
#include "shell/WindowPlacement.h"

#include <algorithm>
#include <limits>

namespace {

// In 64 bits: the stored numbers may be anything a 32-bit value holds.
struct Box {
    int64_t left, top, width, height;
    int64_t right() const { return left + width; }
    int64_t bottom() const { return top + height; }
};

// Edges are computed as left plus width because QRect::right() lies one pixel short of that.
int64_t overlap(const Box &a, const QRect &s)
{
    const int64_t w = std::min(a.right(), int64_t(s.left()) + s.width()) - std::max(a.left, int64_t(s.left()));
    const int64_t h = std::min(a.bottom(), int64_t(s.top()) + s.height()) - std::max(a.top, int64_t(s.top()));
    return w > 0 && h > 0 ? w * h : 0;
}

// Space between two intervals, 0 when they meet or overlap: 0 to 100 against 150 to 300 gives 50.
int64_t gap(int64_t from, int64_t to, int64_t lo, int64_t hi)
{
    if (to <= lo)
        return lo - to;
    return from >= hi ? from - hi : 0;
}

// Squared distance between the box and the screen; zero when they touch.
int64_t distance(const Box &a, const QRect &s)
{
    const int64_t dx = gap(a.left, a.right(), s.left(), int64_t(s.left()) + s.width());
    const int64_t dy = gap(a.top, a.bottom(), s.top(), int64_t(s.top()) + s.height());
    // Distances of 32-bit coordinates fit; their squares are kept in range by halving.
    return (dx / 2) * (dx / 2) + (dy / 2) * (dy / 2);
}

} // namespace

QRect placeOnScreens(int32_t left, int32_t top, int32_t width, int32_t height, const QList<QRect> &available,
                     QSize minimum)
{
    const Box wanted{left, top, std::max<int64_t>(width, minimum.width()), std::max<int64_t>(height, minimum.height())};
    if (available.isEmpty()) {
        constexpr int64_t limit = std::numeric_limits<int16_t>::max(); // what a window system accepts
        return QRect(int(std::clamp<int64_t>(wanted.left, -limit, limit)),
                     int(std::clamp<int64_t>(wanted.top, -limit, limit)), int(std::min(wanted.width, limit)),
                     int(std::min(wanted.height, limit)));
    }
    const QRect *screen = &available.first();
    // Starting at -1 lets the first screen win even with no overlap; on a tie the earlier screen
    // stays.
    int64_t bestOverlap = -1;
    for (const QRect &s : available) {
        if (const int64_t o = overlap(wanted, s); o > bestOverlap) {
            bestOverlap = o;
            screen = &s;
        }
    }
    if (bestOverlap == 0) {
        int64_t nearest = std::numeric_limits<int64_t>::max();
        for (const QRect &s : available) {
            if (const int64_t d = distance(wanted, s); d < nearest) {
                nearest = d;
                screen = &s;
            }
        }
    }
    const int64_t w = std::min<int64_t>(wanted.width, screen->width());
    const int64_t h = std::min<int64_t>(wanted.height, screen->height());
    // Trimming the size first keeps the upper bound from falling below the lower, as std::clamp
    // requires. Left 1800 and width 800 on a screen from 0 to 1920 give 1120.
    const int64_t x = std::clamp<int64_t>(wanted.left, screen->left(), int64_t(screen->left()) + screen->width() - w);
    const int64_t y = std::clamp<int64_t>(wanted.top, screen->top(), int64_t(screen->top()) + screen->height() - h);
    return QRect(int(x), int(y), int(w), int(h));
}
