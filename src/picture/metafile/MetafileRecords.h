#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

class QByteArray;

// The parsed form shared by the WMF and EMF readers and the player. Both formats
// are recordings of the same drawing calls, so each reader turns its records into
// one list of drawing operations; the player knows nothing of file layouts.
namespace mf
{

enum class Op : uint8_t {
    // page mapping (v[0], v[1] = x, y unless noted)
    SetMapMode, // i0 = mode
    SetWindowOrg,
    SetWindowExt,
    SetViewportOrg,
    SetViewportExt,
    OffsetWindowOrg,
    OffsetViewportOrg,
    ScaleWindowExt,       // v = xNum, xDenom, yNum, yDenom
    ScaleViewportExt,     // v = xNum, xDenom, yNum, yDenom
    SetWorldTransform,    // v[0..5] = m11 m12 m21 m22 dx dy
    ModifyWorldTransform, // v[0..5], i0 = mode
    // attributes
    SetBkMode,       // i0
    SetBkColor,      // i0 = 0x00BBGGRR
    SetTextColor,    // i0
    SetTextAlign,    // i0
    SetPolyFillMode, // i0
    SetRop2,         // i0
    SetMiterLimit,   // v[0]
    SetArcDirection, // i0
    SaveDC,
    RestoreDC, // i0 = (int32) relative or absolute level
    // objects
    CreateObject, // i0 = slot, i1 = definition index
    SelectObject, // i0 = slot
    SelectStock,  // i0 = stock object number
    DeleteObject, // i0 = slot
    // drawing; points are in pts[i0 .. i0+n)
    MoveTo,
    LineTo,
    Polyline,
    PolylineTo,
    Polygon,
    PolyBezier,
    PolyBezierTo,
    PolyPolygon,  // points pts[i0..], counts counts[i1 .. i1+n)
    PolyPolyline, // as PolyPolygon
    Rectangle,    // v = left top right bottom
    RoundRect,    // v = left top right bottom, cornerWidth cornerHeight
    Ellipse,      // v = left top right bottom
    Arc,          // v = left top right bottom xStart yStart xEnd yEnd
    ArcTo,
    Chord,
    Pie,
    AngleArc,   // v = cx cy radius start sweep
    SetPixel,   // v = x y, i0 = colour
    Text,       // i0 = texts index
    Blit,       // v = dest x y w h, src x y w h; i0 = image (or NoImage), i1 = raster op
    FillRegion, // rectangles pts[i0 .. i0+2n) in device units; i1 = brush definition or NoObject (current)
    // paths
    BeginPath,
    EndPath,
    AbortPath,
    CloseFigure,
    FillPath,
    StrokePath,
    StrokeAndFillPath,
    // clipping
    IntersectClipRect, // v = left top right bottom (logical)
    ExcludeClipRect,
    SelectClipPath,  // i0 = region mode
    SelectClipRects, // device rectangles as FillRegion, i1 = region mode; n = 0 with mode COPY resets
    ResetClip,
    OffsetClip, // v = dx dy (logical)
};

constexpr uint32_t NoImage = 0xFFFFFFFFu;
constexpr uint32_t NoObject = 0xFFFFFFFFu;

struct Rec {
    Op op;
    uint32_t i0 = 0;
    uint32_t i1 = 0;
    uint32_t n = 0;
    double v[8] = {};
};

struct ObjectDef {
    enum Kind : uint8_t { Pen, Brush, Font, Other };
    Kind kind = Other;
    uint32_t style = 0; // pen style (with end cap and join bits) or brush style
    uint32_t color = 0; // 0x00BBGGRR
    uint32_t hatch = 0;
    double width = 0;         // pen width in logical units; 0 = one device pixel
    bool cosmetic = false;    // extended pen that is one device pixel wide whatever its width
    bool extPen = false;      // extended pens keep their dash style at any width
    uint32_t image = NoImage; // pattern brush
    // font
    int height = 0, fontWidth = 0, escapement = 0, weight = 0;
    bool italic = false, underline = false, strikeOut = false;
    uint8_t charset = 0, pitchAndFamily = 0;
    QString face;
};

struct TextRun {
    QPointF ref;
    QString text;
    std::vector<double> dx; // advance of each character in logical units (may be empty)
    QRectF rect;            // ETO_OPAQUE / ETO_CLIPPED rectangle, logical
    uint32_t options = 0;
};

// ExtTextOut options we act on.
constexpr uint32_t EtoOpaque = 0x0002;
constexpr uint32_t EtoClipped = 0x0004;

struct RecordList {
    std::vector<Rec> recs;
    std::vector<QPointF> pts;
    std::vector<uint32_t> counts;
    std::vector<ObjectDef> objects; // the first StockCount entries are the stock objects
    std::vector<TextRun> texts;
    std::vector<QImage> images;
    uint32_t slotCount = 0;

    // Device space of the recording: WMF logical units of the placeable box, or the
    // reference device pixels of an EMF. frame is the picture's extent in it.
    QRectF frame;
    bool frameFromDrawing = false; // no frame in the file: measure what the records draw
    QRectF initialWindow;          // WMF: the box the metafile's window maps onto
    bool isEmf = false;
    int initialMapMode = 1;
    double devicePixelsPerMm = 96.0 / 25.4;
    QSize naturalSize;
    QString damage; // why reading stopped early, empty for an intact file
    uint32_t drawingOps = 0;

    Rec &add(Op op)
    {
        if (op >= Op::MoveTo && op <= Op::FillRegion && op != Op::MoveTo)
            ++drawingOps;
        recs.push_back(Rec{op});
        return recs.back();
    }
    uint32_t addObject(ObjectDef def)
    {
        objects.push_back(std::move(def));
        return uint32_t(objects.size() - 1);
    }
    uint32_t addImage(QImage img)
    {
        images.push_back(std::move(img));
        return uint32_t(images.size() - 1);
    }
    void noteDamage(const QString &why)
    {
        if (damage.isEmpty())
            damage = why;
    }
};

// Raster operations that the player tells apart; the top byte of a real ternary
// raster operation is zero, so our own codes for AlphaBlend/TransparentBlt use it.
constexpr uint32_t RopSrcCopy = 0x00CC0020;
constexpr uint32_t RopAlphaBlend = 0x01000000; // | constant alpha << 8 | AC_SRC_ALPHA flag

constexpr uint32_t StockCount = 20;
void addStockObjects(RecordList &list);

struct RecordDamage;
// A record whose contents break its bounds is noted, by its number and offset, and reading
// goes on with the next one.
void noteRecordDamage(RecordList &list, int index, qsizetype pos, const RecordDamage &damage);
// After the last record read: a file without its end record is noted as damaged, and a
// damaged one that drew nothing is an error.
void finishRecords(RecordList &list, bool ended);

// Pixels at 96 dpi for a length in millimetres, at least one.
int pixelsFromMm(double mm);

void readWmf(const QByteArray &bytes, RecordList &out);
void readEmf(const QByteArray &bytes, RecordList &out);

// Decodes a device-independent bitmap whose header (with colour table) and bits
// lie in separate places. Returns a null image when the DIB is damaged or too big.
// bottomUp reports the row order of the source, which decides the source origin of
// StretchDIBits.
// keepAlpha: 32-bit pixels carry premultiplied alpha (AlphaBlend sources).
QImage decodeDib(const uchar *info, qsizetype infoLen, const uchar *bits, qsizetype bitsLen,
                 bool *bottomUp = nullptr, bool keepAlpha = false);
// A packed DIB (header, colours, bits back to back) as WMF records carry it.
QImage decodePackedDib(const uchar *data, qsizetype len, bool *bottomUp = nullptr);

// A pattern brush's picture as the player wants it: monochrome patterns of style
// BS_PATTERN stay 1-bit (the player colours them), all others become RGB32 so that
// Qt does not take a 1-bit picture for a stipple mask.
inline QImage patternImage(const QImage &img, uint32_t style)
{
    if (style == 3 && img.depth() == 1)
        return img.convertToFormat(QImage::Format_Mono);
    return img.convertToFormat(QImage::Format_RGB32);
}

// Text of a WMF string in the code page that the font's character set names.
QString decodeAnsi(const QByteArray &bytes, uint8_t charset);

} // namespace mf
