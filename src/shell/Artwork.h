#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>

// The window's artwork, drawn in code so that it stays crisp at any device pixel
// ratio. Every picture is drawn at its logical size times the ratio and carries
// that ratio, so a label showing it at its logical size maps it 1:1 to pixels.
// Ratios outside 0.5..8 (or not a number) are clamped; non-integral products are
// rounded up so the picture always covers its logical size.
namespace Artwork
{

// Logical sizes of the pictures, matching the controls that show them.
constexpr QSize CaptionStripSize{154, 14}; // Image4, the caption strip inside Panel3
constexpr QSize ToolStripSize{150, 74};    // Image3, the side bar's tool strip
constexpr QSize HighlightSize{22, 14};     // Imageback / Imageforward
constexpr QSize FilterStripSize{133, 20};  // Image5, behind the filter buttons
constexpr QSize ResizeGripSize{21, 20};    // Image6, the resize grip
constexpr QSize AboutStrokeSize{54, 265};  // Image2 on the about panel
constexpr int FilterGlyphSize = 12;        // glyph on a 20x20 filter button
constexpr int KindCount = 6;               // file kinds 0..5

// A hot spot lying over a strip: the control's name and its place inside the
// strip. `glyph` is false for the spots that draw their own caption (the "H" of
// auto-hide, the clock): the artwork keeps those areas plain.
struct HotSpot {
    const char *name;
    QRect rect;
    bool glyph;
};
QList<HotSpot> captionHotSpots();
QList<HotSpot> toolHotSpots();

// Where the back/forward highlights lie on the tool strip while hovered.
constexpr QPoint BackHighlightPos{88, 60};
constexpr QPoint ForwardHighlightPos{112, 60};

QPixmap captionStrip(qreal dpr);
QPixmap toolStrip(qreal dpr);
QPixmap backHighlight(qreal dpr);
QPixmap forwardHighlight(qreal dpr);
QPixmap filterStrip(qreal dpr);
QPixmap resizeGrip(qreal dpr);
QPixmap aboutStroke(qreal dpr);

// File-kind icons: 0 folder, 1 blue ball, 2 green ball, 3 red ball, 4 blank,
// 5 lightning bolt. `size` is the logical edge (1..256); anything else, or an
// unknown kind, gives a null pixmap.
QPixmap kindPixmap(int kind, int size, qreal dpr);
// 16 and 32 px, drawn at each ratio they are asked for; null for an unknown kind.
QIcon kindIcon(int kind);
// Indexed by kind, 0..5, for both image lists.
QList<QIcon> kindIcons();

// The large icons of the top-level view: 0 a volume, 1 "History", 2 "Desktop",
// 3 "Programs", 4 "Control Panel" (16 and 32 px, drawn at each ratio asked for).
constexpr int TopLevelIconCount = 5;
QIcon topLevelIcon(int index);
QList<QIcon> topLevelIcons();

// Glyphs of two picture-strip buttons: set the logo (a spark, like the logo hot
// spot's), and the background colour (a palette).
QIcon logoButtonIcon();
QIcon colourButtonIcon();
// The zoom button of the picture strip: a magnifying glass.
QIcon zoomButtonIcon();
// The slide-show, clipboard and two wallpaper buttons of the picture strip.
QIcon slideShowButtonIcon();
QIcon clipboardButtonIcon();
QIcon centreWallpaperButtonIcon();
QIcon tileWallpaperButtonIcon();

// Glyphs of the text strip's buttons: a new sheet, a disk to save on, a printer,
// a letter for the font, a sheet on a coloured ground for the background colour.
QIcon newTextIcon();
QIcon saveTextIcon();
QIcon printTextIcon();
QIcon fontIcon();
QIcon textColourIcon();

// The map editor's tools on the picture strip: a new hot zone (a dashed
// rectangle), a new text (a letter), a new icon (a framed picture), and the save
// button's check mark; and the command dialog's file button (an open folder).
QIcon newZoneButtonIcon();
QIcon newTextButtonIcon();
QIcon newIconButtonIcon();
QIcon saveZoneButtonIcon();
QIcon commandFileButtonIcon();

// Glyphs of the filter buttons, by the filter value they set: 1 blue, 2 green,
// 3 red, 5 executable. "All" (6) is a text caption and has no glyph: null.
QPixmap filterGlyph(int showKind, qreal dpr);
QIcon filterIcon(int showKind);

} // namespace Artwork
