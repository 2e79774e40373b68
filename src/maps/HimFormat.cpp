/*
 * Turns the text lines of a map into typed values and back, and builds the lines of new headers
 * and zone records. Nothing is held between calls: the caller's list is the only state, and a
 * record is addressed by the index of its first line. Numbers are read through parseNumber, both
 * in validate and in later use, so the two agree on what a number is. field and numberField
 * tolerate a short list, while setField and removeRecord rely on the caller for an offset that
 * lies inside it.
 */
#include "maps/HimFormat.h"

#include "core/Rounding.h"

#include <array>
#include <limits>

namespace HimFormat
{

namespace
{

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// validate walks this table and the next one, so a line that must hold a number has to be listed
// here; the order also decides which fault is reported first.
constexpr std::array numericHeaderLines = {SurfaceLeft, SurfaceTop, SurfaceWidth, SurfaceHeight,
                                           BackgroundColour};
constexpr std::array numericFields = {
    Left, Top, Width, Height, FontSize, FontColour, TransparentColour, TextOffsetX, TextOffsetY};

QString shown(const QString &value)
{
    constexpr qsizetype maxShown = 40;
    return value.size() <= maxShown ? value : value.left(maxShown) + QStringLiteral("...");
}

QStringList record(const QPoint &at, const char *width, const char *height, const QString &text,
                   const char16_t *kind, const char *fontSize, const char *fontStyle, const char *fontColour,
                   const char *transparentColour)
{
    // The 15 values follow the order of Field from Left to TransparentColour; adding or dropping
    // one would shift every field after it.
    QStringList r;
    r.reserve(recordLines);
    r << QString::number(at.x()) << QString::number(at.y()) << QString::fromLatin1(width)
      << QString::fromLatin1(height) << QString() << QString() << text << QString::fromUtf16(kind)
      << QString() << QString() << QStringLiteral("MS Sans Serif") << QString::fromLatin1(fontSize)
      << QString::fromLatin1(fontStyle) << QString::fromLatin1(fontColour)
      << QString::fromLatin1(transparentColour);
    // Offsets 15 to 18 are filled with "0" and not left empty, because the text offsets at 15 and
    // 16 must be numbers for validate to accept the record.
    while (r.size() < recordLines)
        r << QStringLiteral("0");
    return r;
}

} // namespace

std::optional<int> parseNumber(QStringView text)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && isBlank(text[i]))
        ++i;
    while (end > i && isBlank(text[end - 1]))
        --end;
    bool negative = false;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == end)
        return std::nullopt;
    // Accumulate as a negative number so that the most negative value fits.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 magnitude = 0;
    for (; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // Checked after each digit, so magnitude is at most 2147483648 before the next
        // multiplication by 10, which therefore fits 64 bits however long the text is.
        if (magnitude > limit)
            return std::nullopt;
    }
    // 2147483648 is accepted only with a minus sign.
    if (!negative && magnitude == limit)
        return std::nullopt;
    return int(negative ? -magnitude : magnitude);
}

QString colourText(uint32_t winColour)
{
    // The cast keeps the 32 bits and changes only how they are read: 0x80000005 is written as
    // -2147483643, and colourValue turns that back into the same bits.
    return QString::number(static_cast<int32_t>(winColour));
}

uint32_t colourValue(int number)
{
    return static_cast<uint32_t>(number);
}

std::optional<uint32_t> backgroundColour(const QStringList &lines)
{
    if (lines.size() <= BackgroundColour)
        return std::nullopt;
    const std::optional<int> number = parseNumber(lines[BackgroundColour]);
    return number ? std::optional<uint32_t>(colourValue(*number)) : std::nullopt;
}

std::optional<Damage> validate(const QStringList &lines)
{
    const qsizetype n = lines.size();
    if (n < headerLines) {
        return Damage{int(n) + 1,
                      QStringLiteral("the file ends after %1 lines; a map has a header of %2 lines")
                          .arg(n)
                          .arg(headerLines)};
    }
    for (const int line : numericHeaderLines) {
        if (!parseNumber(lines[line]))
            return Damage{line + 1, QStringLiteral("\"%1\" is not a number").arg(shown(lines[line]))};
    }
    // Faults are reported in file order: the whole records first, then a cut-off last one.
    const qsizetype partial = (n - headerLines) % recordLines;
    for (qsizetype off = firstRecord; off + recordLines <= n; off += recordLines) {
        for (const int i : numericFields) {
            const QString &value = lines[off + i];
            if (!parseNumber(value))
                return Damage{int(off + i) + 1, QStringLiteral("\"%1\" is not a number").arg(shown(value))};
        }
    }
    if (partial != 0) {
        return Damage{
            int(n - partial) + 1,
            QStringLiteral("the last zone record has %1 of its %2 lines").arg(partial).arg(recordLines)};
    }
    return std::nullopt;
}

QString field(const QStringList &lines, int off, int i)
{
    const qsizetype at = qsizetype(off) + i;
    return off >= 0 && i >= 0 && at < lines.size() ? lines[at] : QString();
}

std::optional<int> numberField(const QStringList &lines, int off, int i)
{
    const qsizetype at = qsizetype(off) + i;
    if (off < 0 || i < 0 || at >= lines.size())
        return std::nullopt;
    return parseNumber(lines[at]);
}

void setField(QStringList &lines, int off, int i, const QString &value)
{
    lines[qsizetype(off) + i] = value;
}

int recordCount(const QStringList &lines)
{
    return lines.size() < headerLines ? 0 : int((lines.size() - headerLines) / recordLines);
}

QStringList editorStartHeader(const QRect &surface, uint32_t backgroundColour)
{
    return {QStringLiteral("1"),
            QString::number(surface.left()),
            QString::number(surface.top()),
            QString::number(surface.width()),
            QString::number(surface.height()),
            colourText(backgroundColour),
            QString(),
            QString(),
            QString()};
}

QStringList withSaveHeader(QStringList lines, const QRect &surface, uint32_t backgroundColour)
{
    while (lines.size() < headerLines)
        lines.append(QString());
    const QStringList header = editorStartHeader(surface, backgroundColour);
    for (int i = FormatMark; i <= BackgroundColour; ++i)
        lines[i] = header[i];
    return lines;
}

QPoint picturePosition(const QPoint &onSurface, double zoom)
{
    // The zoom is never zero on a shown picture; the clamp keeps a bad one from overflowing.
    const auto coordinate = [zoom](int v) {
        const double p = v / zoom;
        // The negated test also catches NaN, which 0 divided by a zero zoom gives: it is not above
        // 0 and becomes the smallest int, while 5 / 0 is infinite and becomes the largest.
        if (!(p > std::numeric_limits<int>::min() && p < std::numeric_limits<int>::max()))
            return p > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        return roundEven(p);
    };
    return QPoint(coordinate(onSurface.x()), coordinate(onSurface.y()));
}

QStringList newZoneRecord(const QPoint &at)
{
    return record(at, "8", "8", QStringLiteral("hint"), plainKind, "8", "n", "0", "255");
}

QStringList newTextRecord(const QPoint &at, const QString &text)
{
    return record(at, "60", "14", text, textKind, "10", "b", "255", "65535");
}

QStringList newIconRecord(const QPoint &at)
{
    return record(at, "32", "32", QStringLiteral("hint"), pictureKind, "8", "n", "0", "255");
}

int appendRecord(QStringList &lines, const QStringList &record)
{
    const int off = int(lines.size());
    lines.append(record);
    return off;
}

void removeRecord(QStringList &lines, int off)
{
    // Records after this one move up 19 lines, so offsets held for them must be lowered by as
    // much.
    lines.remove(off, recordLines);
}

} // namespace HimFormat
