/*
 * Turns the bytes of an enhanced metafile into a RecordList of operations; nothing is drawn here.
 * The reader checks the header, then walks the records by their size and hands each one, as the
 * view r, to record, which switches on the type number and appends operations. Points, polygon
 * sizes, texts, images and objects go to lists of their own, and a Rec refers to them by index. A
 * RecordDamage thrown inside a record is noted and the walk goes on, while a bad header throws
 * GlimError. Frame and natural size are settled after the walk.
 */
#include "picture/metafile/MetafileBytes.h"
#include "picture/metafile/MetafileRecords.h"

#include "core/GlimError.h"

#include <QByteArray>
#include <QCoreApplication>

// Enhanced metafile records, as laid out in [MS-EMF]. Offsets below count from
// the start of the record (type and size are its first eight bytes).
namespace mf
{

namespace
{

constexpr uint32_t EmfSignature = 0x464D4520; // " EMF"
constexpr uint32_t MaxSlots = 65536;

class EmfReader
{
public:
    EmfReader(const QByteArray &bytes, RecordList &out)
        : b{reinterpret_cast<const uchar *>(bytes.constData()), bytes.size()}, out(out)
    {
    }
    void read();

private:
    // A view of the caller's bytes without a copy: the QByteArray must outlive the reader.
    Bytes b;
    RecordList &out;
    // The record being parsed, set by read before each call of record; the helpers take their
    // offsets from its start.
    Bytes r;

    void record(uint32_t type);
    // Reads the handle of an object to be created. Handle 0 stands for the metafile itself in EMF,
    // so objects start at 1. Since it throws before create is entered, a bad handle adds no
    // object.
    uint32_t slot(qsizetype off) const
    {
        const uint32_t s = r.u32(off);
        if (s == 0 || s >= MaxSlots)
            throw RecordDamage{"an object handle is out of range"};
        return s;
    }
    // Raises slotCount to the highest slot used plus one: slot 7 makes it at least 8. The
    // definition goes into the object list and the operation names both, so a slot that is filled
    // again gets a new definition and earlier operations keep theirs.
    void create(uint32_t s, ObjectDef def)
    {
        out.slotCount = std::max(out.slotCount, s + 1);
        Rec &rec = out.add(Op::CreateObject);
        rec.i0 = s;
        rec.i1 = out.addObject(std::move(def));
    }
    // For records whose four box coordinates directly follow type and size. Polygon records have
    // their bounds there and their data from 24 on.
    void rectOp(Op op)
    {
        Rec &rec = out.add(op);
        for (int i = 0; i < 4; ++i)
            rec.v[i] = r.i32(8 + 4 * i);
    }
    void points(Op op, bool small);
    void polyPoly(Op op, bool small);
    void text(bool wide);
    QImage dib(qsizetype offBmiAt, bool *bottomUp = nullptr, bool keepAlpha = false);
    void blit(qsizetype destAt, qsizetype ropAt, qsizetype srcAt, qsizetype srcSizeAt, qsizetype bmiAt,
              bool dibOrigin);
    void region(Op op, qsizetype dataAt, uint32_t cb, uint32_t extra);
};

// The count stands at 24 and the points start at 28, as pairs of 16-bit numbers if small is set,
// else of 32-bit ones.
void EmfReader::points(Op op, bool small)
{
    const uint32_t count = r.u32(24);
    const qsizetype each = small ? 4 : 8;
    // Dividing the room left, instead of multiplying the count, cannot overflow: a record of 60
    // bytes holds 32 / 4 = 8 small points or 4 large ones.
    if (count > uint32_t((r.n - 28) / each))
        throw RecordDamage{"a polygon has more points than its record holds"};
    Rec &rec = out.add(op);
    // The index of the first point has to be taken before the points are appended; with n it marks
    // this record's stretch of the shared list.
    rec.i0 = uint32_t(out.pts.size());
    rec.n = count;
    for (uint32_t i = 0; i < count; ++i) {
        const qsizetype at = 28 + each * i;
        if (small)
            out.pts.emplace_back(r.i16(at), r.i16(at + 2));
        else
            out.pts.emplace_back(r.i32(at), r.i32(at + 4));
    }
}

// Polygon count at 24, point total at 28, then one size for each polygon from 32 and the points of
// all polygons behind the sizes: with 2 polygons the points start at 40.
void EmfReader::polyPoly(Op op, bool small)
{
    const uint32_t polys = r.u32(24), total = r.u32(28);
    const qsizetype each = small ? 4 : 8;
    if (polys > uint32_t((r.n - 32) / 4))
        throw RecordDamage{"a poly-polygon has more polygons than its record holds"};
    const qsizetype at = 32 + qsizetype(polys) * 4;
    if (total > uint32_t((r.n - at) / each))
        throw RecordDamage{"a poly-polygon has more points than its record holds"};
    // Summed in 64 bits, as a 32-bit sum could wrap round to the right total: 0xFFFFFFFF and 5
    // would give 4. With sizes that do not add up, the polygons would reach into another record's
    // points.
    qint64 sum = 0;
    for (uint32_t i = 0; i < polys; ++i)
        sum += r.u32(32 + 4 * i);
    if (sum != total)
        throw RecordDamage{"the polygon sizes of a poly-polygon do not add up"};
    Rec &rec = out.add(op);
    rec.i0 = uint32_t(out.pts.size());
    rec.i1 = uint32_t(out.counts.size());
    // Here n counts polygons, not points: i1 leads to their sizes in counts, and i0 to the first
    // point of the first polygon.
    rec.n = polys;
    for (uint32_t i = 0; i < polys; ++i)
        out.counts.push_back(r.u32(32 + 4 * i));
    for (uint32_t i = 0; i < total; ++i) {
        const qsizetype p = at + each * i;
        if (small)
            out.pts.emplace_back(r.i16(p), r.i16(p + 2));
        else
            out.pts.emplace_back(r.i32(p), r.i32(p + 4));
    }
}

void EmfReader::text(bool wide)
{
    // EMREXTTEXTOUT: bounds, graphics mode, x/y scale, then the EMRTEXT at 36.
    TextRun t;
    t.ref = QPointF(r.i32(36), r.i32(40));
    const uint32_t chars = r.u32(44), offString = r.u32(48);
    t.options = r.u32(52);
    t.rect = QRectF(QPointF(r.i32(56), r.i32(60)), QPointF(r.i32(64), r.i32(68)));
    const uint32_t offDx = r.u32(72);
    // A coarse limit on the count before it is multiplied; the exact check with the string's
    // offset and character width follows.
    if (chars > uint32_t(r.n))
        throw RecordDamage{"a text is longer than its record"};
    r.need(offString, qsizetype(chars) * (wide ? 2 : 1), "a text is longer than its record");
    if (t.options & 0x0010) // ETO_GLYPH_INDEX: glyph numbers of a font we do not have
        return;
    if (wide) {
        QString s(qsizetype(chars), Qt::Uninitialized);
        for (uint32_t i = 0; i < chars; ++i)
            s[i] = QChar(r.u16(offString + 2 * i));
        t.text = s;
    } else {
        t.text = decodeAnsi(QByteArray(reinterpret_cast<const char *>(r.p + offString), chars), 0);
    }
    const int step = (t.options & 0x2000) ? 2 : 1; // ETO_PDY: x and y advances
    // Advances that are absent or do not fit in the record are no damage: the text is kept with dx
    // empty. With ETO_PDY the values come in pairs, so value i is read at offDx + 8 * i and the
    // vertical advance is passed over.
    if (offDx && r.has(offDx, qsizetype(chars) * 4 * step)) {
        t.dx.reserve(chars);
        for (uint32_t i = 0; i < chars; ++i)
            t.dx.push_back(r.i32(offDx + 4 * step * i));
    }
    Rec &rec = out.add(Op::Text);
    rec.i0 = uint32_t(out.texts.size());
    out.texts.push_back(std::move(t));
}

// offBmi, cbBmi, offBits, cbBits follow each other at offBmiAt.
QImage EmfReader::dib(qsizetype offBmiAt, bool *bottomUp, bool keepAlpha)
{
    const uint32_t offBmi = r.u32(offBmiAt), cbBmi = r.u32(offBmiAt + 4);
    const uint32_t offBits = r.u32(offBmiAt + 8), cbBits = r.u32(offBmiAt + 12);
    // No bitmap at all gives the same null image as one that cannot be decoded. Callers that must
    // tell them apart look at cbBmi again, four bytes after offBmiAt.
    if (!cbBmi)
        return QImage();
    r.need(offBmi, cbBmi, "a bitmap lies outside its record");
    r.need(offBits, cbBits, "a bitmap lies outside its record");
    return decodeDib(r.p + offBmi, cbBmi, r.p + offBits, cbBits, bottomUp, keepAlpha);
}

// The arguments are offsets into the record. An offset of 0, where the type stands, means the
// field is absent: the operation is then a plain copy, and the source is as large as the
// destination. In v the first four values are the destination, the last four the source.
void EmfReader::blit(qsizetype destAt, qsizetype ropAt, qsizetype srcAt, qsizetype srcSizeAt, qsizetype bmiAt,
                     bool dibOrigin)
{
    double v[8];
    for (int i = 0; i < 4; ++i)
        v[i] = r.i32(destAt + 4 * i);
    v[4] = r.i32(srcAt);
    v[5] = r.i32(srcAt + 4);
    v[6] = srcSizeAt ? r.i32(srcSizeAt) : v[2];
    v[7] = srcSizeAt ? r.i32(srcSizeAt + 4) : v[3];
    uint32_t rop = ropAt ? r.u32(ropAt) : RopSrcCopy;
    const uint32_t type = r.u32(0);
    if (type == 114) { // AlphaBlend: BLENDFUNCTION in place of the raster operation
        // The third byte of the BLENDFUNCTION, the constant alpha, moves to bits 8 to 15, and the
        // per-pixel alpha flag from the fourth byte to bit 0: 0x01800000 adds 0x8001 to
        // RopAlphaBlend.
        rop = RopAlphaBlend | (((rop >> 16) & 0xFF) << 8) | ((rop >> 24) & 0x01);
    }
    bool bottomUp = false;
    // The fourth byte of a 32-bit pixel is kept as alpha only for an AlphaBlend with the per-pixel
    // flag; otherwise decodeDib drops it for uncompressed pixels.
    QImage img = dib(bmiAt, &bottomUp, type == 114 && (rop & 1));
    if (img.isNull() && r.u32(bmiAt + 4)) { // there was a bitmap, but it is broken
        out.noteDamage(QCoreApplication::translate("Metafile", "A bitmap in the metafile could not be decoded."));
        return;
    }
    Rec &rec = out.add(Op::Blit);
    if (img.isNull()) { // no source: the brush and the raster operation alone
        std::copy(v, v + 4, rec.v);
        rec.i0 = NoImage;
        rec.i1 = rop;
        return;
    }
    if (type == 116) { // TransparentBlt: the colour in place of the raster operation is see-through
        // A COLORREF has red in its lowest byte and QRgb has blue there, so the two change places:
        // 0x000000FF, pure red, becomes 0xFFFF0000.
        const QRgb key = 0xFF000000u | ((rop & 0xFF) << 16) | (rop & 0xFF00) | ((rop >> 16) & 0xFF);
        // The matching pixels need an alpha channel to become transparent in. The comparison below
        // sets each pixel's alpha to full first, so that only the colour decides.
        img = img.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] | 0xFF000000u) == key)
                    line[x] = 0;
        }
        // What was read as the raster operation was the colour, now used up; it must not reach the
        // drawing code as an operation.
        rop = RopSrcCopy;
    }
    if (dibOrigin && bottomUp)
        v[5] = img.height() - v[5] - v[7];
    std::copy(v, v + 8, rec.v);
    rec.i0 = out.addImage(img);
    rec.i1 = rop;
}

// RGNDATA: a 32-byte header (nCount at 8) and then nCount device rectangles.
void EmfReader::region(Op op, qsizetype dataAt, uint32_t cb, uint32_t extra)
{
    Rec &rec = out.add(op);
    // The meaning of extra depends on the operation: a brush handle or NoObject for a fill, the
    // combine mode for a clip.
    rec.i1 = extra;
    rec.i0 = uint32_t(out.pts.size());
    if (cb == 0)
        return;
    r.need(dataAt, cb, "a region lies outside its record");
    const uint32_t count = r.u32(dataAt + 8);
    // The test for 32 comes first, since cb - 32 is unsigned and would wrap for smaller values. A
    // block of 64 bytes has room for 2 rectangles.
    if (cb < 32 || count > (cb - 32) / 16)
        throw RecordDamage{"a region has more rectangles than its record holds"};
    rec.n = count;
    // Each rectangle takes two entries in pts, top left and bottom right, so n rectangles cover 2
    // * n points from i0 on.
    for (uint32_t i = 0; i < count; ++i) {
        const qsizetype at = dataAt + 32 + 16 * i;
        out.pts.emplace_back(r.i32(at), r.i32(at + 4));
        out.pts.emplace_back(r.i32(at + 8), r.i32(at + 12));
    }
}

// Translates one record by its type number. The lambdas cover the common layouts: one 32-bit
// value, one coordinate pair, or a matrix of six floats, each starting at offset 8.
void EmfReader::record(uint32_t type)
{
    auto simple = [&](Op op) { out.add(op).i0 = r.u32(8); };
    auto xy = [&](Op op) {
        Rec &rec = out.add(op);
        rec.v[0] = r.i32(8);
        rec.v[1] = r.i32(12);
    };
    auto xform = [&](Op op) {
        Rec &rec = out.add(op);
        for (int i = 0; i < 6; ++i)
            rec.v[i] = r.f32(8 + 4 * i);
        return &rec;
    };
    switch (type) {
    case 2:
        points(Op::PolyBezier, false);
        break;
    case 3:
        points(Op::Polygon, false);
        break;
    case 4:
        points(Op::Polyline, false);
        break;
    case 5:
        points(Op::PolyBezierTo, false);
        break;
    case 6:
        points(Op::PolylineTo, false);
        break;
    case 7:
        polyPoly(Op::PolyPolyline, false);
        break;
    case 8:
        polyPoly(Op::PolyPolygon, false);
        break;
    case 9:
        xy(Op::SetWindowExt);
        break;
    case 10:
        xy(Op::SetWindowOrg);
        break;
    case 11:
        xy(Op::SetViewportExt);
        break;
    case 12:
        xy(Op::SetViewportOrg);
        break;
    case 15: {
        Rec &rec = out.add(Op::SetPixel);
        rec.v[0] = r.i32(8);
        rec.v[1] = r.i32(12);
        rec.i0 = r.u32(16);
        break;
    }
    case 17:
        simple(Op::SetMapMode);
        break;
    case 18:
        simple(Op::SetBkMode);
        break;
    case 19:
        simple(Op::SetPolyFillMode);
        break;
    case 20:
        simple(Op::SetRop2);
        break;
    case 22:
        simple(Op::SetTextAlign);
        break;
    case 24:
        simple(Op::SetTextColor);
        break;
    case 25:
        simple(Op::SetBkColor);
        break;
    case 26:
        xy(Op::OffsetClip);
        break;
    case 27:
        xy(Op::MoveTo);
        break;
    case 29:
        rectOp(Op::ExcludeClipRect);
        break;
    case 30:
        rectOp(Op::IntersectClipRect);
        break;
    case 31:
    case 32: {
        Rec &rec = out.add(type == 31 ? Op::ScaleViewportExt : Op::ScaleWindowExt);
        // Numerator and denominator for x, then the same for y.
        for (int i = 0; i < 4; ++i)
            rec.v[i] = r.i32(8 + 4 * i);
        break;
    }
    case 33:
        out.add(Op::SaveDC);
        break;
    case 34:
        // The level is signed in the format but read unsigned here, so -1, the last saved state,
        // arrives as 0xFFFFFFFF.
        simple(Op::RestoreDC);
        break;
    case 35:
        xform(Op::SetWorldTransform);
        break;
    case 36: {
        // The mode follows the six floats of the matrix: 8 + 6 * 4 = 32.
        const uint32_t mode = r.u32(32);
        xform(Op::ModifyWorldTransform)->i0 = mode;
        break;
    }
    case 37: {
        const uint32_t h = r.u32(8);
        // The top bit marks a stock object, the rest is its number: 0x80000005 selects stock
        // object 5. Other handles beyond the slot range are passed over without a damage note.
        if (h & 0x80000000u)
            out.add(Op::SelectStock).i0 = h & 0x7FFFFFFFu;
        else if (h < MaxSlots)
            out.add(Op::SelectObject).i0 = h;
        break;
    }
    case 38: {
        ObjectDef d;
        d.kind = ObjectDef::Pen;
        d.style = r.u32(12);
        // The width is stored as a point of which only x counts, so the four bytes at 20 are
        // passed over and the colour follows at 24.
        d.width = std::abs(double(r.i32(16)));
        d.color = r.u32(24);
        create(slot(8), d);
        break;
    }
    case 39: {
        ObjectDef d;
        d.kind = ObjectDef::Brush;
        d.style = r.u32(12);
        d.color = r.u32(16);
        d.hatch = r.u32(20);
        create(slot(8), d);
        break;
    }
    case 40: {
        const uint32_t h = r.u32(8);
        // Stock handles have the top bit set and so fail this test: deleting one has no effect.
        if (h > 0 && h < MaxSlots)
            out.add(Op::DeleteObject).i0 = h;
        break;
    }
    case 41: {
        Rec &rec = out.add(Op::AngleArc);
        rec.v[0] = r.i32(8);
        rec.v[1] = r.i32(12);
        rec.v[2] = r.u32(16);
        rec.v[3] = r.f32(20);
        rec.v[4] = r.f32(24);
        break;
    }
    case 42:
        rectOp(Op::Ellipse);
        break;
    case 43:
        rectOp(Op::Rectangle);
        break;
    case 44: {
        rectOp(Op::RoundRect);
        // The corner's width and height follow the box and are added to the operation rectOp has
        // just appended, so nothing may be appended in between.
        out.recs.back().v[4] = r.i32(24);
        out.recs.back().v[5] = r.i32(28);
        break;
    }
    case 45:
    case 46:
    case 47:
    case 55: {
        const Op op = type == 45 ? Op::Arc : type == 46 ? Op::Chord : type == 47 ? Op::Pie : Op::ArcTo;
        Rec &rec = out.add(op);
        // The bounding box, then the two points whose directions from its centre set the start and
        // end of the arc.
        for (int i = 0; i < 8; ++i)
            rec.v[i] = r.i32(8 + 4 * i);
        break;
    }
    case 49:
        create(slot(8), ObjectDef{});
        break; // palette: only its handle matters
    case 54:
        xy(Op::LineTo);
        break;
    case 57:
        simple(Op::SetArcDirection);
        break;
    case 58: {
        // The limit is an integer by [MS-EMF], but some writers store a float.
        const uint32_t raw = r.u32(8);
        // The bit pattern tells the two apart: 10.0 as a float is 0x41200000, far above 0xFFFF,
        // while a limit written as the integer 10 stays below it.
        out.add(Op::SetMiterLimit).v[0] = raw > 0xFFFF ? double(r.f32(8)) : double(raw);
        break;
    }
    case 59:
        out.add(Op::BeginPath);
        break;
    case 60:
        out.add(Op::EndPath);
        break;
    case 61:
        out.add(Op::CloseFigure);
        break;
    case 62:
        out.add(Op::FillPath);
        break;
    case 63:
        out.add(Op::StrokeAndFillPath);
        break;
    case 64:
        out.add(Op::StrokePath);
        break;
    case 67:
        simple(Op::SelectClipPath);
        break;
    case 68:
        out.add(Op::AbortPath);
        break;
    case 71: { // FillRgn with a brush of its own
        const uint32_t brush = r.u32(28);
        // The brush handle at 28 moves the region data to 32; the record of case 74 has no such
        // field, and its data starts at 28.
        region(Op::FillRegion, 32, r.u32(24), brush);
        break;
    }
    case 74:
        region(Op::FillRegion, 28, r.u32(24), NoObject);
        break; // PaintRgn: current brush
    case 75: {
        const uint32_t cb = r.u32(8), mode = r.u32(12);
        // A clip record without region data takes the clip away, whatever its mode says.
        if (cb == 0)
            out.add(Op::ResetClip);
        else
            region(Op::SelectClipRects, 16, cb, mode);
        break;
    }
    case 76:
        // BitBlt has no source size of its own, hence the 0; StretchBlt stores one at 100, behind
        // the four bitmap fields that start at 84.
        blit(24, 40, 44, 0, 84, false);
        break; // BitBlt
    case 77:
        blit(24, 40, 44, 100, 84, false);
        break; // StretchBlt
    case 78:
        // The operation of a MaskBlt joins two raster operations chosen by the mask. With the mask
        // left out, the 0 for ropAt makes it a plain copy.
        blit(24, 0, 44, 0, 84, false);
        break; // MaskBlt, mask left out
    case 80: { // SetDIBitsToDevice
        // This call never scales, so the size at 40 serves as both source and destination size.
        double v[4] = {double(r.i32(24)), double(r.i32(28)), double(r.i32(40)), double(r.i32(44))};
        bool bottomUp = false;
        const QImage img = dib(48, &bottomUp);
        if (img.isNull())
            break;
        Rec &rec = out.add(Op::Blit);
        rec.v[0] = v[0];
        rec.v[1] = v[1];
        rec.v[2] = v[2];
        rec.v[3] = v[3];
        rec.v[4] = r.i32(32);
        rec.v[5] = bottomUp ? img.height() - r.i32(36) - v[3] : r.i32(36);
        rec.v[6] = v[2];
        rec.v[7] = v[3];
        rec.i0 = out.addImage(img);
        rec.i1 = RopSrcCopy;
        break;
    }
    case 81: { // StretchDIBits: its destination size comes last
        double v[8] = {double(r.i32(24)), double(r.i32(28)), double(r.i32(72)), double(r.i32(76)),
                       double(r.i32(32)), double(r.i32(36)), double(r.i32(40)), double(r.i32(44))};
        bool bottomUp = false;
        const QImage img = dib(48, &bottomUp);
        if (img.isNull()) {
            // The size of the bitmap header, at 48 + 4: if it is 0 the record never had a bitmap,
            // and nothing is noted.
            if (r.u32(52))
                out.noteDamage(QCoreApplication::translate("Metafile", "A bitmap in the metafile could not be decoded."));
            break;
        }
        // The source y of a bottom-up bitmap counts from its lower edge, while the decoded image
        // has its top row first. In an image 100 high, a part 20 high at y 10 starts at row 100 -
        // 10 - 20 = 70.
        if (bottomUp)
            v[5] = img.height() - v[5] - v[7];
        Rec &rec = out.add(Op::Blit);
        std::copy(v, v + 8, rec.v);
        rec.i0 = out.addImage(img);
        rec.i1 = r.u32(68);
        break;
    }
    case 82: {
        ObjectDef d;
        d.kind = ObjectDef::Font;
        d.height = r.i32(12);
        d.fontWidth = r.i32(16);
        d.escapement = r.i32(20);
        d.weight = r.i32(28);
        d.italic = r.u8(32);
        d.underline = r.u8(33);
        d.strikeOut = r.u8(34);
        d.charset = r.u8(35);
        d.pitchAndFamily = r.u8(39);
        // The name has at most 32 UTF-16 units and ends at a zero or with the record, so a font
        // record cut short within the name still gives a font.
        for (int i = 0; i < 32 && r.has(40 + 2 * i, 2); ++i) {
            const uint16_t c = r.u16(40 + 2 * i);
            if (!c)
                break;
            d.face.append(QChar(c));
        }
        create(slot(8), d);
        break;
    }
    case 83:
        text(false);
        break;
    case 84:
        text(true);
        break;
    case 85:
        points(Op::PolyBezier, true);
        break;
    case 86:
        points(Op::Polygon, true);
        break;
    case 87:
        points(Op::Polyline, true);
        break;
    case 88:
        points(Op::PolyBezierTo, true);
        break;
    case 89:
        points(Op::PolylineTo, true);
        break;
    case 90:
        polyPoly(Op::PolyPolyline, true);
        break;
    case 91:
        polyPoly(Op::PolyPolygon, true);
        break;
    case 93:
    case 94: {
        ObjectDef d;
        d.kind = ObjectDef::Brush;
        d.style = type == 93 ? 3 : 5; // a mono brush takes the DC's text and background colours
        const QImage img = dib(16);
        if (!img.isNull())
            d.image = out.addImage(patternImage(img, d.style));
        else
            d.style = 0;
        create(slot(8), d);
        break;
    }
    case 95: {
        ObjectDef d;
        d.kind = ObjectDef::Pen;
        // The four bitmap fields of the pen's pattern stand at 12 to 27 and are not read; the
        // pen's own data starts behind them.
        d.style = r.u32(28);
        d.width = r.u32(32);
        d.cosmetic = (d.style & 0x000F0000u) == 0; // PS_COSMETIC
        d.extPen = true;
        const uint32_t brushStyle = r.u32(36);
        d.color = r.u32(40);
        // The low four bits hold the line style, and 5 is PS_NULL; the other style bits stay:
        // 0x00010200 becomes 0x00010205.
        if (brushStyle == 1) // BS_NULL: the pen draws nothing
            d.style = (d.style & ~0xFu) | 5;
        create(slot(8), d);
        break;
    }
    case 114:
        // The field at 40 holds the blend function here and the transparent colour in case 116.
        // The calls look alike because blit reads the record type itself to tell them apart.
        blit(24, 40, 44, 100, 84, false);
        break; // AlphaBlend
    case 116:
        blit(24, 40, 44, 100, 84, false);
        break; // TransparentBlt
    default:
        // Comments (and the EMF+ records inside them: the EMF records that follow
        // draw the same picture), palettes, colour management, layout and unknown
        // records are skipped.
        break;
    }
}

void EmfReader::read()
{
    // 88 bytes is the smallest header. Longer ones are stepped over by their own size field, which
    // is where the first record starts.
    if (!b.has(0, 88) || b.u32(0) != 1 || b.u32(40) != EmfSignature)
        throw GlimError(QCoreApplication::translate("Metafile", "The file is not an enhanced metafile."));
    const uint32_t headerSize = b.u32(4);
    if (headerSize < 88 || headerSize > uint64_t(b.n) || headerSize % 4)
        throw GlimError(QCoreApplication::translate("Metafile", "The enhanced metafile header is damaged."));
    const QRectF bounds(QPointF(b.i32(8), b.i32(12)), QPointF(b.i32(16), b.i32(20)));
    const QRectF frame(QPointF(b.i32(24), b.i32(28)), QPointF(b.i32(32), b.i32(36)));
    const double devX = b.i32(72), devY = b.i32(76), mmX = b.i32(80), mmY = b.i32(84);
    // Pixels per millimetre of the device the picture was recorded on: 1920 pixels over 480 mm
    // give 4. Without usable sizes 96 dpi is assumed, about 3.78.
    double ppmmX = devX > 0 && mmX > 0 ? devX / mmX : 96.0 / 25.4;
    double ppmmY = devY > 0 && mmY > 0 ? devY / mmY : 96.0 / 25.4;
    // One absurd axis resets both, so that a measured scale is not paired with an assumed one.
    if (!(ppmmX > 0.01 && ppmmX < 10000) || !(ppmmY > 0.01 && ppmmY < 10000))
        ppmmX = ppmmY = 96.0 / 25.4;

    // The header's record count and byte count are not trusted (writers get them
    // wrong by one): records run to the end record or the end of the data.
    qsizetype pos = headerSize;
    // The header counts as record 1, so the first record of the loop is number 2 in damage notes.
    int index = 1;
    bool ended = false;
    while (b.has(pos, 8)) {
        ++index;
        const uint32_t type = b.u32(pos), size = b.u32(pos + 4);
        // The next record is found only through this size, so a wrong one ends the walk. A size of
        // 0 would keep the loop on the same spot for ever.
        if (size < 8 || size % 4 || size > uint64_t(b.n - pos)) {
            out.noteDamage(QCoreApplication::translate(
                               "Metafile", "Record %1 at offset %2 has an invalid size (%3 bytes).")
                               .arg(index)
                               .arg(pos)
                               .arg(size));
            break;
        }
        if (type == 14) {
            ended = true;
            break;
        }
        r = b.sub(pos, size);
        try {
            // Damage costs this record alone: its size was checked above, so the walk goes on at
            // the next one.
            record(type);
        } catch (const RecordDamage &d) {
            noteRecordDamage(out, index, pos, d);
        }
        pos += size;
    }
    finishRecords(out, ended);

    out.isEmf = true;
    out.initialMapMode = 1;
    out.devicePixelsPerMm = (ppmmX + ppmmY) / 2;
    out.initialWindow = QRectF(0, 0, 1, 1);
    // The frame is in hundredths of a millimetre: a width of 21000 is 210 mm, at 4 pixels per
    // millimetre 840 device pixels. The natural size comes from the millimetres and not from the
    // recording device's resolution.
    if (frame.width() > 0 && frame.height() > 0) {
        out.frame = QRectF(frame.left() * ppmmX / 100, frame.top() * ppmmY / 100, frame.width() * ppmmX / 100,
                           frame.height() * ppmmY / 100);
        out.naturalSize = QSize(pixelsFromMm(frame.width() / 100), pixelsFromMm(frame.height() / 100));
    } else if (bounds.width() > 0 && bounds.height() > 0) {
        // The bounds are already in device pixels, so they serve as the frame directly and are
        // turned into millimetres only for the natural size.
        out.frame = bounds;
        out.naturalSize = QSize(pixelsFromMm(bounds.width() / ppmmX), pixelsFromMm(bounds.height() / ppmmY));
    } else {
        // With neither rectangle usable, frame and naturalSize are left unset here, and the flag
        // says that the extent has to come from the drawing itself.
        out.frameFromDrawing = true;
    }
}

} // namespace

void readEmf(const QByteArray &bytes, RecordList &out)
{
    addStockObjects(out);
    EmfReader(bytes, out).read();
}

} // namespace mf
