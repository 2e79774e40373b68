/*
 * Turns file names from disk bytes into QString and back, giving each byte outside well-formed
 * UTF-8 a UTF-16 unit of its own. fromBytes() asks sequenceLength() at each position whether a
 * whole character starts there. toBytes() and shown() look for the special units with isRaw(); one
 * writes them as single bytes, the other puts a visible substitute in their place.
 */
#include "core/FileName.h"

namespace
{

constexpr char16_t rawBase = 0xDC00; // a kept byte b is rawBase + b, b >= 0x80

bool isRaw(char16_t c)
{
    return c >= rawBase + 0x80 && c <= rawBase + 0xFF;
}

// Length of the well-formed UTF-8 sequence at s (the rules of RFC 3629: no overlong forms,
// no surrogates, nothing above U+10FFFF), or 0 when the bytes there are not one.
int sequenceLength(const unsigned char *s, qsizetype left)
{
    const unsigned char b = s[0];
    int n;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (b < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    // The length test must come first: it keeps s[1] and the loop below from reading past the end
    // of a name cut off inside a character.
    if (left < n || s[1] < lo || s[1] > hi)
        return 0;
    for (int i = 2; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80)
            return 0;
    return n;
}

} // namespace

namespace FileName
{

QString fromBytes(const char *bytes, qsizetype size)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes);
    qsizetype i = 0;
    while (i < size && s[i] < 0x80)
        ++i;
    if (i == size)
        return QString::fromLatin1(bytes, size);
    QString out;
    out.reserve(size);
    out.append(QLatin1String(bytes, i));
    while (i < size) {
        const int n = sequenceLength(s + i, size - i);
        if (n == 0) {
            // A lone byte 0xE9 becomes U+DCE9. Only this one byte is consumed, so a valid
            // character right after it is still recognised.
            out.append(QChar(char16_t(rawBase + s[i])));
            ++i;
        } else {
            out.append(QString::fromUtf8(bytes + i, n));
            i += n;
        }
    }
    return out;
}

QString fromBytes(const QByteArray &bytes)
{
    return fromBytes(bytes.constData(), bytes.size());
}

QByteArray toBytes(const QString &path)
{
    if (!hasRawBytes(path))
        return path.toUtf8();
    QByteArray out;
    // Three bytes per UTF-16 unit is the most UTF-8 needs; a surrogate pair takes four for its two
    // units.
    out.reserve(path.size() * 3);
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path.at(i).unicode();
        if (!isRaw(c))
            continue;
        out.append(QStringView(path).sliced(start, i - start).toUtf8());
        out.append(char(c - rawBase));
        start = i + 1;
    }
    // The rest after the last kept byte; it is empty when that byte ended the name.
    out.append(QStringView(path).sliced(start).toUtf8());
    return out;
}

bool hasRawBytes(const QString &name)
{
    for (const QChar c : name)
        if (isRaw(c.unicode()))
            return true;
    return false;
}

QString shown(const QString &name)
{
    if (!hasRawBytes(name))
        return name;
    QString out = name;
    for (QChar &c : out)
        if (isRaw(c.unicode()))
            c = QChar(QChar::ReplacementCharacter);
    return out;
}

} // namespace FileName
