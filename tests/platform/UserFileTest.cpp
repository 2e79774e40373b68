// The one opener of users' files, and every reader that goes through it: only regular files
// are read, a FIFO never stalls a reader, and names that are not UTF-8 open by their bytes.

#include "browser/FileListModel.h"
#include "core/FileName.h"
#include "core/GlimError.h"
#include "maps/HimFile.h"
#include "picture/JpegCodec.h"
#include "picture/LoadPicture.h"
#include "picture/NViewLib.h"
#include "picture/metafile/Metafile.h"
#include "platform/DesktopEntry.h"
#include "platform/fs/FolderReader.h"
#include "platform/fs/HiddenFiles.h"
#include "platform/fs/UserFile.h"
#include "platform/icons/AssociatedIcon.h"
#include "support/FakeIcons.h"
#include "views/text/TextFile.h"

#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{

QByteArray pathBytes(const QString &folder, const QByteArray &name)
{
    return FileName::toBytes(folder) + '/' + name;
}

void writeRaw(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

// Opens every FIFO for writing after a while, so that a reader stuck in open() (the fault)
// is set free and the test fails on its result instead of hanging.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(QList<QByteArray> fifos) : m_fifos(std::move(fifos))
    {
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (m_done.wait_for(lock, std::chrono::seconds(3), [this] { return m_stop; }))
                return;
            for (const QByteArray &f : m_fifos) {
                const int fd = ::open(f.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
            m_fired = true;
        });
    }
    ~FifoWatchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    bool fired() const { return m_fired; }

private:
    QList<QByteArray> m_fifos;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_stop = false;
    bool m_fired = false;
};

// QTemporaryDir removes by Qt's names, which cannot reach names that are not UTF-8.
struct RemoveRaw {
    QString folder;
    QList<QByteArray> names;
    ~RemoveRaw()
    {
        for (const QByteArray &n : names)
            ::unlink(pathBytes(folder, n).constData());
    }
};

QString errorOf(const std::function<void()> &read)
{
    try {
        read();
    } catch (const GlimError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(UserFile, OpensRegularFilesOnlyAndSaysWhyNot)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    writeRaw(pathBytes(folder, "plain.txt"), "hello");
    ASSERT_EQ(::mkfifo(pathBytes(folder, "pipe.txt").constData(), 0644), 0);
    ASSERT_EQ(::mkdir(pathBytes(folder, "folder.txt").constData(), 0755), 0);
    ASSERT_EQ(::symlink("/dev/zero", pathBytes(folder, "zero.txt").constData()), 0);
    ASSERT_EQ(::symlink("plain.txt", pathBytes(folder, "link.txt").constData()), 0);

    const struct {
        const char *name;
        bool open, notRegular;
    } cases[] = {
        {"plain.txt", true, false}, {"link.txt", true, false},    {"pipe.txt", false, true},
        {"folder.txt", false, true}, {"zero.txt", false, true},   {"missing.txt", false, false},
    };
    const FifoWatchdog watchdog({pathBytes(folder, "pipe.txt")});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + u'/' + QLatin1String(c.name);
        UserFile f(path);
        EXPECT_EQ(f.isOpen(), c.open);
        EXPECT_EQ(f.notRegular(), c.notRegular);
        const QString error = errorOf([&] { f.requireOpen(QStringLiteral("cannot open")); });
        if (c.open) {
            EXPECT_TRUE(error.isEmpty());
            QByteArray bytes;
            ASSERT_TRUE(f.readAll(bytes, 100));
            EXPECT_EQ(bytes, "hello");
        } else if (c.notRegular) {
            EXPECT_EQ(error, path + QStringLiteral(" is not a regular file"));
        } else {
            EXPECT_EQ(error, QStringLiteral("cannot open"));
            EXPECT_EQ(f.errorString(), QStringLiteral("No such file or directory"));
        }
    }
    EXPECT_FALSE(watchdog.fired());

    // The limit: at most one byte past it is read, so a caller sees the file is too long.
    UserFile f(folder + QStringLiteral("/plain.txt"));
    QByteArray bytes;
    ASSERT_TRUE(f.readAll(bytes, 3));
    EXPECT_EQ(bytes, "hell");
}

// Every reader of users' files, handed a FIFO named like its files: none waits for a writer,
// and those that report errors say "... is not a regular file".
TEST(UserFile, NoReaderStallsOnAFifo)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const FakeIcons icons;
    const char *names[] = {"x.jpg", "x.bmp", "x.ico", "x.wmf", "x.gif", "x.txt", "x.rtf", "x.him", "x.desktop", ".hidden"};
    QList<QByteArray> fifos;
    for (const char *n : names) {
        fifos.append(pathBytes(dir.path(), n));
        ASSERT_EQ(::mkfifo(fifos.last().constData(), 0644), 0) << n;
    }
    const FifoWatchdog watchdog(fifos);
    auto at = [&](const char *n) { return folder + QLatin1String(n); };
    auto notRegular = [&](const char *n) { return at(n) + QStringLiteral(" is not a regular file"); };

    const struct {
        const char *name;
        std::function<void()> read;
    } throwing[] = {
        {"x.jpg", [&] { LoadPicture(at("x.jpg"), PictureRoute::View, icons); }},
        {"x.jpg", [&] { LoadPicture(at("x.jpg"), PictureRoute::MapIcon, icons); }},
        {"x.bmp", [&] { LoadPicture(at("x.bmp"), PictureRoute::View, icons); }},
        {"x.ico", [&] { LoadPicture(at("x.ico"), PictureRoute::View, icons); }},
        {"x.wmf", [&] { LoadPicture(at("x.wmf"), PictureRoute::View, icons); }},
        {"x.wmf", [&] { Metafile::fromFile(at("x.wmf")); }},
        {"x.gif", [&] { LoadPicture(at("x.gif"), PictureRoute::Wallpaper, icons); }},
        {"x.txt", [&] { TextFile::readBytes(at("x.txt")); }},
        {"x.rtf", [&] { QTextDocument d; TextFile::load(at("x.rtf"), d, 1252); }},
    };
    for (const auto &c : throwing) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.read), notRegular(c.name));
    }
    // The stand-in decoder shows nothing and says nothing; a map or a list that is a FIFO is no map.
    EXPECT_TRUE(NViewLibLoad(at("x.gif")).isNull());
    EXPECT_FALSE(HimFile::load(at("x.him"), 1252).has_value());
    EXPECT_FALSE(DesktopEntry::fromFile(at("x.desktop")).valid);
    EXPECT_TRUE(HiddenFiles::listed(dir.path()).isEmpty());
    EXPECT_FALSE(AssociatedIcon::forFile(at("x.desktop")).isNull()); // the generic icon
    EXPECT_FALSE(watchdog.fired()) << "a reader waited in open() for a writer";
}

// A name that is not UTF-8 (here Latin-1 "café"): listed with its bytes kept, shown with a
// replacement character, and every reader opens the very file.
TEST(UserFile, NamesThatAreNotUtf8OpenByTheirBytes)
{
    QTemporaryDir dir;
    const RemoveRaw cleanup{dir.path(), {"caf\xE9.jpg", "caf\xE9.txt", "caf\xE9.him"}};
    const QByteArray jpeg = JpegCodec::encode(QImage(QSize(12, 8), QImage::Format_RGB32), 90);
    writeRaw(pathBytes(dir.path(), "caf\xE9.jpg"), jpeg);
    writeRaw(pathBytes(dir.path(), "caf\xE9.txt"), "bytes on disk");
    writeRaw(pathBytes(dir.path(), "caf\xE9.him"), "1\r\n");
    writeRaw(pathBytes(dir.path(), ".hidden"), "caf\xE9.him\n");

    QList<FolderEntry> entries;
    ASSERT_TRUE(FolderReader::read(dir.path(), entries));
    QString picture, text;
    for (const FolderEntry &e : entries) {
        if (e.name.endsWith(QLatin1String(".jpg")))
            picture = e.name;
        if (e.name.endsWith(QLatin1String(".txt")))
            text = e.name;
    }
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_EQ(FileName::toBytes(picture), QByteArray("caf\xE9.jpg"));
    EXPECT_EQ(FileName::shown(picture), QStringLiteral(u"caf\uFFFD.jpg"));

    const QString folder = dir.path() + u'/';
    const FakeIcons icons;
    const std::optional<Picture> shown = LoadPicture(folder + picture, PictureRoute::View, icons);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), QSize(12, 8));
    EXPECT_EQ(NViewLibLoad(folder + picture).size(), QSize(12, 8));
    EXPECT_EQ(TextFile::readBytes(folder + text), QByteArray("bytes on disk"));
    const QString him = folder + FileName::fromBytes(QByteArray("caf\xE9.him"));
    EXPECT_TRUE(HimFile::exists(him));
    EXPECT_TRUE(HimFile::load(him, 1252).has_value());
    EXPECT_TRUE(HiddenFiles::isHidden(dir.path(), FileName::fromBytes(QByteArray("caf\xE9.him"))));

    // A message names the file as the user sees it.
    EXPECT_EQ(errorOf([&] { TextFile::readBytes(folder + FileName::fromBytes(QByteArray("gone\xE9.txt"))); }),
              QStringLiteral(u"Cannot open file %1gone\uFFFD.txt").arg(folder));

    // The list shows the replacement character, and keeps the name to open by.
    FileListModel model;
    model.setEntries({ListEntry{picture, 2}});
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral(u"caf\uFFFD.jpg"));
    EXPECT_EQ(model.entry(0).caption, picture);
}
