/*
 * Checks a settings store kept in one JSON file: reading values by type, writing only real
 * changes, and what becomes of a file that is damaged, unreadable or impossible to write. Tests
 * put raw JSON in place first and then open a key on it, since the key has to find the file as a
 * user would have left it. Changes are closed before a second key or a plain read looks at the
 * result. The reader at the end wraps a key and turns its exceptions into missing values and a
 * list of problems.
 */
#include "core/GlimError.h"
#include "platform/SettingsKey.h"
#include "platform/SettingsReader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

struct SettingsKeyTest : ::testing::Test {
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/Kestrova/Glimmerdeck.json"); }
    // Replaces the whole file with raw text, so a test can store forms that the key itself would
    // not write.
    void store(const QByteArray &json)
    {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        writeFileBytes(path(), json);
    }
};

// Gives an empty string when nothing is thrown, so comparing with an expected message also fails
// for a call that wrongly succeeds.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const GlimError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST_F(SettingsKeyTest, ReadsNumbersStringsAndFlagsByForm)
{
    store(R"({"top": 12, "path": "/home/x/", "bar side": 5, "toolbar": 0, "imgcolor": 4278190095,
              "neg": -3, "big": 4294967296, "frac": 1.5, "str": "12", "flag": true})");
    SettingsKey key(path());
    EXPECT_EQ(key.readInteger(QStringLiteral("top")), 12);
    EXPECT_EQ(key.readString(QStringLiteral("path")), QStringLiteral("/home/x/"));
    EXPECT_TRUE(key.readBool(QStringLiteral("bar side"))); // any non-zero number is true
    EXPECT_FALSE(key.readBool(QStringLiteral("toolbar")));
    // 4278190095 is above the largest signed 32-bit number, yet it is accepted and returned with
    // the same bits, as -16777201. The cast back to unsigned makes the comparison readable.
    EXPECT_EQ(uint32_t(key.readInteger(QStringLiteral("imgcolor"))), 0xFF00000Fu); // unsigned DWORD
    EXPECT_EQ(key.readInteger(QStringLiteral("neg")), -3);
    EXPECT_TRUE(key.problem().isEmpty());

    // "big" is 4294967296, one more than 32 bits can hold, so it is refused and not cut down to 0.
    // The string "12" and the flag true are not taken as numbers either.
    const struct { const char *name; bool asString; const char *message; } wrong[] = {
        {"path", false, "Invalid data type for 'path'"},  {"top", true, "Invalid data type for 'top'"},
        {"big", false, "Invalid data type for 'big'"},    {"frac", false, "Invalid data type for 'frac'"},
        {"str", false, "Invalid data type for 'str'"},    {"flag", false, "Invalid data type for 'flag'"},
        {"gone", false, "Failed to get data for 'gone'"}, {"gone", true, "Failed to get data for 'gone'"},
    };
    for (const auto &w : wrong) {
        const QString name = QString::fromLatin1(w.name);
        const QString msg = w.asString ? errorOf([&] { key.readString(name); })
                                       : errorOf([&] { key.readInteger(name); });
        EXPECT_EQ(msg, QString::fromLatin1(w.message)) << w.name;
    }
}

TEST_F(SettingsKeyTest, WritesOnlyWhatIsMissingOrDiffers)
{
    {
        SettingsKey key(path());
        key.writeIntegerIfChanged(QStringLiteral("top"), 7);
        key.writeStringIfChanged(QStringLiteral("path"), QStringLiteral("/a/"));
        key.writeBoolIfChanged(QStringLiteral("toolbar"), true);
        // As a signed number this is negative. The second key below must read back the same 32
        // bits, or the unchanged value would look like a change.
        key.writeIntegerIfChanged(QStringLiteral("imgcolor"), int32_t(0x80000005u));
        key.close();
    }
    ASSERT_TRUE(QFile::exists(path()));
    const QByteArray before = readFileBytes(path());
    const QDateTime mtime = QFileInfo(path()).lastModified();
    // Lets the clock move on, so that a rewrite would show as a later modification time.
    usleep(20000);
    {
        SettingsKey key(path());
        EXPECT_EQ(uint32_t(key.readInteger(QStringLiteral("imgcolor"))), 0x80000005u);
        key.writeIntegerIfChanged(QStringLiteral("top"), 7);
        key.writeStringIfChanged(QStringLiteral("path"), QStringLiteral("/a/"));
        key.writeBoolIfChanged(QStringLiteral("toolbar"), true);
        key.writeIntegerIfChanged(QStringLiteral("imgcolor"), int32_t(0x80000005u));
        key.close();
    }
    EXPECT_EQ(readFileBytes(path()), before);
    // Equal bytes alone would not reveal a file that was written again with the same content.
    EXPECT_EQ(QFileInfo(path()).lastModified(), mtime);

    // A stored flag of 5 already reads as true: not rewritten. A string differing in case is.
    store(R"({"toolbar": 5, "path": "/A/", "top": "7", "other": "kept"})");
    {
        SettingsKey key(path());
        key.writeBoolIfChanged(QStringLiteral("toolbar"), true);
        key.writeStringIfChanged(QStringLiteral("path"), QStringLiteral("/a/"));
        key.writeIntegerIfChanged(QStringLiteral("top"), 7); // wrong form: replaced
        key.close();
    }
    SettingsKey again(path());
    // Still 5 and not 1: writing true over a number that already reads as true leaves it alone.
    EXPECT_EQ(again.readInteger(QStringLiteral("toolbar")), 5);
    EXPECT_EQ(again.readString(QStringLiteral("path")), QStringLiteral("/a/"));
    EXPECT_EQ(again.readInteger(QStringLiteral("top")), 7);
    // An entry this key never touched has to survive the rewrite.
    EXPECT_EQ(again.readString(QStringLiteral("other")), QStringLiteral("kept"));
}

TEST_F(SettingsKeyTest, DamagedFileIsKeptAsideAndReported)
{
    // Cut off inside a string, as a write that was interrupted would leave it.
    const QByteArray damaged = "{\"top\": 12, \"path\": \"/x/";
    store(damaged);
    SettingsKey key(path());
    // Nothing is salvaged: even "top", which stands complete before the cut, counts as missing.
    EXPECT_FALSE(key.valueExists(QStringLiteral("top")));
    ASSERT_FALSE(key.problem().isEmpty());
    EXPECT_TRUE(key.problem().contains(path()));
    // The end of the name varies, so it is found by pattern, and the single match is used below.
    const QStringList aside =
        QDir(QFileInfo(path()).absolutePath()).entryList({QStringLiteral("Glimmerdeck.json.damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFileBytes(QFileInfo(path()).absolutePath() + u'/' + aside.first()), damaged);
    EXPECT_TRUE(key.problem().contains(aside.first()));
    // The key stays usable after the damage, and closing it puts a good file under the original
    // name.
    key.writeInteger(QStringLiteral("top"), 1);
    key.close();
    EXPECT_EQ(SettingsKey(path()).readInteger(QStringLiteral("top")), 1);
}

TEST_F(SettingsKeyTest, UnreadableFileIsNeverOverwritten)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    store(R"({"top": 12})");
    // Writing stays allowed while reading is not, so the system would not stop an overwrite; the
    // key has to hold back by itself.
    QFile::setPermissions(path(), QFileDevice::WriteOwner);
    {
        SettingsKey key(path());
        EXPECT_FALSE(key.problem().isEmpty());
        key.writeInteger(QStringLiteral("top"), 99);
        // Closing throws nothing here: the new value is dropped, and problem() is where the caller
        // learns why.
        key.close();
    }
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(SettingsKey(path()).readInteger(QStringLiteral("top")), 12);
}

TEST_F(SettingsKeyTest, FailedWriteNamesTheFileAndKeepsTheOldOne)
{
    // The key's folder is a plain file, so nothing can be written below it.
    writeFileBytes(dir.path() + QStringLiteral("/Kestrova"), "not a folder");
    SettingsKey key(path());
    // Setting a value does not fail yet. The error comes from close(), so a caller that needs to
    // know must call it and be ready for the exception.
    key.writeInteger(QStringLiteral("top"), 1);
    const QString msg = errorOf([&] { key.close(); });
    EXPECT_TRUE(msg.contains(dir.path() + QStringLiteral("/Kestrova"))) << msg.toStdString();
    EXPECT_EQ(readFileBytes(dir.path() + QStringLiteral("/Kestrova")), QByteArray("not a folder"));
}

TEST_F(SettingsKeyTest, ReaderTakesUnreadableValuesAsMissingAndNamesThem)
{
    store(R"({"top": 12, "fontsize": "big", "path": 7, "uselogo": [1], "fontname": "Serif"})");
    SettingsKey key(path());
    SettingsReader read(key);
    EXPECT_EQ(read.integer(QStringLiteral("top")), 12);
    EXPECT_EQ(read.integer(QStringLiteral("fontsize")), std::nullopt);
    EXPECT_EQ(read.string(QStringLiteral("path")), std::nullopt);
    EXPECT_EQ(read.flag(QStringLiteral("uselogo")), std::nullopt);
    EXPECT_EQ(read.string(QStringLiteral("fontname")), QStringLiteral("Serif"));
    EXPECT_EQ(read.integer(QStringLiteral("width")), std::nullopt); // missing: silently
    // Differs from integer() only in what is recorded: a missing required value is listed as
    // unreadable, while the missing "width" above is not.
    EXPECT_EQ(read.requiredInteger(QStringLiteral("logotop")), std::nullopt);
    EXPECT_EQ(read.requiredString(QStringLiteral("fontname")), QStringLiteral("Serif"));
    EXPECT_EQ(read.integer(QStringLiteral("fontsize")), std::nullopt); // a second read is not a second failure
    // Names stand in the order of their first failure, each once, and messages() below runs in the
    // same order.
    EXPECT_EQ(read.unreadable(), (QStringList{"fontsize", "path", "uselogo", "logotop"}));
    EXPECT_EQ(read.messages(), (QStringList{"Invalid data type for 'fontsize'", "Invalid data type for 'path'",
                                            "Invalid data type for 'uselogo'", "Failed to get data for 'logotop'"}));
}
