// The file operations on real folders: after every step the bytes of every file
// involved are checked, so a step that loses or tears data fails here.
#include "core/GlimError.h"
#include "platform/fs/LinuxFileOps.h"
#include "support/Fixtures.h"
#include "support/ScratchVolume.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using Tree = QMap<QString, QByteArray>;

// Every entry under `root` (dot names too): files by their bytes, links by their
// target, folders as "<folder>".
Tree snapshot(const QString &root)
{
    // Walks the tree once and returns a map, so two snapshots compare with == whatever order the
    // folders were listed in.
    Tree tree;
    // Without System, links whose target is gone would be left out. Links to folders are listed
    // but not entered, as FollowSymlinks is not set.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // The key's form depends on the caller's root: "/tmp/x" gives "/a/one.txt", while a root
        // ending in a slash, such as a volume's path, gives "big.bin" with no slash in front.
        const QString key = path.mid(root.size());
        // Links must be tested first, since isDir() and reading the bytes both follow a link and
        // would record its target instead.
        if (info.isSymLink())
            tree[key] = "-> " + QFile::encodeName(info.symLinkTarget());
        else if (info.isDir())
            tree[key] = "<folder>";
        else
            tree[key] = readFileBytes(path);
    }
    return tree;
}

// Runs a step and returns the message of the GlimError it throws, or an empty string when it
// throws none. An exception of another type passes through and fails the test.
QString errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const GlimError &e) {
        return e.message();
    }
    return QString();
}

struct FileOpsTest : ::testing::Test {
    // Must stay the first member: a and b are built from its path, and members are initialised in
    // the order they are declared.
    QTemporaryDir tmp;
    // Both folder paths end in a slash, so a test appends a bare name to them.
    QString a = tmp.path() + QStringLiteral("/a/");
    QString b = tmp.path() + QStringLiteral("/b/");
    LinuxFileOps ops;

    void SetUp() override
    {
        QDir().mkpath(a);
        QDir().mkpath(b);
    }
    void put(const QString &path, const QByteArray &bytes) { writeFileBytes(path, bytes); }
    // The root has no trailing slash here, so every key starts with one, as in "/a/one.txt".
    Tree all() const { return snapshot(tmp.path()); }
};

// Refused steps: each must throw a message naming the file and leave every file as it was.
TEST_F(FileOpsTest, RefusedStepsLeaveEveryFileAsItWas)
{
    put(a + "one.txt", "one's bytes");
    put(a + "two.txt", "two's bytes");
    put(b + "one.txt", "the other one");
    // A second name for the same file: the paths differ but the inode is one, so comparing paths
    // is not enough to notice a copy onto itself. Opening such a target for replacement would
    // empty the source too.
    ASSERT_EQ(::link(QFile::encodeName(a + "one.txt"), QFile::encodeName(a + "hard.txt")), 0);
    ASSERT_TRUE(QFile::link(a + "one.txt", a + "soft.txt"));
    QDir().mkpath(a + "sub");
    put(a + "sub/inner", "inside");

    // The steps capture by reference and run only in the loop below, so files made after this
    // table are still in place for them.
    const struct {
        const char *what;
        std::function<void()> step;
        const char *names; // a part the message must hold
    } cases[] = {
        {"copy onto itself", [&] { ops.copyFile(a + "one.txt", a + "one.txt", true); }, "onto itself"},
        {"copy onto its hard link", [&] { ops.copyFile(a + "one.txt", a + "hard.txt", true); },
         "onto itself"},
        {"copy onto a link to it", [&] { ops.copyFile(a + "one.txt", a + "soft.txt", true); }, "onto itself"},
        {"copy through a link onto its target", [&] { ops.copyFile(a + "soft.txt", a + "one.txt", true); },
         "onto itself"},
        {"copy without replacing onto an existing name",
         [&] { ops.copyFile(a + "one.txt", b + "one.txt", false); }, "File exists"},
        {"move onto an existing name", [&] { ops.moveFile(a + "one.txt", b + "one.txt"); }, "File exists"},
        {"move onto itself", [&] { ops.moveFile(a + "one.txt", a + "one.txt"); }, "File exists"},
        {"move of a missing file", [&] { ops.moveFile(a + "none.txt", b + "none.txt"); }, "No such file"},
        {"rename onto an existing name", [&] { ops.renameFile(a + "one.txt", "two.txt"); }, "File exists"},
        {"rename a folder onto a file", [&] { ops.renameFile(a + "sub", "two.txt"); }, "two.txt"},
        {"rename to nothing", [&] { ops.renameFile(a + "one.txt", ""); }, "not a file name"},
        {"rename to a path", [&] { ops.renameFile(a + "one.txt", "../b/x.txt"); }, "not a file name"},
        {"rename to the root", [&] { ops.renameFile(a + "one.txt", "/"); }, "not a file name"},
        {"rename to dot", [&] { ops.renameFile(a + "one.txt", "."); }, "not a file name"},
        {"rename to dot dot", [&] { ops.renameFile(a + "one.txt", ".."); }, "not a file name"},
        {"case-only rename onto a hard link", [&] { ops.renameFile(a + "one.txt", "ONE.txt"); },
         "File exists"},
        {"copy of a folder", [&] { ops.copyFile(a + "sub", b + "sub", false); }, "not a regular file"},
        {"remove of a folder", [&] { ops.removeFile(a + "sub"); }, "is a folder"},
    };
    // On a file system that respects case this is a separate entry for the same inode as one.txt.
    // The rename to ONE.txt must be refused although both names lead to one file: rename(2) on two
    // hard links of a file reports success and does nothing.
    ASSERT_EQ(::link(QFile::encodeName(a + "one.txt"), QFile::encodeName(a + "ONE.txt")), 0);
    // Taken once for all the cases, so a step that does change something also makes the cases
    // after it fail.
    const Tree before = all();
    for (const auto &c : cases) {
        const QString message = errorOf(c.step);
        EXPECT_TRUE(message.contains(QLatin1String(c.names))) << c.what << ": " << message.toStdString();
        // A slash stands for a path in the message; the reason alone, such as "File exists", has
        // none.
        EXPECT_FALSE(message.isEmpty() || !message.contains(u'/')) << c.what << " names no file";
        EXPECT_EQ(all(), before) << c.what;
    }
}

TEST_F(FileOpsTest, CopyReplacesOnlyWhenAskedAndKeepsModeAndTime)
{
    // The different last bytes show up a copy that stops short or repeats a block.
    put(a + "pic.jpg", QByteArray(300000, 'p') + "end");
    put(b + "pic.jpg", "old target");
    ASSERT_EQ(::chmod(QFile::encodeName(a + "pic.jpg"), 0640), 0);
    // The first entry is the access time and the second the modification time. They differ, so a
    // copy that mixed them up would fail below.
    const struct timespec times[2] = {{1000000000, 123456789}, {1200000000, 987654321}};
    // Comes after the bytes are written, because writing would set the modification time anew.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(a + "pic.jpg"), times, 0), 0);

    ops.copyFile(a + "pic.jpg", b + "pic.jpg", true);
    Tree expected = {{"/a", "<folder>"}, {"/b", "<folder>"}};
    expected["/a/pic.jpg"] = QByteArray(300000, 'p') + "end";
    expected["/b/pic.jpg"] = expected["/a/pic.jpg"];
    EXPECT_EQ(all(), expected); // no temporary file left either

    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(b + "pic.jpg"), &st), 0);
    // The mask drops the file type and keeps the permission bits: a regular file's 0100640 becomes
    // 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    // Checked to the last digit: a time carried over in microseconds would end in 654000 and fail.
    EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);

    // Without replacing, into a free name: a new file.
    ops.copyFile(a + "pic.jpg", b + "second.jpg", false);
    expected["/b/second.jpg"] = expected["/a/pic.jpg"];
    EXPECT_EQ(all(), expected);
}

TEST_F(FileOpsTest, LinksAreCopiedByWhatTheyPointToAndMovedAsLinks)
{
    put(a + "real.txt", "the real bytes");
    // The target is an absolute path, so the link still leads to real.txt after it is moved to
    // another folder.
    ASSERT_TRUE(QFile::link(a + "real.txt", a + "link.txt"));

    // A copy reads through the link, so the result is a regular file with the target's bytes.
    ops.copyFile(a + "link.txt", b + "copy.txt", false);
    EXPECT_FALSE(QFileInfo(b + "copy.txt").isSymLink());
    EXPECT_EQ(readFileBytes(b + "copy.txt"), "the real bytes");

    // A move takes the link itself, and real.txt stays where it is.
    ops.moveFile(a + "link.txt", b + "moved.txt");
    EXPECT_TRUE(QFileInfo(b + "moved.txt").isSymLink());
    EXPECT_EQ(QFileInfo(b + "moved.txt").symLinkTarget(), a + "real.txt");

    ops.renameFile(b + "moved.txt", "renamed.txt");
    EXPECT_TRUE(QFileInfo(b + "renamed.txt").isSymLink());
    EXPECT_EQ(readFileBytes(a + "real.txt"), "the real bytes");
    // exists() follows links and would also be false for a link without a target. As real.txt is
    // still there, false here means that the link's name is gone.
    EXPECT_FALSE(QFileInfo::exists(a + "link.txt"));
}

TEST_F(FileOpsTest, RenameOfFilesFoldersAndCase)
{
    put(a + "Photo.JPG", "photo");
    QDir().mkpath(a + "album");
    put(a + "album/inside.txt", "inside");

    // The new name is a bare name, not a path: the entry stays in its folder, and a renamed folder
    // keeps its contents.
    ops.renameFile(a + "album", "holidays");
    ops.renameFile(a + "Photo.JPG", "photo.jpg"); // a case-only rename on a case-sensitive file system
    ops.renameFile(a + "photo.jpg", "photo.jpg"); // unchanged: nothing to do
    const Tree expected = {{"/a", "<folder>"},
                           {"/b", "<folder>"},
                           {"/a/holidays", "<folder>"},
                           {"/a/holidays/inside.txt", "inside"},
                           {"/a/photo.jpg", "photo"}};
    EXPECT_EQ(all(), expected);
}

TEST_F(FileOpsTest, CaseOnlyRenameOnAFileSystemThatIgnoresCase)
{
    // A tmpfs can ignore case only with a kernel built with Unicode tables.
    ScratchVolume volume(tmp.path() + QStringLiteral("/ci"), "casefold");
    if (!volume.mounted())
        GTEST_SKIP() << "no file system that ignores case can be made here: " << volume.reason();
    QDir().mkpath(volume.path() + "folded");
    const int fd = ::open(QFile::encodeName(volume.path() + "folded").constData(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    // The present flags are read first so that setting the new one keeps them. The folder must
    // still be empty at this point, as the kernel refuses to change case folding on a folder with
    // entries.
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags |= FS_CASEFOLD_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0)
        ::close(fd);
    const QString folder = volume.path() + "folded/";
    put(folder + "Photo.JPG", "photo");
    // Looks the file up by the other spelling. This probe decides whether the test can go on,
    // whatever the calls above returned.
    if (!QFileInfo::exists(folder + "photo.jpg"))
        GTEST_SKIP() << "the folder does not ignore case";
    // Here the new name already leads to the file being renamed, so refusing every name that
    // exists would wrongly refuse this step.
    ops.renameFile(folder + "Photo.JPG", "photo.jpg");
    // The listing gives the name as stored. exists() would say yes to either spelling and prove
    // nothing.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"photo.jpg"});
    EXPECT_EQ(readFileBytes(folder + "photo.jpg"), "photo");
}

// The other file system for moves across: a tmpfs of the test's own, else /dev/shm
// when it is not the temporary folder's file system.
struct CrossTest : FileOpsTest {
    // Members of this struct are destroyed before those of the base, so the volume goes before
    // tmp, whose folder holds its mount point.
    std::unique_ptr<ScratchVolume> volume;
    std::unique_ptr<QTemporaryDir> shm;
    // Ends in a slash like a and b; stays empty when no second file system was found, and the
    // tests then skip with the text in why.
    QString other;
    std::string why;

    void SetUp() override
    {
        // This override hides the base's version, which makes the folders a and b, so it has to be
        // called here.
        FileOpsTest::SetUp();
        volume = std::make_unique<ScratchVolume>(tmp.path() + QStringLiteral("/other"));
        if (volume->mounted()) {
            other = volume->path();
            return;
        }
        why = volume->reason();
        struct stat t, s;
        // Different device numbers mean different file systems. On the same one a plain rename
        // would do, and the copying path would go untested.
        if (::stat(QFile::encodeName(tmp.path()), &t) == 0 && ::stat("/dev/shm", &s) == 0 &&
            t.st_dev != s.st_dev) {
            shm = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/glimmer-XXXXXX"));
            if (shm->isValid())
                other = shm->path() + u'/';
        } else {
            why += "; /dev/shm is on the same file system";
        }
    }
};

TEST_F(CrossTest, MoveToAnotherFileSystemCopiesThenRemovesTheSource)
{
    if (other.isEmpty())
        GTEST_SKIP() << why;
    // 1,048,576 bytes and a tail of 4, so a move that loses the end is noticed.
    const QByteArray bytes = QByteArray(1 << 20, 'm') + "tail";
    put(a + "big.bin", bytes);
    ASSERT_EQ(::chmod(QFile::encodeName(a + "big.bin"), 0604), 0);
    const struct timespec times[2] = {{1000, 0}, {1300000000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(a + "big.bin"), times, 0), 0);
    put(a + "there.txt", "source there");
    put(other + "there.txt", "target there");
    // Points to big.bin, which is moved away before the link is, so the link has no target by the
    // time its turn comes.
    ASSERT_TRUE(QFile::link(a + "big.bin", a + "link"));

    // Onto an existing name: nothing moves.
    const Tree before = snapshot(other);
    // Both sides hold a there.txt with different bytes, so a lost source and an overwritten target
    // can be told apart.
    EXPECT_TRUE(errorOf([&] { ops.moveFile(a + "there.txt", other + "there.txt"); }).contains("File exists"));
    EXPECT_EQ(readFileBytes(a + "there.txt"), "source there");
    EXPECT_EQ(snapshot(other), before);

    ops.moveFile(a + "big.bin", other + "big.bin");
    EXPECT_FALSE(QFileInfo::exists(a + "big.bin"));
    EXPECT_EQ(readFileBytes(other + "big.bin"), bytes);
    struct stat st;
    // The file at the new place is a fresh one, so mode and time are right only if the move
    // carried them over.
    ASSERT_EQ(::stat(QFile::encodeName(other + "big.bin"), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1300000000);

    ops.moveFile(a + "link", other + "link");
    EXPECT_TRUE(QFileInfo(other + "link").isSymLink());
    // Asks for the link and not with exists(): its target is gone, so exists() would be false even
    // if the link had been left behind.
    EXPECT_FALSE(QFileInfo(a + "link").isSymLink());
    // Nothing but the moved entries arrived: no temporary file is left.
    EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"big.bin", "link", "there.txt"}));
}

TEST_F(CrossTest, FullDiskAndReadOnlyDestinationLoseNothing)
{
    // The source of 256 KiB is four times the size of this volume, so the copy must run out of
    // space part of the way through.
    ScratchVolume small(tmp.path() + QStringLiteral("/small"), "size=64k");
    if (!small.mounted())
        GTEST_SKIP() << small.reason();
    const QByteArray big(256 * 1024, 'b');
    put(a + "big.bin", big);
    put(small.path() + "big.bin", "the old one");

    // Without replacing, the target is the free name new.bin; with it, the existing big.bin, whose
    // old bytes must survive the failed copy.
    for (bool replace : {false, true}) {
        const QString target = small.path() + (replace ? "big.bin" : "new.bin");
        EXPECT_TRUE(errorOf([&] { ops.copyFile(a + "big.bin", target, replace); }).contains("No space left"));
        // A single entry shows that neither a partial target nor a temporary file was left behind.
        EXPECT_EQ(snapshot(small.path()), (Tree{{"big.bin", "the old one"}}));
    }
    EXPECT_TRUE(
        errorOf([&] { ops.moveFile(a + "big.bin", small.path() + "moved.bin"); }).contains("No space left"));
    // The source may go only after the whole copy has succeeded.
    EXPECT_EQ(readFileBytes(a + "big.bin"), big);
    EXPECT_EQ(snapshot(small.path()), (Tree{{"big.bin", "the old one"}}));

    // Small enough to fit, so that being read-only is the one reason left for the steps below to
    // fail.
    put(a + "small.txt", "fits");
    ASSERT_TRUE(small.makeReadOnly());
    const Tree before = all();
    for (const auto &step : std::initializer_list<std::function<void()>>{
             [&] { ops.copyFile(a + "small.txt", small.path() + "small.txt", false); },
             [&] { ops.copyFile(a + "small.txt", small.path() + "big.bin", true); },
             [&] { ops.moveFile(a + "small.txt", small.path() + "small.txt"); },
             [&] { ops.renameFile(small.path() + "big.bin", "other.bin"); },
             [&] { ops.moveToTrash(small.path() + "big.bin"); }}) {
        // This holds for the trash step as well: a read-only volume is an error to throw, not the
        // NoTrash answer.
        EXPECT_TRUE(errorOf(step).contains("Read-only file system"));
        EXPECT_EQ(all(), before);
    }
}

TEST_F(FileOpsTest, TrashTakesTheEntryAndMakesItsFoldersFirst)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Deletes the whole Trash folder under the data location this process sees. The first move
    // then has to make the folders itself, and gone.txt finds its name free and is not given
    // another.
    QDir(data + "/Trash").removeRecursively();
    put(a + "gone.txt", "into the trash");
    put(a + "real.txt", "stays");
    ASSERT_TRUE(QFile::link(a + "real.txt", a + "link.txt"));

    EXPECT_EQ(ops.moveToTrash(a + "gone.txt"), FileOperations::Trashed::Yes);
    EXPECT_EQ(ops.moveToTrash(a + "link.txt"), FileOperations::Trashed::Yes);
    EXPECT_FALSE(QFileInfo::exists(a + "gone.txt"));
    EXPECT_EQ(readFileBytes(data + "/Trash/files/gone.txt"), "into the trash");
    EXPECT_TRUE(QFileInfo(data + "/Trash/files/link.txt").isSymLink());
    // The info file beside the trashed entry records in its Path line where the entry came from,
    // which a desktop needs to restore it.
    EXPECT_TRUE(readFileBytes(data + "/Trash/info/gone.txt.trashinfo").contains("Path="));
    EXPECT_EQ(readFileBytes(a + "real.txt"), "stays");
    // Trash folders here would mean that their path was built from an empty base.
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/files"))
        << "trash folders made in the current folder";
}

TEST_F(FileOpsTest, AVolumeWithoutTrashSaysSoAndKeepsTheFile)
{
    ScratchVolume volume(tmp.path() + QStringLiteral("/stick"));
    if (!volume.mounted())
        GTEST_SKIP() << volume.reason();
    // The volume's own trash cannot be made: its name is taken by a file.
    put(volume.path() + ".Trash-" + QByteArray::number(::getuid()), "not a folder");
    put(volume.path() + "photo.jpg", "keep me");
    // Having no trash is a returned answer and not an exception, so a caller can go on to remove
    // the file for good, as the next steps do.
    EXPECT_EQ(ops.moveToTrash(volume.path() + "photo.jpg"), FileOperations::Trashed::NoTrash);
    EXPECT_EQ(readFileBytes(volume.path() + "photo.jpg"), "keep me");
    ops.removeFile(volume.path() + "photo.jpg");
    EXPECT_FALSE(QFileInfo::exists(volume.path() + "photo.jpg"));

    // With its trash folder possible the volume keeps its own trash.
    QFile::remove(volume.path() + ".Trash-" + QString::number(::getuid()));
    put(volume.path() + "second.jpg", "second");
    EXPECT_EQ(ops.moveToTrash(volume.path() + "second.jpg"), FileOperations::Trashed::Yes);
    // The entry lands on its own volume, in a folder named after the user's number, so its bytes
    // need not cross to another file system.
    EXPECT_EQ(readFileBytes(volume.path() + ".Trash-" + QString::number(::getuid()) + "/files/second.jpg"),
              "second");
}

TEST(EntryNameTest, OnlyPlainNamesNameAnEntry)
{
    // Three dots, a leading dash and outer spaces are ordinary in a Linux file name; only one or
    // two dots alone are special.
    for (const char *good : {"a", "a.txt", " spaced ", "-dash", "...", ".hidden", "a;b"})
        EXPECT_TRUE(isEntryName(QString::fromUtf8(good))) << good;
    // A zero character ends a C string, so "a", zero, "b" would reach the system as "a" and name a
    // different entry.
    for (const QString &bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("/"),
                               QStringLiteral("a/b"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")})
        EXPECT_FALSE(isEntryName(bad)) << bad.toStdString();
}

} // namespace
