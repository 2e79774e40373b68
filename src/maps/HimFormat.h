#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

// The layout of a picture map (HIM file) held as its list of lines: a nine-line
// header, then zone records of 19 lines each. Values stay text in the list and
// are converted at each use; this is the one place that knows which line holds
// what.
namespace HimFormat
{

constexpr int headerLines = 9;
constexpr int recordLines = 19;
constexpr int firstRecord = headerLines;

// Header lines.
enum HeaderLine : int {
    FormatMark = 0,
    SurfaceLeft = 1,
    SurfaceTop = 2,
    SurfaceWidth = 3,
    SurfaceHeight = 4,
    BackgroundColour = 5,
    Reserved6 = 6,
    Reserved7 = 7,
    Placement = 8,
};

// Offsets of a record's fields from its first line.
enum Field : int {
    Left = 0,
    Top = 1,
    Width = 2,
    Height = 3,
    Command = 4,
    WorkingDir = 5,
    Text = 6,
    Kind = 7,
    PicturePath = 8,
    Reserved9 = 9,
    FontName = 10,
    FontSize = 11,
    FontStyle = 12,
    FontColour = 13,
    TransparentColour = 14,
    TextOffsetX = 15,
    TextOffsetY = 16,
    Reserved17 = 17,
    Reserved18 = 18,
};

// The placement word of header line 8 that centres the picture at its natural size.
inline constexpr char16_t centerWord[] = u"center";

// A map's zone kinds; any other kind is a plain hot zone that is never drawn.
inline constexpr char16_t textKind[] = u"t1";
inline constexpr char16_t pictureKind[] = u"b1";
inline constexpr char16_t plainKind[] = u"b0";

// Decimal text to integer, as map files hold their numbers: blanks
// (spaces and tabs) around the number are ignored, then an optional "+" or "-"
// and one or more digits 0-9, nothing else (no hexadecimal, no thousands
// separators, no decimal point). The value must fit a signed 32-bit integer,
// which every colour value does (system colours are negative). Anything else is
// not a number.
std::optional<int> parseNumber(QStringView text);

// A colour value written the way the map stores it: the 0x00BBGGRR value as a
// signed decimal, so system colours come out negative.
QString colourText(uint32_t winColour);
uint32_t colourValue(int number);

// The display area's colour of header line 5 (the background behind the picture);
// nothing when the line is missing or not a number.
std::optional<uint32_t> backgroundColour(const QStringList &lines);

// Why a map cannot be drawn. line is 1-based, as the user counts lines, or 0
// when the fault is the file as a whole.
struct Damage {
    int line = 0;
    QString reason;
};

// Checks the list against the layout: at least the nine header lines, whole
// records only, and a number in every numeric field (header lines 1-5; record
// offsets 0-3, 11 and 13-16 in every record, whatever its kind). Gives the
// first fault, or nothing for a well-formed map.
std::optional<Damage> validate(const QStringList &lines);

// Field i of the record that starts at line off; empty when the list is too
// short (only a damaged list is).
QString field(const QStringList &lines, int off, int i);
// The same as a number; nothing when it is missing or not a number.
std::optional<int> numberField(const QStringList &lines, int off, int i);
// Replaces field i of the record at off; the list must hold it.
void setField(QStringList &lines, int off, int i, const QString &value);

// Number of whole records in a well-formed list.
int recordCount(const QStringList &lines);

// The nine header lines the editor writes when it is switched on for a picture
// without a map: "1", the surface's left, top, width and height, the display
// area's colour, and three empty lines (so placement is never "center").
QStringList editorStartHeader(const QRect &surface, uint32_t backgroundColour);

// What every save writes into the header: line 0 "1", lines 1-4 the surface's
// current left, top, width and height, line 5 the display area's current colour.
// Lines 6-8 and every record are kept as they are. A list shorter than the
// header (never one the program built) gets the missing lines empty first.
QStringList withSaveHeader(QStringList lines, const QRect &surface, uint32_t backgroundColour);

// Where a new record goes in picture pixels: the mouse position on the surface
// divided by the zoom, each coordinate rounded with ties to even.
QPoint picturePosition(const QPoint &onSurface, double zoom);

// The records the editor appends, as the editor creates them, before any file
// dialog fills in their file fields.
QStringList newZoneRecord(const QPoint &at);
QStringList newTextRecord(const QPoint &at, const QString &text);
QStringList newIconRecord(const QPoint &at);

// Appends a whole record and gives its first line's index (the list's length
// before the append), the record's identity from then on.
int appendRecord(QStringList &lines, const QStringList &record);
// Removes the whole record that starts at off.
void removeRecord(QStringList &lines, int off);

} // namespace HimFormat
