/*
 * Checks that writeFileAtomically either replaces a file completely or leaves the old one
 * untouched, with no extra file left in the folder and a message giving the path and the system's
 * reason. The failures are real ones, brought about by a file size limit on the process, a missing
 * folder and a full tmpfs. Each test works in its own temporary folder and turns the thrown
 * GlimError into a string through failureOf, so success and failure are compared in the same way.
 */
#include <gtest/gtest.h>

#include "core/AtomicWrite.h"
#include "core/GlimError.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {

// The failure's message, or an empty string when the write went through.
QString failureOf(const QString &path, const QByteArray &bytes)
{
    // Only GlimError is turned into a result. Any other exception leaves this function and fails
    // the test that called it.
    try {
        writeFileAtomically(path, bytes);
    } catch (const GlimError &e) {
        return e.message();
    }
    return QString();
}

// Hidden and system entries are listed too, because a temporary file left behind could have a name
// starting with a dot and would otherwise go unseen.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Limits the size of any file this process writes, as the system does for a
// process started under `ulimit -f`; writing past it fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The old limits are read first, since both the new limit and the destructor start from
        // them. Only the soft limit is lowered: the hard one stays, so even a process without
        // privileges may raise the soft limit again.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process. With the signal ignored, the write returns EFBIG
        // instead and the code under test can report it.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler, so there is no moment when the low limit
        // is in force and passing it would end the process.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

} // namespace

// The reasons are the system's own texts for the error numbers. Error number 0 means that no
// reason is known and gets a general sentence instead.
TEST(AtomicWrite, MessageNamesTheFileAndTheSystemsReason)
{
    const struct { int errorNumber; const char *reason; } cases[] = {
        {ENOSPC, "No space left on device"},
        {EDQUOT, "Disk quota exceeded"},
        {EACCES, "Permission denied"},
        {EROFS, "Read-only file system"},
        {EFBIG, "File too large"},
        {0, "the data could not be written"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(writeFailureMessage(QStringLiteral("/home/u/a b.txt"), c.errorNumber),
                  QStringLiteral("Cannot write file /home/u/a b.txt: %1").arg(QLatin1String(c.reason)))
            << c.errorNumber;
    }
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporaryBehind)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("notes.txt"));
    writeFileBytes(path, "old");
    EXPECT_EQ(failureOf(path, "new contents"), QString());
    EXPECT_EQ(readFileBytes(path), QByteArray("new contents"));
    EXPECT_EQ(namesIn(tmp.path()), QStringList{QStringLiteral("notes.txt")});
}

TEST(AtomicWrite, FailedWriteKeepsTheOriginalAndSaysWhy)
{
    // Both a write that fits the device's buffer and one that does not: the small
    // one used to be committed as an empty file without a word.
    const struct { const char *name; qsizetype size; } cases[] = {{"small", 10}, {"large", 200000}};
    // The limit is chosen so that both sizes fail, at different points: with 10 bytes the limit is
    // 0 and not even the first byte fits, while with 200000 bytes the first 4096 fit and the rest
    // do not.
    for (const auto &c : cases) {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("keep.him"));
        writeFileBytes(path, "original");
        // Declared outside the block so that it outlives the limit. The limit holds for the whole
        // process and has to be gone before the next round writes its "original" file.
        QString message;
        {
            FileSizeLimit limit(c.size > 4096 ? 4096 : 0);
            ASSERT_TRUE(limit.active()) << "the file size limit cannot be set";
            message = failureOf(path, QByteArray(c.size, 'x'));
        }
        EXPECT_EQ(message, QStringLiteral("Cannot write file %1: File too large").arg(path)) << c.name;
        EXPECT_EQ(readFileBytes(path), QByteArray("original")) << c.name;
        EXPECT_EQ(namesIn(tmp.path()), QStringList{QStringLiteral("keep.him")}) << c.name;
    }
}

// The folder "gone" is never created, so the message must carry the system's reason for a missing
// path and still name the full path of the file.
TEST(AtomicWrite, MissingFolderIsNamedWithItsReason)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("gone/x.txt"));
    EXPECT_EQ(failureOf(path, "x"), QStringLiteral("Cannot write file %1: No such file or directory").arg(path));
}

TEST(AtomicWrite, FullDiskSaysNoSpaceLeftAndKeepsTheOriginal)
{
    QTemporaryDir tmp;
    const QString mountPoint = tmp.filePath(QStringLiteral("small"));
    QDir().mkpath(mountPoint);
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (" << std::strerror(errno)
                     << "; mounting needs root): the file-size-limit test covers the same path";
    // Declared after the temporary folder and therefore destroyed before it, so the mount is gone
    // when the folder is removed. It also runs when an ASSERT leaves the test early. MNT_DETACH
    // takes the mount out of the tree even if something still uses it.
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(mountPoint)};

    const QString path = mountPoint + QStringLiteral("/settings.json");
    // Written while there is still room, since the test needs old contents that can be compared
    // later.
    writeFileBytes(path, "{\"top\": 1}");
    // Fill what is left, so that both a small and a large write find no room.
    QFile filler(mountPoint + QStringLiteral("/filler"));
    // Unbuffered, so that a full disk shows in the result of write itself and ends the loop, not
    // later in a flush.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) > 0) {
    }
    filler.close();
    for (qsizetype size : {qsizetype(20), qsizetype(300000)}) {
        EXPECT_EQ(failureOf(path, QByteArray(size, 'x')),
                  QStringLiteral("Cannot write file %1: No space left on device").arg(path))
            << size;
        EXPECT_EQ(readFileBytes(path), QByteArray("{\"top\": 1}")) << size;
    }
    // The filler and the old file must be the only names left. Sorting makes the comparison
    // independent of the order in which the folder is listed.
    QStringList names = namesIn(mountPoint);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("filler"), QStringLiteral("settings.json")}));
}
