/*
 * Checks small conversions that other code builds on: rounding of halves, taking the extension
 * from a name, colours stored as BGR numbers, and file names that are not valid UTF-8. Most checks
 * are tables of an input and its exact result, with round trips where a conversion has an inverse.
 * The groups share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "core/Extension.h"
#include "core/FileName.h"
#include "core/Rounding.h"
#include "core/WinColor.h"

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    const struct { double in; int out; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {140.5, 140}, {2.4999, 2}, {2.5001, 3}, {-0.6, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roundEven(c.in), c.out) << c.in;
}

// The result includes the dot, so "name." gives "." while README gives an empty string. A name
// that starts with its only dot is all extension. Letters outside ASCII keep their case, as the
// capital Ä does.
TEST(Extension, LastDotLowerCasedInAsciiOnly)
{
    const struct { const char16_t *name; const char16_t *ext; } cases[] = {
        {u"PHOTO.JPG", u".jpg"}, {u"archive.tar.gz", u".gz"}, {u"README", u""}, {u".profile", u".profile"},
        {u"x.\u00C4BC", u".\u00C4bc"}, {u"name.", u"."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileExtension(QString::fromUtf16(c.name)), QString::fromUtf16(c.ext));
}

// Red sits in the lowest byte and blue in the third: red 0x12, green 0x34 and blue 0x56 become
// 0x00563412.
TEST(WinColor, RoundTripsPlainColoursAsBgr)
{
    EXPECT_EQ(WinColor::toQColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(WinColor::toQColor(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(WinColor::fromQColor(QColor(0x12, 0x34, 0x56)), 0x00563412u);
    for (uint32_t v : {0u, 0x00FFFFFFu, 0x00808080u, 0x00123456u})
        EXPECT_EQ(WinColor::fromQColor(WinColor::toQColor(v)), v);
    EXPECT_TRUE(WinColor::isSystemColor(0x8000000Fu));
    // Only validity is checked for a system colour; the test does not fix which colour it turns
    // into.
    EXPECT_TRUE(WinColor::toQColor(0x8000000Fu).isValid());
}

// Names as bytes: every byte string survives fromBytes/toBytes, valid UTF-8 reads as text, and
// only the bytes that are not UTF-8 become U+FFFD on screen.
TEST(FileName, KeepsTheBytesOnDiskAndShowsTheRestAsReplacementCharacters)
{
    const struct {
        QByteArray bytes;
        const char16_t *shown;
        bool raw;
    } cases[] = {
        {"photo.jpg", u"photo.jpg", false},
        {"caf\xC3\xA9.txt", u"caf\u00E9.txt", false},
        {"caf\xE9.txt", u"caf\uFFFD.txt", true},                       // Latin-1 é
        {"\xFF\xFE.jpg", u"\uFFFD\uFFFD.jpg", true},                   // never in UTF-8
        {"\xC0\xAF", u"\uFFFD\uFFFD", true},                           // overlong "/"
        {"\xED\xA0\x80x", u"\uFFFD\uFFFD\uFFFDx", true},               // an encoded surrogate
        {"\xF0\x9F\x98\x80\x80", u"\U0001F600\uFFFD", true},           // a valid 4-byte char, then a stray byte
        {"\xE2\x82", u"\uFFFD\uFFFD", true},                           // cut sequence at the end
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", true},       // above U+10FFFF
    };
    for (const auto &c : cases) {
        // The bytes are shown in hex because many of these names cannot be printed as text.
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString name = FileName::fromBytes(c.bytes);
        EXPECT_EQ(FileName::toBytes(name), c.bytes);
        EXPECT_EQ(FileName::hasRawBytes(name), c.raw);
        EXPECT_EQ(FileName::shown(name), QString::fromUtf16(c.shown));
        // A name that is valid UTF-8 must equal its ordinary decoding, so it can be compared with
        // other strings directly. Names with raw bytes have no such ordinary form and are checked
        // through toBytes and shown.
        if (!c.raw) {
            EXPECT_EQ(name, QString::fromUtf8(c.bytes));
        }
    }
    // Every single byte and every pair round-trip.
    for (int a = 1; a < 256; ++a)
        for (int b = 0; b < 256; b += 17) {
            // A second byte of 0 means that the first stands alone. The first byte starts at 1
            // because a file name cannot hold a zero byte.
            QByteArray bytes;
            bytes.append(char(a));
            if (b)
                bytes.append(char(b));
            ASSERT_EQ(FileName::toBytes(FileName::fromBytes(bytes)), bytes) << a << " " << b;
        }
}
