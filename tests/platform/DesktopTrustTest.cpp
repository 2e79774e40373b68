#include "platform/DesktopTrust.h"
#include "platform/LinuxPlatform.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

TEST(DesktopTrust, ModesOwnersAndFolders)
{
    const unsigned me = 1000;
    const QStringList apps{QStringLiteral("/home/u/.local/share/applications/"),
                           QStringLiteral("/usr/share/applications/")};
    const struct {
        const char *path;
        unsigned mode, owner;
        bool regular;
        EntryTrust trust;
    } cases[] = {
        // Outside the applications folders: the user's own and executable only.
        {"/home/u/Downloads/readme.desktop", 0644, me, true, EntryTrust::NotExecutable},
        {"/home/u/Downloads/readme.desktop", 0755, me, true, EntryTrust::Trusted},
        {"/home/u/Desktop/app.desktop", 0700, me, true, EntryTrust::Trusted},
        {"/home/u/Desktop/app.desktop", 0655, me, true, EntryTrust::NotExecutable}, // others may, the user may not
        {"/home/u/Desktop/app.desktop", 0775, me, true, EntryTrust::Trusted},
        {"/home/u/Desktop/app.desktop", 0755, 0, true, EntryTrust::NotYours},
        {"/home/u/Desktop/app.desktop", 0755, 1001, true, EntryTrust::NotYours},
        {"/home/u/Desktop/app.desktop", 0757, me, true, EntryTrust::WritableByAll},
        // Installed programs: whoever owns them, executable or not.
        {"/usr/share/applications/editor.desktop", 0644, 0, true, EntryTrust::Trusted},
        {"/usr/share/applications/kde4/editor.desktop", 0644, 0, true, EntryTrust::Trusted},
        {"/home/u/.local/share/applications/mine.desktop", 0600, me, true, EntryTrust::Trusted},
        {"/usr/share/applications/editor.desktop", 0666, 0, true, EntryTrust::WritableByAll},
        // A folder whose name only begins like an applications folder is not one.
        {"/usr/share/applications-extra/editor.desktop", 0644, 0, true, EntryTrust::NotYours},
        {"/usr/share/applicationsx.desktop", 0755, 0, true, EntryTrust::NotYours},
        // Not a regular file, or no known place.
        {"/home/u/Downloads/pipe.desktop", 0755, me, false, EntryTrust::Unreadable},
        {"/usr/share/applications/pipe.desktop", 0644, 0, false, EntryTrust::Unreadable},
        {"", 0755, me, true, EntryTrust::Unreadable},
    };
    for (const auto &c : cases) {
        const EntryFacts facts{c.regular, c.mode, c.owner, QString::fromLatin1(c.path)};
        EXPECT_EQ(judgeDesktopEntry(facts, me, apps), c.trust) << c.path << " mode " << std::oct << c.mode << " owner "
                                                              << std::dec << c.owner;
    }
    EXPECT_TRUE(notStartedReason(EntryTrust::Trusted).isEmpty());
}

namespace {

void writeMode(const QString &path, unsigned mode)
{
    writeFileBytes(path, "[Desktop Entry]\nExec=true\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

} // namespace

// The real platform judges the file on disk: its mode, its owner, and where it really lies.
TEST(DesktopTrust, ThePlatformJudgesTheFileOnDisk)
{
    QTemporaryDir tmp;
    const QString dl = tmp.path() + QStringLiteral("/dl/");
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + u'/';
    ASSERT_TRUE(apps.startsWith(QDir::homePath())) << "the test main isolates the data folder";
    ASSERT_TRUE(QDir().mkpath(dl) && QDir().mkpath(apps));
    writeMode(dl + QStringLiteral("readme.desktop"), 0644);
    writeMode(dl + QStringLiteral("mine.desktop"), 0755);
    writeMode(dl + QStringLiteral("open.desktop"), 0777);
    writeMode(apps + QStringLiteral("app.desktop"), 0644);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dl + QStringLiteral("pipe.desktop")).constData(), 0755), 0);
    // A link is judged by what it leads to: into the applications folder it is trusted; a
    // link placed there that leads to a downloaded file is not.
    ASSERT_TRUE(QFile::link(apps + QStringLiteral("app.desktop"), dl + QStringLiteral("to-app.desktop")));
    ASSERT_TRUE(QFile::link(dl + QStringLiteral("readme.desktop"), apps + QStringLiteral("to-readme.desktop")));

    const struct {
        QString path;
        EntryTrust trust;
    } cases[] = {
        {dl + QStringLiteral("readme.desktop"), EntryTrust::NotExecutable},
        {dl + QStringLiteral("mine.desktop"), EntryTrust::Trusted},
        {dl + QStringLiteral("open.desktop"), EntryTrust::WritableByAll},
        {dl + QStringLiteral("pipe.desktop"), EntryTrust::Unreadable},
        {dl + QStringLiteral("missing.desktop"), EntryTrust::Unreadable},
        {apps + QStringLiteral("app.desktop"), EntryTrust::Trusted},
        {dl + QStringLiteral("to-app.desktop"), EntryTrust::Trusted},
        {apps + QStringLiteral("to-readme.desktop"), EntryTrust::NotExecutable},
    };
    LinuxPlatform platform;
    for (const auto &c : cases)
        EXPECT_EQ(platform.desktopEntryTrust(c.path), c.trust) << c.path.toStdString();

    if (::geteuid() == 0) {
        // Someone else's executable entry (only root can give a file away).
        const QString theirs = dl + QStringLiteral("theirs.desktop");
        writeMode(theirs, 0755);
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 12345, 12345), 0);
        EXPECT_EQ(platform.desktopEntryTrust(theirs), EntryTrust::NotYours);
    }
}
