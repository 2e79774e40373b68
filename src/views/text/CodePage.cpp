/*
 * Converts between single-byte code pages and UTF-16. A page number is found in kNumbers, and its
 * index selects a reverse table that is built once and shared by every CodePage of that number.
 * Decoding reads the page's upper half, exact encoding reads the reverse table, and bestFitByte()
 * tries looser and looser replacements down to '?'. Values below 0x80 stand for themselves in both
 * directions and bypass the tables.
 */
#include "views/text/CodePage.h"

#include "views/text/CodePageTables.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

namespace
{

// One replacement: the character and the byte to write for it. The tables of these must stay
// sorted by character without duplicates, because lookup() searches them by halving.
struct BestFit {
    char16_t unicode;
    unsigned char byte;
};

// What the Windows conversion writes into an ANSI page for the DOS characters it lacks (box
// drawing, blocks, Greek and maths signs), from the best-fit tables the maker of those pages
// publishes. Only the characters of the DOS page paired with each ANSI page are listed.
const BestFit kBestFit1252[] = {
    {0x0131, 0x69}, {0x0393, 0x47}, {0x0398, 0x54}, {0x03A3, 0x53}, {0x03A6, 0x46}, {0x03A9, 0x4F},
    {0x03B1, 0x61}, {0x03B4, 0x64}, {0x03B5, 0x65}, {0x03C0, 0x70}, {0x03C3, 0x73}, {0x03C4, 0x74},
    {0x03C6, 0x66}, {0x2017, 0x3D}, {0x207F, 0x6E}, {0x20A7, 0x50}, {0x2219, 0xB7}, {0x221A, 0x76},
    {0x221E, 0x38}, {0x2229, 0x6E}, {0x2248, 0x98}, {0x2261, 0x3D}, {0x2264, 0x3D}, {0x2265, 0x3D},
    {0x2310, 0xAC}, {0x2320, 0x28}, {0x2321, 0x29}, {0x2500, 0x2D}, {0x2502, 0xA6}, {0x250C, 0x2B},
    {0x2510, 0x2B}, {0x2514, 0x2B}, {0x2518, 0x2B}, {0x251C, 0x2B}, {0x2524, 0xA6}, {0x252C, 0x2D},
    {0x2534, 0x2D}, {0x253C, 0x2B}, {0x2550, 0x2D}, {0x2551, 0xA6}, {0x2552, 0x2B}, {0x2553, 0x2B},
    {0x2554, 0x2B}, {0x2555, 0x2B}, {0x2556, 0x2B}, {0x2557, 0x2B}, {0x2558, 0x2B}, {0x2559, 0x2B},
    {0x255A, 0x2B}, {0x255B, 0x2B}, {0x255C, 0x2B}, {0x255D, 0x2B}, {0x255E, 0xA6}, {0x255F, 0xA6},
    {0x2560, 0xA6}, {0x2561, 0xA6}, {0x2562, 0xA6}, {0x2563, 0xA6}, {0x2564, 0x2D}, {0x2565, 0x2D},
    {0x2566, 0x2D}, {0x2567, 0x2D}, {0x2568, 0x2D}, {0x2569, 0x2D}, {0x256A, 0x2B}, {0x256B, 0x2B},
    {0x256C, 0x2B}, {0x2580, 0xAF}, {0x2584, 0x5F}, {0x2588, 0xA6}, {0x258C, 0xA6}, {0x2590, 0xA6},
    {0x2591, 0xA6}, {0x2592, 0xA6}, {0x2593, 0xA6}, {0x25A0, 0xA6},
};
const BestFit kBestFit1251[] = {
    {0x2219, 0x95}, {0x221A, 0x76}, {0x2500, 0x2D}, {0x2502, 0xA6}, {0x250C, 0x2D}, {0x2510, 0xAC},
    {0x2514, 0x4C}, {0x2518, 0x2D}, {0x251C, 0x2B}, {0x2524, 0x2B}, {0x252C, 0x54}, {0x2534, 0x2B},
    {0x253C, 0x2B}, {0x2550, 0x3D}, {0x2551, 0xA6}, {0x2552, 0x2D}, {0x2553, 0xE3}, {0x2554, 0xE3},
    {0x2555, 0xAC}, {0x2556, 0xAC}, {0x2557, 0xAC}, {0x2558, 0x4C}, {0x2559, 0x4C}, {0x255A, 0x4C},
    {0x255B, 0x2D}, {0x255C, 0x2D}, {0x255D, 0x2D}, {0x255E, 0xA6}, {0x255F, 0xA6}, {0x2560, 0xA6},
    {0x2561, 0xA6}, {0x2562, 0xA6}, {0x2563, 0xA6}, {0x2564, 0x54}, {0x2565, 0x54}, {0x2566, 0x54},
    {0x2567, 0xA6}, {0x2568, 0xA6}, {0x2569, 0xA6}, {0x256A, 0x2B}, {0x256B, 0x2B}, {0x256C, 0x2B},
    {0x2580, 0x2D}, {0x2584, 0x2D}, {0x2588, 0x2D}, {0x258C, 0xA6}, {0x2590, 0xA6}, {0x2591, 0x2D},
    {0x2592, 0x2D}, {0x2593, 0x2D}, {0x25A0, 0xA6},
};
const BestFit kBestFit1250[] = {
    {0x2500, 0xA6}, {0x2502, 0x2D}, {0x250C, 0x2D}, {0x2510, 0xAC}, {0x2514, 0x4C}, {0x2518, 0x2D},
    {0x251C, 0x2B}, {0x2524, 0x2B}, {0x252C, 0x54}, {0x2534, 0x2B}, {0x253C, 0x2B}, {0x2550, 0x3D},
    {0x2551, 0xA6}, {0x2554, 0x2D}, {0x2557, 0xAC}, {0x255A, 0x4C}, {0x255D, 0x2D}, {0x2560, 0xA6},
    {0x2563, 0xA6}, {0x2566, 0x54}, {0x2569, 0xA6}, {0x256C, 0x2B}, {0x2580, 0x2D}, {0x2584, 0x2D},
    {0x2588, 0x2D}, {0x2591, 0x2D}, {0x2592, 0x2D}, {0x2593, 0x2D}, {0x25A0, 0xA6},
};

// ASCII look-alikes for punctuation and signs that a target page lacks; tried in order.
struct Substitute {
    char16_t unicode;
    // A zero-terminated list; the first character that the target page holds is taken.
    const char *candidates;
};
// Scanned from start to end by bestFitByte(), so unlike the best-fit tables its entries may stand
// in any order.
const Substitute kSubstitutes[] = {
    {0x00A4, "o"}, {0x00A6, "|"}, {0x00A7, "S"},  {0x00A8, "\""}, {0x00A9, "c"},  {0x00AB, "<"},
    {0x00AC, "-"}, {0x00AD, "-"}, {0x00AE, "R"},  {0x00AF, "-"},  {0x00B1, "+"},  {0x00B3, "3"},
    {0x00B4, "'"}, {0x00B5, "u"}, {0x00B6, "P"},  {0x00B8, ","},  {0x00B9, "1"},  {0x00BB, ">"},
    {0x00D0, "D"}, {0x00D7, "x"}, {0x00D8, "O"},  {0x00DE, "P"},  {0x00F0, "d"},  {0x00F8, "o"},
    {0x00FE, "p"}, {0x0110, "D"}, {0x0111, "d"},  {0x0141, "L"},  {0x0142, "l"},  {0x0152, "O"},
    {0x0153, "o"}, {0x0192, "f"}, {0x02C6, "^"},  {0x02C7, "^"},  {0x02D8, "^"},  {0x02D9, "'"},
    {0x02DB, ","}, {0x02DC, "~"}, {0x02DD, "\""}, {0x0405, "S"},  {0x0406, "I"},  {0x0408, "J"},
    {0x0455, "s"}, {0x0456, "i"}, {0x0458, "j"},  {0x2013, "-"},  {0x2014, "-"},  {0x2018, "'"},
    {0x2019, "'"}, {0x201A, ","}, {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x2020, "+"},
    {0x2021, "+"}, {0x2022, "*"}, {0x2026, "."},  {0x2030, "%"},  {0x2039, "<"},  {0x203A, ">"},
    {0x20AC, "E"}, {0x2116, "N"}, {0x2122, "T"},
};

// A number's position here is also the index of its reverse table and its once flag. A page added
// here needs an upper half in codePageHighHalf() too, since reverseTable() reads 128 entries from
// it.
constexpr int kNumbers[] = {437,  850,  852,  866,  874,  1250, 1251, 1252,
                            1253, 1254, 1255, 1256, 1257, 1258, 10000};
constexpr int kPageCount = int(std::size(kNumbers));

// Gives the position in kNumbers, or -1 for an unsupported page: 437 gives 0, 10000 gives 14.
int pageIndex(int number)
{
    const auto *it = std::find(std::begin(kNumbers), std::end(kNumbers), number);
    return it == std::end(kNumbers) ? -1 : int(it - std::begin(kNumbers));
}

// Reverse tables are 64 KiB each and built the first time a page is used for encoding.
const unsigned char *reverseTable(int index, const char16_t *high)
{
    static std::array<std::unique_ptr<unsigned char[]>, kPageCount> tables;
    static std::array<std::once_flag, kPageCount> once;
    // Each page has a flag of its own: a second thread asking for the same page waits until its
    // table is complete, while other pages can be built meanwhile. A finished table is not changed
    // again, so reading it needs no lock.
    std::call_once(once[index], [&] {
        // One entry for each possible char16_t, so byteOf() can index it without a range check.
        auto table = std::make_unique<unsigned char[]>(0x10000);
        std::fill_n(table.get(), 0x10000, 0);
        // Only bytes from 0x80 up are stored, which leaves 0 free to mean that the page lacks the
        // character. If two bytes shared a character, the higher one would win, so a byte survives
        // the round trip only if its character is unique in the page.
        for (int b = 0x80; b < 0x100; ++b)
            table[high[b - 0x80]] = static_cast<unsigned char>(b);
        tables[index] = std::move(table);
    });
    return tables[index].get();
}

template <size_t N> int lookup(const BestFit (&table)[N], char16_t c)
{
    const auto *it = std::lower_bound(std::begin(table), std::end(table), c,
                                      [](const BestFit &e, char16_t u) { return e.unicode < u; });
    // lower_bound stops at the first entry not below c, which may be a different character. In
    // kBestFit1252, 0x2501 lands on the entry for 0x2502, fails the comparison and gives -1.
    return it != std::end(table) && it->unicode == c ? it->byte : -1;
}

} // namespace

std::optional<CodePage> CodePage::byNumber(int number)
{
    const int index = pageIndex(number);
    if (index < 0)
        return std::nullopt;
    // The first request for a page pays for building its reverse table; later ones only copy the
    // number and two pointers.
    const char16_t *high = codePageHighHalf(number);
    return CodePage(number, high, reverseTable(index, high));
}

bool CodePage::isSupported(int number)
{
    return pageIndex(number) >= 0;
}

char16_t CodePage::toUnicode(uchar byte) const
{
    // The upper half starts at byte 0x80, so 0x80 reads entry 0 and 0xFF reads entry 127.
    return byte < 0x80 ? char16_t(byte) : m_high[byte - 0x80];
}

QString CodePage::decode(QByteArrayView bytes) const
{
    // One byte gives exactly one character, so the size is known beforehand and the loop fills
    // every uninitialised place.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    // Plain char may be signed; without the cast to uchar a byte such as 0xE9 would arrive as a
    // negative number.
    for (const char ch : bytes)
        *dst++ = QChar(toUnicode(static_cast<uchar>(ch)));
    return out;
}

int CodePage::byteOf(char16_t c) const
{
    // Settled before the table is read: U+0000 is a real byte 0 here, whereas 0 in the table means
    // no byte.
    if (c < 0x80)
        return c;
    const unsigned char b = m_reverse[c];
    return b ? b : -1;
}

bool CodePage::encode(QStringView text, QByteArray &out) const
{
    out.reserve(out.size() + text.size());
    for (const QChar ch : text) {
        const int b = byteOf(ch.unicode());
        if (b < 0)
            return false;
        out.append(static_cast<char>(b));
    }
    return true;
}

// Always returns some byte, trying in turn the exact one, the page's best-fit table, the letter
// without its accent, an ASCII look-alike and '?'. In page 1252, U+2500 has no byte of its own and
// gets 0x2D from the table.
uchar CodePage::bestFitByte(char16_t c) const
{
    const int exact = byteOf(c);
    if (exact >= 0)
        return static_cast<uchar>(exact);
    int fit = -1;
    // Only these three pages have a best-fit table; for the others fit stays -1 and the search
    // goes on with the accents.
    if (m_number == 1252)
        fit = lookup(kBestFit1252, c);
    else if (m_number == 1251)
        fit = lookup(kBestFit1251, c);
    else if (m_number == 1250)
        fit = lookup(kBestFit1250, c);
    if (fit >= 0)
        return static_cast<uchar>(fit);
    // A letter with an accent the page lacks becomes the letter without it.
    const QString decomposed = QChar(c).decomposition();
    // Only canonical decompositions count, so a compatibility one, such as that of the ligature
    // U+FB01, is passed over. U+010D splits into U+0063 and U+030C; the first part is tried and
    // gives 0x63.
    if (!decomposed.isEmpty() && QChar::decompositionTag(c) == QChar::Canonical) {
        const int base = byteOf(decomposed.at(0).unicode());
        if (base >= 0)
            return static_cast<uchar>(base);
    }
    for (const Substitute &s : kSubstitutes) {
        if (s.unicode != c)
            continue;
        for (const char *p = s.candidates; *p; ++p)
            if (byteOf(static_cast<uchar>(*p)) >= 0)
                return static_cast<uchar>(*p);
    }
    // Half of a surrogate pair ends here as well, so a caller that wants one '?' for the whole
    // character has to join the halves itself, as PlainTextCodec::encode() does.
    return '?';
}
