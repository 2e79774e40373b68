#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// What the map editor does to a map's lines, without widgets: which menu items a
// zone offers, how a font choice becomes a style letter, where a dragged frame
// lands in picture pixels, and how a chosen file fills a record.
namespace MapEdits
{

// True when off is the first line of a whole record of the list: a stale index
// (after a delete or a new map) never reaches a record's fields.
bool wholeRecord(const QStringList &lines, int off);

// The zone items of the map menu for the kind of the zone under the pointer
// (empty: none).
struct MenuItems {
    bool filename = false; // Filename..., Text...
    bool font = false;     // Font...
    bool picture = false;  // Change picture ..., Transparent color...
    bool remove = false;   // Delete... and the separators around it
};
MenuItems menuItemsFor(const QString &zoneKind);

// The style letter a font choice writes: "n", "b", "i" or "z" for exactly
// regular, bold, italic or bold italic; nothing with underline or strike-out
// (the record keeps its old letter then).
std::optional<QString> styleLetter(bool bold, bool italic, bool underline, bool strikeOut);
// The style a stored letter presets; nothing for any other value (the dialog's
// style stays as it was).
struct Style {
    bool bold = false;
    bool italic = false;
};
std::optional<Style> styleOf(const QString &letter);

// Ties-to-even rounding of v / zoom; nothing when the zoom is not positive or the
// value does not fit.
std::optional<int> toPicture(double v, double zoom);

// The frame resized so its bottom-right corner follows the point (display-area
// pixels); never below 8 x 8.
QRect resizedFrame(const QRect &frame, const QPoint &p);
// The frame moved so that the grab point stays under the point.
QRect movedFrame(const QRect &frame, const QPoint &p, const QPoint &grab);
// The 6 x 6 resize handle in the frame's bottom-right corner (frame pixels).
bool onResizeHandle(const QSize &frame, const QPoint &p);

// Writes the frame back into the record at off in picture pixels: left and top
// from the surface's corner, width and height, each divided by zoom and rounded
// with ties to even. False, and the list unchanged, when off is no whole record
// or the zoom is not usable.
bool writeFrame(QStringList &lines, int off, const QRect &frame, const QPoint &surfaceTopLeft, double zoom);

// A value that can go into a map line: typed text loses its line breaks (one
// would shift every later record).
QString oneLine(const QString &text);
bool hasLineBreak(const QString &text);

// Fills a new zone's file fields from the chosen file: command, working
// directory and text (offsets 4, 5, 6).
void setZoneFile(QStringList &lines, int off, const QString &path);
// Fills a new icon's fields: those three, the picture (offset 8) and the size.
void setIconFile(QStringList &lines, int off, const QString &path, const QSize &natural);

// The natural size of a chosen file as a record takes it: read from the file's
// header by its lower-case extension (".bmp", ".dib", ".rle", ".gif", ".pcx",
// ".tga", ".jpg", ".jpeg", ".jpe"); 32 x 32 for any other file and for a header
// that is not one of its kind.
QSize naturalSize(const QString &path);

// Where the record a pending file question belongs to is after the record at
// deleted was removed: later records move up, the record itself is gone.
std::optional<int> afterDelete(std::optional<int> pending, int deleted);

} // namespace MapEdits
