/*
 * Checks the work begun for a picture named on the command line before the window asks for it:
 * which argument lists name a file to start on, what the early decode and folder listing hand
 * over, and how a decode is split and placed on processors. Most tests build a StartupPrefetch for
 * a path in a temporary folder and take its results back. A result goes out once and for the
 * matching request; otherwise the caller gets an empty optional or an invalid future and has to do
 * the work itself. Reference values come from the ordinary decoder and listing run on the same
 * files.
 */
#include "app/StartupDecode.h"
#include "browser/FileKinds.h"
#include "browser/FolderListing.h"
#include "core/GlimError.h"
#include "picture/JpegCodec.h"
#include "picture/JpegParts.h"
#include "platform/StartupPlacement.h"
#include "platform/fs/LinuxFolders.h"
#include "shell/StartupPrefetch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <thread>

#include <sched.h>

namespace {

// ASSERT_TRUE leaves this helper only, so after a failed open the test is marked failed but its
// body goes on. The file is closed on return, before the caller uses the path.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Two flat halves: columns 0 to 19 stay red and columns 20 to 39 become blue.
QImage quarters()
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            img.setPixel(x, y, qRgb(0, 0, 255));
    return img;
}

} // namespace

TEST(StartupDecodeFile, OnlyARegularFileStartsADecode)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/photo.jpg");
    write(file, "x");
    QDir().mkpath(dir.path() + QStringLiteral("/folder"));
    // The table below keeps raw pointers into these byte arrays, so they have to be named
    // variables that outlive it.
    const QByteArray fileArg = file.toLocal8Bit();
    const QByteArray folderArg = (dir.path() + QStringLiteral("/folder")).toLocal8Bit();
    const QByteArray missingArg = (dir.path() + QStringLiteral("/ghost.jpg")).toLocal8Bit();
    // An option other than "--" yields no file even when an existing one follows it, a folder or a
    // missing path yields none, and a second name after the file is ignored.
    const struct {
        std::vector<const char *> argv;
        QString expected;
    } rows[] = {
        {{"glimmerdeck"}, QString()},
        {{"glimmerdeck", ""}, QString()},
        {{"glimmerdeck", "--help"}, QString()},
        {{"glimmerdeck", "-platform", "offscreen"}, QString()},
        {{"glimmerdeck", "--", fileArg.constData()}, file},
        {{"glimmerdeck", "--export-html", fileArg.constData()}, QString()},
        {{"glimmerdeck", "--bogus", fileArg.constData()}, QString()},
        {{"glimmerdeck", folderArg.constData()}, QString()},
        {{"glimmerdeck", missingArg.constData()}, QString()},
        {{"glimmerdeck", fileArg.constData()}, file},
        {{"glimmerdeck", fileArg.constData(), "second"}, file},
    };
    for (const auto &r : rows)
        EXPECT_EQ(startupDecodeFile(int(r.argv.size()), r.argv.data()), r.expected) << r.argv.size();

    // A relative name is taken from the folder the program starts in, as the window does.
    const QString was = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const char *relative[] = {"glimmerdeck", "photo.jpg"};
    EXPECT_EQ(startupDecodeFile(2, relative), file);
    // The current folder belongs to the whole process, so it is put back before the temporary
    // folder is removed.
    QDir::setCurrent(was);
}

TEST(StartupPrefetch, GivesTheDecodedPictureOnceAndOnlyForItsFile)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/photo.jpg");
    JpegCodec::save(quarters(), file, 95);
    StartupPrefetch prefetch(file);
    EXPECT_TRUE(prefetch.decodesPicture());
    EXPECT_EQ(prefetch.folder(), dir.path() + u'/');
    // The refused request must not use up the result: the next call still gets the picture.
    EXPECT_FALSE(prefetch.takePicture(dir.path() + QStringLiteral("/other.jpg")).has_value());
    const std::optional<Picture> picture = prefetch.takePicture(file);
    ASSERT_TRUE(picture.has_value());
    // JPEG loses detail, so the reference is the normal decode of the same file and not quarters()
    // itself.
    const QImage expected = JpegCodec::decodeFile(file);
    EXPECT_EQ(picture->image(), expected); // the same pixels the view route gives
    EXPECT_EQ(picture->kind(), Picture::Kind::Bitmap);
    EXPECT_FALSE(prefetch.takePicture(file).has_value()); // a second showing decodes again
}

TEST(StartupPrefetch, TheDecodersErrorReachesTheWindowThread)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/broken.jpg");
    write(file, QByteArray("\xFF\xD8\xFF\xE0 not a picture"));
    // Built outside the try block: the constructor must not throw, and the error has to wait until
    // the picture is taken.
    StartupPrefetch prefetch(file);
    try {
        (void)prefetch.takePicture(file);
        FAIL() << "a damaged picture must raise the decoder's error";
    } catch (const GlimError &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST(StartupPrefetch, PicturesOfQtsReadersAreNotDecodedAhead)
{
    QTemporaryDir dir;
    for (const char *name : {"/a.gif", "/a.ico", "/a.wmf", "/a.txt"}) {
        const QString file = dir.path() + QString::fromLatin1(name);
        write(file, "x");
        StartupPrefetch prefetch(file);
        // The content is no picture either, yet takePicture gives an empty optional instead of
        // raising an error.
        EXPECT_FALSE(prefetch.decodesPicture()) << name;
        EXPECT_FALSE(prefetch.takePicture(file).has_value()) << name;
    }
}

TEST(StartupPrefetch, ListsTheFolderAsTheFileListWouldOnceForAllKinds)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/Sub"));
    for (const char *name : {"/b.txt", "/A.jpg", "/c.htm", "/.dot", "/photo.jpg"})
        write(dir.path() + QString::fromLatin1(name), "x");
    const QString folder = dir.path() + u'/';
    StartupPrefetch prefetch(folder + QStringLiteral("photo.jpg"));
    EXPECT_FALSE(prefetch.takeListing(folder, KindPicture).isValid()); // another filter lists itself
    EXPECT_FALSE(prefetch.takeListing(dir.path() + QStringLiteral("/Sub/"), ShowAllKinds).isValid());
    QFuture<QList<ListEntry>> listing = prefetch.takeListing(folder, ShowAllKinds);
    ASSERT_TRUE(listing.isValid());
    // takeResult waits for the listing to finish, then moves it out of the future.
    const QList<ListEntry> got = listing.takeResult();
    const LinuxFolders folders;
    const QList<ListEntry> expected = FolderListing(folders).list(folder, ShowAllKinds);
    // Fatal on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].caption, expected[i].caption);
        EXPECT_EQ(got[i].kind, expected[i].kind);
    }
    EXPECT_FALSE(prefetch.takeListing(folder, ShowAllKinds).isValid());
}

TEST(StartupPrefetch, NoFileStartsNothing)
{
    // Braces are needed here: with round ones this line would declare a function.
    StartupPrefetch prefetch{QString()};
    EXPECT_FALSE(prefetch.decodesPicture());
    // Asking with the same empty path must not count as a match.
    EXPECT_FALSE(prefetch.takePicture(QString()).has_value());
    EXPECT_FALSE(prefetch.takeListing(QString(), ShowAllKinds).isValid());
}

// A small picture is decoded in one part off the GUI thread's processor while the window is
// built; a big one, or any without the placement, in the decoder's usual parts where it is.
TEST(StartupPrefetch, DecodesASmallPictureInOnePartOffTheGuiProcessor)
{
    cpu_set_t all;
    CPU_ZERO(&all);
    sched_getaffinity(0, sizeof all, &all);
    // Keeping a decode off one processor leaves none when only one is allowed.
    if (CPU_COUNT(&all) < 2)
        GTEST_SKIP() << "this process may use one processor only";
    const qint64 small = StartupPrefetch::smallPicturePixels, big = small + 1;
    const struct {
        bool placed;
        qint64 pixels;
        int parts;
        bool keptOff;
    } cases[] = {
        {true, small, 1, true},
        {true, big, JpegCodec::ChooseParts, false},
        {false, small, JpegCodec::ChooseParts, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.placed ? "placed " : "not placed ") << c.pixels);
        if (c.placed)
            StartupPlacement::begin();
        int parts = -1;
        cpu_set_t during;
        // The affinity read here is that of the calling thread, so each case gets a new thread and
        // the test's own mask is not narrowed. With 8 allowed processors a kept-off decode sees 7,
        // the others 8. The join makes both results ready to read.
        std::thread([&] {
            parts = StartupPrefetch::decodeParts(c.pixels);
            CPU_ZERO(&during);
            sched_getaffinity(0, sizeof during, &during);
        }).join();
        StartupPlacement::end();
        EXPECT_EQ(parts, c.parts);
        EXPECT_EQ(CPU_COUNT(&during), c.keptOff ? CPU_COUNT(&all) - 1 : CPU_COUNT(&all));
    }
}
