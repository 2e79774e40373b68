/*
 * Edits a picture map held as a plain list of text lines, where a zone is a run of recordLines
 * lines found by the index of its first line. Nothing is kept between calls: the caller owns the
 * list, the frame and the zoom and passes them in. A drag yields a new frame on screen, which
 * writeFrame turns into picture pixels through toPicture and stores in the record. For a chosen
 * file, naturalSize reads the start of the file, the one place where the disk is touched, and
 * setIconFile stores a size with the path.
 */
#include "maps/MapEdits.h"

#include "core/Extension.h"
#include "core/Rounding.h"
#include "maps/HimFormat.h"

#include <QFile>
#include <QImageReader>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace MapEdits
{

using namespace HimFormat;

bool wholeRecord(const QStringList &lines, int off)
{
    // The lower bound comes first so the remainder is never taken of a negative number, and the
    // sum is widened so an index near the int limit cannot overflow.
    return off >= firstRecord && (off - firstRecord) % recordLines == 0 && qsizetype(off) + recordLines <= lines.size();
}

MenuItems menuItemsFor(const QString &zoneKind)
{
    if (zoneKind.isEmpty())
        return {};
    MenuItems items;
    items.filename = true;
    items.remove = true;
    // The font item goes by the first letter alone, while the picture item needs the whole kind to
    // match.
    items.font = zoneKind.startsWith(u't');
    items.picture = zoneKind == QStringView(pictureKind);
    return items;
}

std::optional<QString> styleLetter(bool bold, bool italic, bool underline, bool strikeOut)
{
    if (underline || strikeOut)
        return std::nullopt;
    // Both flags are tested before either alone, or bold italic would come back as "b".
    if (bold && italic)
        return QStringLiteral("z");
    if (bold)
        return QStringLiteral("b");
    if (italic)
        return QStringLiteral("i");
    return QStringLiteral("n");
}

std::optional<Style> styleOf(const QString &letter)
{
    if (letter == u"n")
        return Style{false, false};
    if (letter == u"b")
        return Style{true, false};
    if (letter == u"i")
        return Style{false, true};
    if (letter == u"z")
        return Style{true, true};
    return std::nullopt;
}

std::optional<int> toPicture(double v, double zoom)
{
    // Written as a negated test so that a NaN zoom is refused too; the range test below does the
    // same for a NaN quotient.
    if (!(zoom > 0) || !std::isfinite(zoom))
        return std::nullopt;
    const double p = v / zoom;
    if (!(p > std::numeric_limits<int>::min() && p < std::numeric_limits<int>::max()))
        return std::nullopt;
    // With zoom 2, 5 gives 2.5 and becomes 2, while 7 gives 3.5 and becomes 4.
    return roundEven(p);
}

QRect resizedFrame(const QRect &frame, const QPoint &p)
{
    // A frame with its left edge at 100 and the point at 103 would be 3 wide, so it gets 8; the
    // top-left corner stays put.
    const int w = std::max(p.x() - frame.left(), 8);
    const int h = std::max(p.y() - frame.top(), 8);
    return QRect(frame.topLeft(), QSize(w, h));
}

QRect movedFrame(const QRect &frame, const QPoint &p, const QPoint &grab)
{
    // With the point at (150, 80) and the grab at (10, 5), the corner lands on (140, 75).
    return QRect(p - grab, frame.size());
}

bool onResizeHandle(const QSize &frame, const QPoint &p)
{
    const int w = frame.width();
    const int h = frame.height();
    return w - 7 < p.x() && p.x() < w && h - 7 < p.y() && p.y() < h;
}

bool writeFrame(QStringList &lines, int off, const QRect &frame, const QPoint &surfaceTopLeft, double zoom)
{
    if (!wholeRecord(lines, off))
        return false;
    const auto left = toPicture(frame.left() - surfaceTopLeft.x(), zoom);
    const auto top = toPicture(frame.top() - surfaceTopLeft.y(), zoom);
    const auto width = toPicture(frame.width(), zoom);
    const auto height = toPicture(frame.height(), zoom);
    // All four numbers must exist before the first field is written, so a failure cannot leave a
    // half-changed record.
    if (!left || !top || !width || !height)
        return false;
    setField(lines, off, Left, QString::number(*left));
    setField(lines, off, Top, QString::number(*top));
    setField(lines, off, Width, QString::number(*width));
    setField(lines, off, Height, QString::number(*height));
    return true;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

QString oneLine(const QString &text)
{
    // Breaks are dropped without a space in their place: "a", a line break and "b" become "ab".
    QString out = text;
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

void setZoneFile(QStringList &lines, int off, const QString &path)
{
    setField(lines, off, Command, path);
    setField(lines, off, WorkingDir, folderPart(path));
    setField(lines, off, Text, path);
}

void setIconFile(QStringList &lines, int off, const QString &path, const QSize &natural)
{
    setZoneFile(lines, off, path);
    setField(lines, off, PicturePath, path);
    setField(lines, off, Width, QString::number(natural.width()));
    setField(lines, off, Height, QString::number(natural.height()));
}

namespace
{

quint32 u16(const QByteArray &b, int at)
{
    // The low byte comes first, so 0x20 0x03 reads as 800. The quint8 casts keep bytes above 0x7F
    // from being sign-extended.
    return quint8(b[at]) | quint32(quint8(b[at + 1])) << 8;
}

qint32 i32(const QByteArray &b, int at)
{
    return qint32(u16(b, at) | u16(b, at + 2) << 16);
}

// A bitmap info header at `at`: the core header has 16-bit sizes, the others 32-bit.
std::optional<QSize> dibSize(const QByteArray &b, int at)
{
    if (b.size() < at + 12)
        return std::nullopt;
    const qint32 header = i32(b, at);
    if (header == 12)
        return QSize(int(u16(b, at + 4)), int(u16(b, at + 6)));
    if (header < 40 || b.size() < at + 12)
        return std::nullopt;
    // A negative height marks a bitmap stored top row first. The magnitude is taken in 64 bits
    // because the lowest 32-bit value has no positive counterpart, then capped to fit an int.
    const qint64 height = i32(b, at + 8);
    return QSize(i32(b, at + 4), int(std::min<qint64>(std::llabs(height), std::numeric_limits<int>::max())));
}

std::optional<QSize> headerSize(const QString &path, const QString &ext)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Enough for the fixed offsets read below; each branch still checks the length, since a short
    // file returns fewer bytes.
    const QByteArray b = file.read(64);
    if (ext == u".bmp" || ext == u".dib" || ext == u".rle") {
        if (b.startsWith("BM"))
            return dibSize(b, 14);
        return ext == u".bmp" ? std::nullopt : dibSize(b, 0); // a packed DIB has no file header
    }
    if (ext == u".gif") {
        if (b.size() < 10 || !(b.startsWith("GIF87a") || b.startsWith("GIF89a")))
            return std::nullopt;
        return QSize(int(u16(b, 6)), int(u16(b, 8)));
    }
    if (ext == u".pcx") {
        if (b.size() < 12 || quint8(b[0]) != 0x0A)
            return std::nullopt;
        // The header stores inclusive corners, so 0 to 639 is 640 wide.
        return QSize(int(u16(b, 8)) - int(u16(b, 4)) + 1, int(u16(b, 10)) - int(u16(b, 6)) + 1);
    }
    if (ext == u".tga") {
        if (b.size() < 18)
            return std::nullopt;
        // The format has no signature at its start, so the image type byte serves as the check.
        const int type = quint8(b[2]);
        if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11)
            return std::nullopt;
        return QSize(int(u16(b, 12)), int(u16(b, 14)));
    }
    if (ext == u".jpg" || ext == u".jpeg" || ext == u".jpe") {
        // The reader takes the size from the frame header without decoding.
        file.seek(0);
        QImageReader reader(&file, "jpeg");
        const QSize s = reader.size();
        return s.isValid() ? std::optional<QSize>(s) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QSize naturalSize(const QString &path)
{
    const std::optional<QSize> s = headerSize(path, fileExtension(path));
    // A header can parse and still give a zero or negative side, as with swapped PCX corners.
    if (!s || s->width() <= 0 || s->height() <= 0)
        return QSize(32, 32);
    return *s;
}

std::optional<int> afterDelete(std::optional<int> pending, int deleted)
{
    if (!pending || *pending < deleted)
        return pending;
    if (*pending == deleted)
        return std::nullopt;
    // Removing one record shifts later ones up by its length: a pending index two records past the
    // deleted one ends up one record past it.
    return *pending - recordLines;
}

} // namespace MapEdits
