/*
 * Turns the bytes of a metafile into a list of records and replays that list onto a painter. A
 * file is read under a size cap and handed to the byte parser, which lets one of two readers fill
 * the list. When the reader leaves the frame open, a first run without a painter measures it. The
 * finished list then moves into an object that each draw call plays from the start, with nothing
 * carried over between calls.
 */
#include "picture/metafile/Metafile.h"

#include "picture/metafile/MetafileBytes.h"
#include "picture/metafile/MetafilePlayer.h"
#include "picture/metafile/MetafileRecords.h"

#include "core/FileName.h"
#include "core/GlimError.h"
#include "core/Rounding.h"
#include "platform/fs/UserFile.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStringDecoder>

namespace mf
{

namespace
{

// A damaged or absurd header must not ask a caller for a gigantic bitmap: bigger
// pictures keep their shape at this size (an A0 poster at 96 dpi still fits).
constexpr int MaxNaturalSide = 8192;

ObjectDef solidBrush(uint32_t c)
{
    ObjectDef d;
    d.kind = ObjectDef::Brush;
    d.color = c;
    return d;
}

ObjectDef stockPen(uint32_t style, uint32_t c)
{
    ObjectDef d;
    d.kind = ObjectDef::Pen;
    d.style = style;
    d.color = c;
    return d;
}

// The pitch byte is what makeFont reads: 0x31 gives the monospace hint and fixed pitch, 0x22 the
// sans serif hint alone. With an empty face no family is set, so the hint steers the choice.
ObjectDef stockFont(const char *face, int weight, bool fixed)
{
    ObjectDef d;
    d.kind = ObjectDef::Font;
    d.height = 16;
    d.weight = weight;
    d.face = QString::fromLatin1(face);
    d.pitchAndFamily = fixed ? 0x31 : 0x22;
    return d;
}

// Windows-1252 where it differs from Latin-1 (0x80..0x9F); unassigned stay as is.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Names are those QStringDecoder looks up. A null result sends decodeAnsi to its Windows-1252
// table.
const char *codePageOf(uint8_t charset)
{
    switch (charset) {
    case 128:
        return "Shift_JIS";
    case 129:
        return "windows-949";
    case 134:
        return "GBK";
    case 136:
        return "Big5";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 163:
        return "windows-1258";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 204:
        return "windows-1251";
    case 222:
        return "windows-874";
    case 238:
        return "windows-1250";
    case 255:
        return "IBM437";
    default:
        return nullptr;
    }
}

} // namespace

void noteRecordDamage(RecordList &list, int index, qsizetype pos, const RecordDamage &damage)
{
    list.noteDamage(QCoreApplication::translate("Metafile", "Record %1 at offset %2 is damaged: %3.")
                        .arg(index)
                        .arg(pos)
                        .arg(QString::fromLatin1(damage.what)));
}

// Damage is tolerated as long as something was drawn: a missing end record after three drawing
// operations leaves a note, after none it throws. An earlier note is kept, since it tells why
// reading stopped.
void finishRecords(RecordList &list, bool ended)
{
    if (!ended && list.damage.isEmpty())
        list.noteDamage(QCoreApplication::translate("Metafile", "The metafile ends without its end record."));
    if (list.drawingOps == 0 && !list.damage.isEmpty())
        throw GlimError(
            QCoreApplication::translate("Metafile", "The metafile is damaged and shows nothing: %1").arg(list.damage));
}

// The position in the list is the stock object's number, from 0 for WHITE_BRUSH to 19 for DC_PEN,
// so the order must not change. The list is cleared first: call this before adding the file's own
// objects.
void addStockObjects(RecordList &list)
{
    list.objects.clear();
    list.objects.reserve(StockCount + 64);
    list.objects.push_back(solidBrush(0xFFFFFF)); // WHITE_BRUSH
    list.objects.push_back(solidBrush(0xC0C0C0)); // LTGRAY_BRUSH
    list.objects.push_back(solidBrush(0x808080)); // GRAY_BRUSH
    list.objects.push_back(solidBrush(0x404040)); // DKGRAY_BRUSH
    list.objects.push_back(solidBrush(0x000000)); // BLACK_BRUSH
    ObjectDef nullBrush = solidBrush(0);
    // Style 1 makes makeBrush return an empty brush, so fills with it do nothing and its colour is
    // never used.
    nullBrush.style = 1;
    list.objects.push_back(nullBrush);                           // NULL_BRUSH
    list.objects.push_back(stockPen(0, 0xFFFFFF));               // WHITE_PEN
    list.objects.push_back(stockPen(0, 0x000000));               // BLACK_PEN
    list.objects.push_back(stockPen(5, 0x000000));               // NULL_PEN
    // This placeholder fills number 9 and keeps the fonts starting at 10.
    list.objects.push_back(ObjectDef{});                         // (unused)
    list.objects.push_back(stockFont("Courier New", 400, true)); // OEM_FIXED_FONT
    list.objects.push_back(stockFont("Courier New", 400, true)); // ANSI_FIXED_FONT
    list.objects.push_back(stockFont("Arial", 400, false));      // ANSI_VAR_FONT
    list.objects.push_back(stockFont("", 700, false));           // SYSTEM_FONT
    list.objects.push_back(stockFont("", 400, false));           // DEVICE_DEFAULT_FONT
    list.objects.push_back(ObjectDef{});                         // DEFAULT_PALETTE
    list.objects.push_back(stockFont("Courier New", 400, true)); // SYSTEM_FIXED_FONT
    list.objects.push_back(stockFont("", 400, false));           // DEFAULT_GUI_FONT
    list.objects.push_back(solidBrush(0xFFFFFF));                // DC_BRUSH
    list.objects.push_back(stockPen(0, 0x000000));               // DC_PEN
}

int pixelsFromMm(double mm)
{
    // For example, 210 mm gives 793.7, which rounds to 794 pixels.
    const double px = mm / 25.4 * 96.0;
    // Written as a negation so that NaN also ends up as 1.
    if (!(px >= 1))
        return 1;
    // The cap keeps huge or infinite values within the range of int.
    return roundEven(std::min(px, 1e9));
}

QString decodeAnsi(const QByteArray &bytes, uint8_t charset)
{
    if (const char *cp = codePageOf(charset)) {
        QStringDecoder dec(cp);
        // Which decoders exist depends on how Qt was built; without one the bytes are read as
        // Windows-1252 below.
        if (dec.isValid())
            return dec.decode(bytes);
    }
    QString s(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        // Byte 0x80 becomes U+20AC through the table, while 0xE9 is its own code point.
        s[i] = QChar(c >= 0x80 && c < 0xA0 ? Cp1252High[c - 0x80] : char16_t(c));
    }
    return s;
}

} // namespace mf

namespace
{

class RecordedMetafile final : public Metafile
{
public:
    explicit RecordedMetafile(mf::RecordList list) : m_list(std::move(list)) {}

    QSize naturalSize() const override { return m_list.naturalSize; }
    QString damage() const override { return m_list.damage; }

    void draw(QPainter &painter, const QRectF &target) const override
    {
        const QRectF &f = m_list.frame;
        // An empty frame would divide by zero in the scale below.
        if (f.width() <= 0 || f.height() <= 0 || target.isEmpty())
            return;
        // Qt applies the left factor first. With a frame at (100, 50) sized 200 x 100 and a target
        // at (10, 10) sized 400 x 200, the point (200, 100) moves to (100, 50), doubles to (200,
        // 100) and lands on (210, 110).
        const QTransform frameToTarget =
            QTransform::fromTranslate(-f.x(), -f.y()) *
            QTransform::fromScale(target.width() / f.width(), target.height() / f.height()) *
            QTransform::fromTranslate(target.x(), target.y());
        painter.save();
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        // Intersecting keeps whatever clip the caller had already set.
        painter.setClipRect(target, Qt::IntersectClip);
        painter.setBackgroundMode(Qt::TransparentMode);
        // The caller's transform comes last, so a rotated or zoomed painter turns or zooms the
        // whole picture.
        mf::MetafilePlayer player(m_list, &painter, frameToTarget * painter.transform());
        player.play();
        painter.restore();
    }

    mf::RecordList m_list;
};

} // namespace

Metafile::~Metafile() = default;

std::shared_ptr<const Metafile> Metafile::fromFile(const QString &path)
{
    const QString shown = FileName::shown(path);
    UserFile f(path);
    f.requireOpen(QCoreApplication::translate("Metafile", "Cannot open file %1").arg(shown));
    // Metafiles that a viewer meets are small; anything this big is not one.
    constexpr qint64 maxBytes = qint64(512) * 1024 * 1024;
    const QString tooLarge = QCoreApplication::translate("Metafile", "The metafile %1 is too large.").arg(shown);
    // Checked before reading, so that an oversized file costs no memory.
    if (f.size() > maxBytes)
        throw GlimError(tooLarge);
    QByteArray bytes;
    if (!f.readAll(bytes, maxBytes))
        throw GlimError(QCoreApplication::translate("Metafile", "Cannot read file %1: %2").arg(shown, f.errorString()));
    // Checked again on the bytes received, because a file can grow after its size was asked.
    if (bytes.size() > maxBytes)
        throw GlimError(tooLarge);
    return fromBytes(bytes);
}

std::shared_ptr<const Metafile> Metafile::fromBytes(const QByteArray &bytes)
{
    mf::RecordList list;
    // The length test must come first, as it guards the byte accesses after it. An EMF starts with
    // record type 1 in little-endian order and has its signature at offset 40.
    if (bytes.size() >= 44 && uchar(bytes[0]) == 1 && bytes.mid(40, 4) == QByteArrayLiteral(" EMF"))
        mf::readEmf(bytes, list);
    else
        mf::readWmf(bytes, list);

    if (list.frameFromDrawing) {
        // Without a painter, the drawing methods note the bounds of their shapes instead of
        // painting them.
        mf::MetafilePlayer measure(list, nullptr, QTransform());
        measure.play();
        const QRectF drawn = measure.drawnBounds();
        // The negated comparison rejects NaN as well as zero extents; infinite ones need the
        // separate tests.
        if (!(drawn.width() > 0 && drawn.height() > 0) || !std::isfinite(drawn.width()) ||
            !std::isfinite(drawn.height()))
            throw GlimError(
                QCoreApplication::translate("Metafile", "The metafile draws nothing and gives no size."));
        list.frame = drawn;
        // Dividing by the pixels per millimetre gives millimetres: 400 units at 4 per mm are 100
        // mm, or 378 pixels.
        list.naturalSize = QSize(mf::pixelsFromMm(drawn.width() / list.devicePixelsPerMm),
                                 mf::pixelsFromMm(drawn.height() / list.devicePixelsPerMm));
    }
    QSize &n = list.naturalSize;
    if (n.width() > mf::MaxNaturalSide || n.height() > mf::MaxNaturalSide) {
        // A size of 16384 x 4096 gives k = 0.5 and becomes 8192 x 2048. For 20000 x 1 the short
        // side would round to 0, hence the minimum of 1. The frame is untouched, so draw scales as
        // before.
        const double k = double(mf::MaxNaturalSide) / std::max(n.width(), n.height());
        n = QSize(std::max(1, roundEven(n.width() * k)), std::max(1, roundEven(n.height() * k)));
    }
    return std::make_shared<RecordedMetafile>(std::move(list));
}
