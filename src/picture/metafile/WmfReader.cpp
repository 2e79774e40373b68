/*
 * Turns the bytes of a Windows metafile into a RecordList for the player. readWmf() adds the stock
 * objects and runs one WmfReader: read() checks the headers, walks the records by their size
 * fields and passes each function code to record(), which appends operations, points, texts,
 * images and objects to the list. The record in hand sits in the shared view r, so read() must set
 * it before record() and its helpers run. Object slots, the font charset and the first window
 * carry over between records; the window or the placeable header then gives the picture's size.
 */
#include "picture/metafile/MetafileBytes.h"
#include "picture/metafile/MetafileRecords.h"

#include "core/GlimError.h"

#include <QByteArray>
#include <QCoreApplication>

// Windows metafile records, as laid out in [MS-WMF]. Every parameter is a 16-bit
// word, most of them in reverse order of the call's arguments.
namespace mf
{

namespace
{

constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
// Select and delete records name a slot with one 16-bit word, so a slot from 65536 on could not be
// reached.
constexpr uint32_t MaxSlots = 65536;

// One reader serves one metafile: nothing resets the slots, charset or window state for a second
// run.
class WmfReader
{
public:
    // b points straight into the storage of `bytes`, and `out` is held by reference, so both must
    // outlive the reader.
    WmfReader(const QByteArray &bytes, RecordList &out)
        : b{reinterpret_cast<const uchar *>(bytes.constData()), bytes.size()}, out(out)
    {
    }

    void read();

private:
    Bytes b;
    RecordList &out;
    Bytes r; // the current record
    // Indexed by slot, in step with slotDef. An entry of slotDef is an index into out.objects and
    // counts only while slotUsed is true; deleting a slot leaves the old index behind.
    std::vector<bool> slotUsed;
    std::vector<uint32_t> slotDef;
    uint8_t charset = 0; // of the selected font: the code page of the strings
    // Once something has been drawn, window records no longer affect the picture's frame; they are
    // still passed on as operations.
    bool sawDrawing = false;
    bool haveWinOrg = false, haveWinExt = false;
    QPointF winOrg, winExt;

    // Offsets count from the record's start: a 4-byte size and a 2-byte function code come first,
    // so p(0) is at byte 6 and p(3) at byte 12.
    int16_t p(int i) const { return r.i16(6 + 2 * i); }
    uint32_t wordsAfter(int i) const { return uint32_t((r.n - 6) / 2) - uint32_t(i); }
    void record(uint16_t func);
    void create(ObjectDef def);
    void points(Op op, qsizetype countOff);
    void polyPolygon();
    void rectOp(Op op, int first);
    void arcOp(Op op);
    void textOut();
    void extTextOut();
    void blit(uint32_t rop, double dx, double dy, double dw, double dh, double sx, double sy, double sw,
              double sh, qsizetype dibOff, bool dibOrigin);
    void noImageBlit(uint32_t rop, double dx, double dy, double dw, double dh);
};

// The file never states a new object's handle, so the numbering here has to match what later
// select and delete records expect. With slots 0, 1 and 2 in use and 1 deleted, the next object
// gets 1 and the one after it 3.
void WmfReader::create(ObjectDef def)
{
    // Handles are the lowest free slot of the object table, as GDI assigns them.
    uint32_t slot = 0;
    while (slot < slotUsed.size() && slotUsed[slot])
        ++slot;
    // Caught in read()'s loop, so this one record is dropped and the walk goes on.
    if (slot >= MaxSlots)
        throw RecordDamage{"the metafile creates too many objects"};
    // No hole was found: both vectors grow together, so that an index valid for one is valid for
    // the other.
    if (slot == slotUsed.size()) {
        slotUsed.push_back(true);
        slotDef.push_back(0);
    } else {
        slotUsed[slot] = true;
    }
    out.slotCount = std::max<uint32_t>(out.slotCount, slot + 1);
    Rec &rec = out.add(Op::CreateObject);
    rec.i0 = slot;
    rec.i1 = out.addObject(std::move(def));
    // Kept so that selecting the slot can look up the definition and, for a font, its charset.
    slotDef[slot] = rec.i1;
}

// The count word at countOff is followed by x, y pairs of 4 bytes. With countOff 6, the first
// point is at bytes 8 and 10, the second at 12 and 14.
void WmfReader::points(Op op, qsizetype countOff)
{
    const uint32_t count = r.u16(countOff);
    // Checked before anything is added, so a count too large for the record leaves no operation
    // without its points.
    r.need(countOff + 2, qsizetype(count) * 4, "a polygon has more points than its record holds");
    Rec &rec = out.add(op);
    // Points of all shapes share one array: the operation keeps its start index and count.
    rec.i0 = uint32_t(out.pts.size());
    rec.n = count;
    for (uint32_t i = 0; i < count; ++i)
        out.pts.emplace_back(r.i16(countOff + 2 + 4 * i), r.i16(countOff + 4 + 4 * i));
}

// The polygon count is followed by one point count per polygon, then by all the points in one run.
// Two polygons of 3 and 4 points have their counts at bytes 8 and 10 and 7 points, 28 bytes, from
// byte 12.
void WmfReader::polyPolygon()
{
    const uint32_t polys = r.u16(6);
    // The counts must be known to lie inside the record before they are summed, and the sum is
    // needed for the second check.
    r.need(8, qsizetype(polys) * 2, "a poly-polygon has more polygons than its record holds");
    qsizetype total = 0;
    for (uint32_t i = 0; i < polys; ++i)
        total += r.u16(8 + 2 * i);
    const qsizetype at = 8 + qsizetype(polys) * 2;
    r.need(at, total * 4, "a poly-polygon has more points than its record holds");
    Rec &rec = out.add(Op::PolyPolygon);
    // i0 is where the points start, i1 where the per-polygon counts start, and n says how many
    // counts to take.
    rec.i0 = uint32_t(out.pts.size());
    rec.i1 = uint32_t(out.counts.size());
    rec.n = polys;
    for (uint32_t i = 0; i < polys; ++i)
        out.counts.push_back(r.u16(8 + 2 * i));
    for (qsizetype i = 0; i < total; ++i)
        out.pts.emplace_back(r.i16(at + 4 * i), r.i16(at + 4 * i + 2));
}

// Rectangle-like records store bottom, right, top, left from word `first` on.
void WmfReader::rectOp(Op op, int first)
{
    const double bottom = p(first), right = p(first + 1), top = p(first + 2), left = p(first + 3);
    Rec &rec = out.add(op);
    // Stored as left, top, right, bottom without sorting, so a box given with right less than left
    // stays that way.
    rec.v[0] = left;
    rec.v[1] = top;
    rec.v[2] = right;
    rec.v[3] = bottom;
}

// The words run backwards from the end point through the start point to the box; they are stored
// as box, start, end.
void WmfReader::arcOp(Op op)
{
    const double yEnd = p(0), xEnd = p(1), yStart = p(2), xStart = p(3);
    const double bottom = p(4), right = p(5), top = p(6), left = p(7);
    Rec &rec = out.add(op);
    const double v[8] = {left, top, right, bottom, xStart, yStart, xEnd, yEnd};
    std::copy(v, v + 8, rec.v);
}

// The position comes after the string, which is padded to an even length. For 5 characters the
// string fills bytes 8 to 12, byte 13 is padding, y is at 14 and x at 16.
void WmfReader::textOut()
{
    const uint16_t len = r.u16(6);
    const qsizetype padded = (qsizetype(len) + 1) & ~qsizetype(1);
    r.need(8, padded + 4, "a text record is shorter than its string");
    TextRun t;
    // Decoded now, with the charset of the font selected at this point of the record stream.
    t.text = decodeAnsi(QByteArray(reinterpret_cast<const char *>(r.p + 8), len), charset);
    t.ref = QPointF(r.i16(8 + padded + 2), r.i16(8 + padded));
    Rec &rec = out.add(Op::Text);
    rec.i0 = uint32_t(out.texts.size());
    out.texts.push_back(std::move(t));
}

// Here the position comes first, then length and options, an optional rectangle, the string and
// optional character advances. For 3 characters without a rectangle the string starts at byte 14
// and the advances at 18, after one padding byte.
void WmfReader::extTextOut()
{
    TextRun t;
    t.ref = QPointF(p(1), p(0));
    const uint16_t len = r.u16(10);
    t.options = r.u16(12);
    qsizetype at = 14;
    // The rectangle is in the record only when one of these options is set, and moves the string
    // from byte 14 to 22. Its order is left, top, right, bottom, unlike the reversed one rectOp()
    // reads.
    if (t.options & (EtoOpaque | EtoClipped)) {
        t.rect = QRectF(QPointF(r.i16(14), r.i16(16)), QPointF(r.i16(18), r.i16(20)));
        at = 22;
    }
    r.need(at, len, "a text record is shorter than its string");
    t.text = decodeAnsi(QByteArray(reinterpret_cast<const char *>(r.p + at), len), charset);
    at += (qsizetype(len) + 1) & ~qsizetype(1);
    // The advances may be left out: if there is no room for all of them, dx stays empty and the
    // text is kept without them.
    if (len && r.has(at, qsizetype(len) * 2)) {
        t.dx.reserve(len);
        for (uint16_t i = 0; i < len; ++i)
            t.dx.push_back(r.i16(at + 2 * i));
    }
    Rec &rec = out.add(Op::Text);
    rec.i0 = uint32_t(out.texts.size());
    out.texts.push_back(std::move(t));
}

// For raster operations without a source bitmap: i0 holds NoImage where blit() puts an image
// index, and no source rectangle is set.
void WmfReader::noImageBlit(uint32_t rop, double dx, double dy, double dw, double dh)
{
    Rec &rec = out.add(Op::Blit);
    rec.v[0] = dx;
    rec.v[1] = dy;
    rec.v[2] = dw;
    rec.v[3] = dh;
    rec.i0 = NoImage;
    rec.i1 = rop;
}

// dibOrigin: source coordinates count from the DIB's first row (StretchDIB,
// SetDIBitsToDevice) rather than from the top of a source device.
void WmfReader::blit(uint32_t rop, double dx, double dy, double dw, double dh, double sx, double sy,
                     double sw, double sh, qsizetype dibOff, bool dibOrigin)
{
    bool bottomUp = false;
    const QImage img = decodePackedDib(r.p + dibOff, r.n - dibOff, &bottomUp);
    // The blit is left out and the damage noted, so the rest of the picture still plays.
    if (img.isNull()) {
        out.noteDamage(QCoreApplication::translate("Metafile", "A bitmap in the metafile could not be decoded."));
        return;
    }
    // Turns a source y counted from the bottom row into one from the top. In an image 100 rows
    // high, sy 10 with sh 30 becomes 100 - 10 - 30 = 60.
    if (dibOrigin && bottomUp)
        sy = img.height() - sy - sh;
    Rec &rec = out.add(Op::Blit);
    const double v[8] = {dx, dy, dw, dh, sx, sy, sw, sh};
    std::copy(v, v + 8, rec.v);
    rec.i0 = out.addImage(img);
    rec.i1 = rop;
}

// Reads the parameters from r, which must already hold the record. A RecordDamage thrown on the
// way is left to read().
void WmfReader::record(uint16_t func)
{
    auto simple = [&](Op op, uint32_t value) { out.add(op).i0 = value; };
    // The y word comes before the x word; the operation stores x first.
    auto xy = [&](Op op) {
        Rec &rec = out.add(op);
        rec.v[0] = p(1);
        rec.v[1] = p(0);
    };
    // The high byte of the function code is its count of parameter words, to which 3 words of size
    // and code are added. 0x0940 without a bitmap is thus 9 + 3 = 12 words, 24 bytes; a different
    // length means a bitmap follows.
    const bool noBitmap = r.n == qsizetype((func >> 8) + 3) * 2;
    switch (func) {
    case 0x0103:
        simple(Op::SetMapMode, uint16_t(p(0)));
        break;
    case 0x020B:
        // The first origin set before any drawing is remembered for the frame that read() works
        // out when there is no placeable header.
        if (!sawDrawing && !haveWinOrg) {
            haveWinOrg = true;
            winOrg = QPointF(p(1), p(0));
        }
        xy(Op::SetWindowOrg);
        break;
    case 0x020C:
        if (!sawDrawing && !haveWinExt) {
            haveWinExt = true;
            winExt = QPointF(p(1), p(0));
        }
        xy(Op::SetWindowExt);
        break;
    case 0x020D:
        xy(Op::SetViewportOrg);
        break;
    case 0x020E:
        xy(Op::SetViewportExt);
        break;
    case 0x020F:
        xy(Op::OffsetWindowOrg);
        break;
    case 0x0211:
        xy(Op::OffsetViewportOrg);
        break;
    case 0x0410:
    case 0x0412: {
        // Stored as x numerator, x denominator, y numerator, y denominator, the reverse of their
        // order in the record.
        Rec &rec = out.add(func == 0x0410 ? Op::ScaleWindowExt : Op::ScaleViewportExt);
        rec.v[0] = p(3);
        rec.v[1] = p(2);
        rec.v[2] = p(1);
        rec.v[3] = p(0);
        break;
    }
    case 0x0102:
        simple(Op::SetBkMode, uint16_t(p(0)));
        break;
    case 0x0201:
        simple(Op::SetBkColor, r.u32(6));
        break;
    case 0x0209:
        simple(Op::SetTextColor, r.u32(6));
        break;
    case 0x012E:
        simple(Op::SetTextAlign, uint16_t(p(0)));
        break;
    case 0x0106:
        simple(Op::SetPolyFillMode, uint16_t(p(0)));
        break;
    case 0x0104:
        simple(Op::SetRop2, uint16_t(p(0)));
        break;
    case 0x001E:
        out.add(Op::SaveDC);
        break;
    case 0x0127:
        // Widened with its sign: a relative level of -1 is stored as 0xFFFFFFFF and reads as -1
        // again when cast back.
        simple(Op::RestoreDC, uint32_t(int32_t(p(0))));
        break;
    case 0x012D: {
        const uint16_t slot = uint16_t(p(0));
        // Selecting an empty slot is ignored, which also keeps slotDef from being read for a
        // deleted object.
        if (slot < slotUsed.size() && slotUsed[slot]) {
            simple(Op::SelectObject, slot);
            const ObjectDef &d = out.objects[slotDef[slot]];
            if (d.kind == ObjectDef::Font)
                charset = d.charset;
        }
        break;
    }
    case 0x01F0: {
        const uint16_t slot = uint16_t(p(0));
        if (slot < slotUsed.size() && slotUsed[slot]) {
            // Frees the number for the next create(); the definition stays in out.objects, where
            // earlier records may still refer to it.
            slotUsed[slot] = false;
            simple(Op::DeleteObject, slot);
        }
        break;
    }
    case 0x02FA: {
        ObjectDef d;
        d.kind = ObjectDef::Pen;
        d.style = r.u16(6);
        // The width is stored as a point whose y half, at byte 10, is not used; the colour follows
        // at 12.
        d.width = std::abs(r.i16(8));
        d.color = r.u32(12);
        create(d);
        break;
    }
    case 0x02FC: {
        ObjectDef d;
        d.kind = ObjectDef::Brush;
        d.style = r.u16(6);
        d.color = r.u32(8);
        d.hatch = r.u16(12);
        create(d);
        break;
    }
    case 0x02FB: {
        ObjectDef d;
        d.kind = ObjectDef::Font;
        d.height = r.i16(6);
        d.fontWidth = r.i16(8);
        d.escapement = r.i16(10);
        d.weight = r.i16(14);
        d.italic = r.u8(16);
        d.underline = r.u8(17);
        d.strikeOut = r.u8(18);
        d.charset = r.u8(19);
        d.pitchAndFamily = r.u8(23);
        QByteArray face;
        // The name ends at a zero byte, after 32 bytes or with the record, whichever comes first,
        // so a record cut short after the name is fine.
        for (qsizetype i = 24; i < r.n && i < 24 + 32 && r.p[i]; ++i)
            face.append(char(r.p[i]));
        // Uses the font's own charset, as the reader's `charset` still belongs to the font
        // selected before.
        d.face = decodeAnsi(face, d.charset);
        create(d);
        break;
    }
    case 0x0142: {
        ObjectDef d;
        d.kind = ObjectDef::Brush;
        d.style = r.u16(6) == 3 ? 3 : 5; // BS_PATTERN takes DC colours when monochrome
        const QImage img = decodePackedDib(r.p + 10, r.n - 10);
        if (!img.isNull())
            d.image = out.addImage(patternImage(img, d.style));
        else
            d.style = 0; // shown as a solid black brush, as GDI does for a broken pattern
        // Created even when the bitmap failed, since a missing slot would shift the numbers of the
        // objects after it.
        create(d);
        break;
    }
    case 0x01F9: {
        // Old device-dependent pattern: a monochrome 8x8 bitmap whose set bits
        // take the text colour. We keep the slot and fill with a 50% hatch.
        ObjectDef d;
        d.kind = ObjectDef::Brush;
        d.style = 2;
        d.hatch = 5;
        create(d);
        break;
    }
    case 0x00F7: // CreatePalette
    case 0x06FF: // CreateRegion
        // An empty definition that just takes up a slot, so that later objects get the numbers the
        // metafile uses for them.
        create(ObjectDef{});
        break;
    case 0x0214:
        xy(Op::MoveTo);
        break;
    case 0x0213:
        xy(Op::LineTo);
        break;
    case 0x0324:
        points(Op::Polygon, 6);
        break;
    case 0x0325:
        points(Op::Polyline, 6);
        break;
    case 0x0538:
        polyPolygon();
        break;
    case 0x041B:
        rectOp(Op::Rectangle, 0);
        break;
    case 0x0418:
        rectOp(Op::Ellipse, 0);
        break;
    case 0x061C: {
        // The corner size takes words 0 and 1, so the box starts at word 2; rectOp() adds the
        // record that recs.back() then completes.
        const double h = p(0), w = p(1);
        rectOp(Op::RoundRect, 2);
        out.recs.back().v[4] = w;
        out.recs.back().v[5] = h;
        break;
    }
    case 0x0817:
        arcOp(Op::Arc);
        break;
    case 0x081A:
        arcOp(Op::Pie);
        break;
    case 0x0830:
        arcOp(Op::Chord);
        break;
    case 0x0416:
        rectOp(Op::IntersectClipRect, 0);
        break;
    case 0x0415:
        rectOp(Op::ExcludeClipRect, 0);
        break;
    case 0x0220:
        xy(Op::OffsetClip);
        break;
    case 0x012C:
        out.add(Op::ResetClip);
        break; // regions are not kept; show rather than hide
    case 0x0521:
        textOut();
        break;
    case 0x0A32:
        extTextOut();
        break;
    case 0x041F: {
        Rec &rec = out.add(Op::SetPixel);
        rec.i0 = r.u32(6);
        rec.v[0] = p(3);
        rec.v[1] = p(2);
        break;
    }
    case 0x061D:
        noImageBlit(r.u32(6), p(5), p(4), p(3), p(2));
        break;
    case 0x0922: // BitBlt and StretchBlt with a device-dependent bitmap: only the
    case 0x0B23: // pattern-only form is still written by anyone.
        if (noBitmap) {
            if (func == 0x0922)
                noImageBlit(r.u32(6), p(8), p(7), p(6), p(5));
            else
                noImageBlit(r.u32(6), p(10), p(9), p(8), p(7));
        }
        break;
    case 0x0940:
        // The form without a bitmap has an extra word before the height, so its destination is
        // read one word further on: x is p(8) there and p(7) with a bitmap. The 0x0B41 record
        // below differs in the same way.
        if (noBitmap)
            noImageBlit(r.u32(6), p(8), p(7), p(6), p(5));
        else
            blit(r.u32(6), p(7), p(6), p(5), p(4), p(3), p(2), p(5), p(4), 22, false);
        break;
    case 0x0B41:
        if (noBitmap)
            noImageBlit(r.u32(6), p(10), p(9), p(8), p(7));
        else
            blit(r.u32(6), p(9), p(8), p(7), p(6), p(5), p(4), p(3), p(2), 26, false);
        break;
    case 0x0F43:
        blit(r.u32(6), p(10), p(9), p(8), p(7), p(6), p(5), p(4), p(3), 28, true);
        break;
    // The record has one width and height, used for both source and destination, so nothing is
    // scaled.
    case 0x0D33:
        blit(RopSrcCopy, p(8), p(7), p(6), p(5), p(4), p(3), p(6), p(5), 24, true);
        break;
    default:
        // Escapes, palettes, regions we do not keep, flood fills (which need the
        // pixels of a real device) and unknown records are skipped.
        return;
    }
    if (!sawDrawing && out.drawingOps)
        sawDrawing = true;
}

// Only an unusable header throws GlimError; damage found later is noted in the list, and what was
// read up to there is kept.
void WmfReader::read()
{
    qsizetype off = 0;
    bool placeable = false;
    QRectF box;
    double inch = 0;
    if (b.has(0, 22) && b.u32(0) == PlaceableKey) {
        placeable = true;
        // Sorted, so that a box with swapped corners still has a positive width and height.
        box = QRectF(QPointF(b.i16(6), b.i16(8)), QPointF(b.i16(10), b.i16(12))).normalized();
        inch = b.u16(14);
        off = 22;
    }
    if (!b.has(off, 18))
        throw GlimError(
            QCoreApplication::translate("Metafile", "The file is too short to be a Windows metafile."));
    const uint16_t type = b.u16(off), headerWords = b.u16(off + 2), version = b.u16(off + 4);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        throw GlimError(QCoreApplication::translate("Metafile", "The file is not a Windows metafile."));
    // The header's object count is just a hint for the first allocation and is capped; create()
    // grows the table as needed.
    slotUsed.reserve(std::min<uint32_t>(b.u16(off + 10), 1024));

    // The header's file size is not trusted (some writers count the placeable
    // header in it, others leave it short): records run to the end record or the
    // end of the data.
    qsizetype pos = off + 18;
    int index = 0;
    bool ended = false;
    while (b.has(pos, 6)) {
        ++index;
        const uint32_t words = b.u32(pos);
        const uint16_t func = b.u16(pos + 4);
        if (func == 0 && words >= 3) {
            ended = true;
            break;
        }
        // Below 3 words a record could not hold its own size and code, and a size of 0 would keep
        // the loop at the same place. Without a usable size the next record can't be found, so the
        // walk ends here.
        if (words < 3 || qint64(words) * 2 > qint64(b.n - pos)) {
            out.noteDamage(QCoreApplication::translate(
                               "Metafile", "Record %1 at offset %2 has an invalid size (%3 words).")
                               .arg(index)
                               .arg(pos)
                               .arg(words));
            break;
        }
        r = b.sub(pos, qsizetype(words) * 2);
        // The size has been checked by now, so a record with bad contents costs no more than
        // itself: the next one's position is known.
        try {
            record(func);
        } catch (const RecordDamage &d) {
            noteRecordDamage(out, index, pos, d);
        }
        pos += qsizetype(words) * 2;
    }
    finishRecords(out, ended);

    out.isEmf = false;
    out.initialMapMode = 8; // MM_ANISOTROPIC: the metafile's window maps onto the box
    if (placeable && box.width() > 0 && box.height() > 0) {
        if (inch <= 0)
            inch = 1440; // the usual unit when the header leaves it out
        out.frame = box;
        out.initialWindow = box;
        out.devicePixelsPerMm = inch / 25.4;
        // Units become inches, then millimetres, then pixels: a box 2880 wide at 1440 units per
        // inch is 2 inches, or 50.8 mm.
        out.naturalSize =
            QSize(pixelsFromMm(box.width() / inch * 25.4), pixelsFromMm(box.height() / inch * 25.4));
    } else if (haveWinExt && winExt.x() != 0 && winExt.y() != 0) {
        // No placeable header: the first window the metafile sets is its picture,
        // in units we take as pixels, unless it is so big that the writer must
        // have meant twips, the other unit such files use.
        out.frame = QRectF(winOrg, QSizeF(winExt.x(), winExt.y())).normalized();
        out.initialWindow = out.frame;
        // An extent of 3000 by 2000 is read as twips, about 2.1 by 1.4 inches; 800 by 600 as
        // pixels at 96 per inch. Exactly 2048 still counts as pixels.
        const double perInch = std::max(out.frame.width(), out.frame.height()) > 2048 ? 1440.0 : 96.0;
        out.devicePixelsPerMm = perInch / 25.4;
        out.naturalSize = QSize(pixelsFromMm(out.frame.width() / perInch * 25.4),
                                pixelsFromMm(out.frame.height() / perInch * 25.4));
    } else {
        // Nothing says how big the picture is: the player measures what it draws,
        // one logical unit per pixel.
        out.frameFromDrawing = true;
        out.initialWindow = QRectF(0, 0, 1, 1);
        out.devicePixelsPerMm = 96.0 / 25.4;
    }
}

} // namespace

// A GlimError from the header check passes through to the caller, with the stock objects already
// in `out`.
void readWmf(const QByteArray &bytes, RecordList &out)
{
    addStockObjects(out);
    WmfReader(bytes, out).read();
}

} // namespace mf
