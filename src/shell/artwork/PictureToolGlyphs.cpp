// Glyphs of the picture strip's slide-show, clipboard and wallpaper buttons, on
// the 16-unit grid.

#include "shell/Artwork.h"
#include "shell/artwork/Painting.h"

#include <QPainter>
#include <QPainterPath>

namespace Artwork
{

using detail::gridIcon;

namespace
{

// Builds the button icons by handing gridIcon a painting function that runs later, when a picture
// is first needed at some pixel ratio. These functions capture nothing and use just the painter
// and the constants here, so they can outlive the call that made them. Both wallpaper icons start
// from the same screen frame.
const QColor light(0xf0, 0xf0, 0xf0);
const QColor blue(0x2a, 0x66, 0xf0);

// A screen with a stand, the wallpaper buttons' common frame.
void drawScreen(QPainter &p)
{
    p.setPen(QPen(light, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 2.5, 13, 9));
    p.drawLine(QPointF(8, 11.5), QPointF(8, 13.5));
    p.drawLine(QPointF(5, 14), QPointF(11, 14));
}

} // namespace

QIcon slideShowButtonIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        // Two frames behind each other and a play mark.
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4.5, 1.5, 10, 8));
        p.setPen(QPen(light, 1.2));
        // The opaque fill hides the part of the rear frame that lies behind this one.
        p.setBrush(QColor(0x2a, 0x2c, 0x30));
        p.drawRect(QRectF(1.5, 5.5, 10, 8));
        QPainterPath play;
        play.moveTo(5, 7.5);
        play.lineTo(9, 9.5);
        play.lineTo(5, 11.5);
        play.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x22, 0xb8, 0x30));
        p.drawPath(play);
    });
}

QIcon clipboardButtonIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        p.setPen(QPen(light, 1.2));
        p.setBrush(QColor(0x2a, 0x2c, 0x30));
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1.2, 1.2);
        p.setBrush(light);
        p.drawRect(QRectF(5.5, 1.0, 5, 3));
        // A small picture clipped to the board.
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawRect(QRectF(4.5, 6.5, 7, 6));
        p.setBrush(QColor(0x22, 0xb8, 0x30));
        QPainterPath hill;
        // The hill's base runs along the picture's bottom edge, 6.5 + 6 = 12.5, across its full
        // width.
        hill.moveTo(4.5, 12.5);
        hill.lineTo(7.5, 9);
        hill.lineTo(11.5, 12.5);
        hill.closeSubpath();
        p.drawPath(hill);
    });
}

QIcon centreWallpaperButtonIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        drawScreen(p);
        // Drops the light pen that drawScreen leaves set, which would outline the picture.
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawRect(QRectF(5.5, 5, 5, 4));
    });
}

QIcon tileWallpaperButtonIcon()
{
    return gridIcon({16}, [](QPainter &p) {
        drawScreen(p);
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        // A step of 4 with tiles of 3 leaves gaps of one unit. The tiles span 2.5 to 13.5 by 3.5
        // to 10.5, one unit inside the screen's outline.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(2.5 + col * 4, 3.5 + row * 4, 3, 3));
    });
}

} // namespace Artwork
