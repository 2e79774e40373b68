// A picture's map goes with the picture, on real folders.
#include "browser/EntryOperations.h"
#include "platform/fs/HiddenFiles.h"
#include "platform/fs/LinuxFileOps.h"
#include "platform/fs/LinuxFolders.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace
{

// Each test gets a fresh temporary folder with two subfolders. The order of the members matters:
// the paths are built from tmp, and ops is built from files and folders. Both paths end in a
// slash, so a file name can be appended directly.
struct EntryOperationsTest : ::testing::Test {
    QTemporaryDir tmp;
    QString a = tmp.path() + QStringLiteral("/a/");
    QString b = tmp.path() + QStringLiteral("/b/");
    LinuxFileOps files;
    LinuxFolders folders;
    EntryOperations ops{files, folders, folders};

    void SetUp() override
    {
        QDir().mkpath(a);
        QDir().mkpath(b);
    }
    void put(const QString &path, const QByteArray &bytes) { writeFileBytes(path, bytes); }
    QStringList names(const QString &folder) const
    {
        // Hidden files are included so that ".hidden" shows up, and sorting by name gives the
        // expected lists a fixed order.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(EntryOperationsTest, TheMapTravelsWithThePictureAndIsHiddenWhereItArrives)
{
    // Each row holds one operation and the listings it must leave in both folders. Only a folder
    // where the map arrives under a new path gains ".hidden": after the copy, b has it and a does
    // not. Changing desk.jpg to desk.bmp keeps the base name, so desk.him stays where it is and is
    // not hidden.
    const struct {
        const char *what;
        std::function<void(EntryOperations &, const QString &a, const QString &b)> step;
        QStringList inA, inB;
        const char *mapAt; // where the map's bytes are to be found afterwards
    } cases[] = {
        {"copy",
         [](EntryOperations &o, auto &a, auto &b) { o.copy(a + "desk.jpg", b + "desk.jpg", false); },
         {"desk.him", "desk.jpg"},
         {".hidden", "desk.him", "desk.jpg"},
         "b/desk.him"},
        {"move",
         [](EntryOperations &o, auto &a, auto &b) { o.move(a + "desk.jpg", b + "desk.jpg"); },
         {},
         {".hidden", "desk.him", "desk.jpg"},
         "b/desk.him"},
        {"rename",
         [](EntryOperations &o, auto &a, auto &) { o.rename(a + "desk.jpg", "office.jpg"); },
         {".hidden", "office.him", "office.jpg"},
         {},
         "a/office.him"},
        {"rename of the extension only",
         [](EntryOperations &o, auto &a, auto &) { o.rename(a + "desk.jpg", "desk.bmp"); },
         {"desk.bmp", "desk.him"},
         {},
         "a/desk.him"},
    };
    for (const auto &c : cases) {
        // Both folders are rebuilt for each row, since a ".hidden" left by the row before would
        // change the listings.
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
        SetUp();
        put(a + "desk.jpg", "picture");
        put(a + "desk.him", "map\r\n");
        c.step(ops, a, b);
        EXPECT_EQ(names(a), c.inA) << c.what;
        EXPECT_EQ(names(b), c.inB) << c.what;
        EXPECT_EQ(readFileBytes(tmp.path() + u'/' + QLatin1String(c.mapAt)), "map\r\n") << c.what;
        // Where it arrived the map is hidden, as saving it would have made it.
        const QFileInfo map(tmp.path() + u'/' + QLatin1String(c.mapAt));
        // A listing that expects ".hidden" means the map must be named in it; for the
        // extension-only rename neither does, so the map must not be listed.
        EXPECT_EQ(HiddenFiles::listed(map.path()).contains(map.fileName()),
                  c.inA.contains(".hidden") || c.inB.contains(".hidden"))
            << c.what;
    }
}

TEST_F(EntryOperationsTest, ASharedMapStaysForTheOtherPictureAndATakenMapNameIsLeftAlone)
{
    put(a + "desk.jpg", "jpeg");
    put(a + "desk.bmp", "bitmap");
    put(a + "desk.him", "shared map");
    // desk.bmp still needs desk.him, so the move of desk.jpg copies the map instead of taking it
    // away.
    ops.move(a + "desk.jpg", b + "desk.jpg");
    EXPECT_EQ(readFileBytes(a + "desk.him"), "shared map"); // desk.bmp keeps it
    EXPECT_EQ(readFileBytes(b + "desk.him"), "shared map");

    // At the target a map of that name belongs to another picture: it is not replaced.
    put(a + "room.jpg", "room");
    put(a + "room.him", "room's map");
    put(b + "room.him", "another room's map");
    ops.copy(a + "room.jpg", b + "room.jpg", false);
    EXPECT_EQ(readFileBytes(b + "room.him"), "another room's map");
    // The picture is renamed all the same; its own map stays behind as room.him.
    ops.rename(a + "room.jpg", "desk.jpg"); // desk.him is taken by desk.bmp's map
    EXPECT_EQ(readFileBytes(a + "desk.him"), "shared map");
    EXPECT_EQ(readFileBytes(a + "room.him"), "room's map");
    EXPECT_EQ(readFileBytes(a + "desk.jpg"), "room");
}

TEST_F(EntryOperationsTest, DeleteTakesTheMapOnlyWhenNoOtherPictureUsesIt)
{
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files/";
    // Emptied first, so that the files read back below come from this run.
    QDir(trash).removeRecursively();
    put(a + "one.jpg", "one");
    put(a + "one.him", "one's map");
    put(a + "two.jpg", "two");
    put(a + "two.gif", "two as gif");
    put(a + "two.him", "two's map");
    put(a + "notes.txt", "text");
    put(a + "notes.him", "not a map of a picture");

    // one.him goes along because one.jpg was its only picture, two.him stays for two.gif, and
    // notes.him stays because notes.txt is not a picture.
    EXPECT_EQ(ops.trash(a + "one.jpg"), FileOperations::Trashed::Yes);
    EXPECT_EQ(ops.trash(a + "two.jpg"), FileOperations::Trashed::Yes);
    EXPECT_EQ(ops.trash(a + "notes.txt"), FileOperations::Trashed::Yes);
    EXPECT_EQ(names(a), (QStringList{"notes.him", "two.gif", "two.him"}));
    EXPECT_EQ(readFileBytes(trash + "one.him"), "one's map");
    EXPECT_EQ(readFileBytes(trash + "one.jpg"), "one");

    // two.gif was the last picture using two.him, so a permanent removal deletes the map as well.
    ops.remove(a + "two.gif");
    EXPECT_EQ(names(a), QStringList{"notes.him"});
}

TEST_F(EntryOperationsTest, AFolderNamedLikeAPictureHasNoMap)
{
    QDir().mkpath(a + "album.jpg");
    put(a + "album.him", "someone's map");
    EXPECT_TRUE(ops.mapOf(a + "album.jpg").isEmpty());
    ops.rename(a + "album.jpg", "pictures");
    // names() lists files only, so the renamed folder does not appear; album.him keeping its name
    // shows that it was not treated as the folder's map.
    EXPECT_EQ(names(a), QStringList{"album.him"});
}

} // namespace
