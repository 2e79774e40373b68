// Starting with a picture whose decode and folder listing were begun before the window:
// the window ends up holding what a start without them holds, and a listing that arrives
// late never overwrites what the user switched to meanwhile.
#include "WindowTestBase.h"

#include "picture/JpegCodec.h"
#include "picture/surface/PictureSurface.h"
#include "shell/StartupPrefetch.h"

#include <QCoreApplication>
#include <QListView>
#include <QPromise>
#include <QThread>

namespace {

// The initialisers depend on their order: photo is built from folder, and folder from the base's
// tmp. The path in photo can be changed by a test before it opens a window.
struct StartupWindowTest : WindowTest {
    QString folder = tmp.path() + QStringLiteral("/pics/");
    QString photo = folder + QStringLiteral("photo.jpg");

    StartupWindowTest()
    {
        QDir().mkpath(folder + QStringLiteral("sub"));
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(qRgb(200, 40, 10));
        JpegCodec::save(img, photo, 90);
        for (const char *n : {"b.txt", "A.htm", "c.jpg"})
            touch(folder + QString::fromLatin1(n));
    }

    // Uses the photo path as it is at the time of the call, so it must name the same file the
    // prefetch was made for.
    std::unique_ptr<TForm1> openWith(std::shared_ptr<StartupPrefetch> prefetch)
    {
        return std::make_unique<TForm1>(platform, dialogs, StartOptions{photo, std::move(prefetch)});
    }
};

// Runs the event loop until done() holds or the rounds are used up. Running out is not reported,
// so the caller has to check the condition again. The pauses alone add up to at least 1 s for 500
// rounds and 80 ms for 40.
void waitFor(const std::function<bool()> &done, int rounds = 500)
{
    for (int i = 0; i < rounds && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

} // namespace

TEST_F(StartupWindowTest, APrefetchedStartEndsUpHoldingWhatAPlainStartHolds)
{
    auto plain = open(photo);
    auto early = openWith(std::make_shared<StartupPrefetch>(photo));
    // The early listing reaches the list through the event loop, so the windows are compared only
    // after it has had time to arrive.
    waitFor([&] { return captions(*early) == captions(*plain); });
    for (TForm1 *f : {plain.get(), early.get()}) {
        EXPECT_EQ(f->st.cur_path, folder);
        EXPECT_EQ(f->st.cur_file, QStringLiteral("photo.jpg"));
        EXPECT_EQ(f->st.shown_path, photo);
        EXPECT_EQ(f->st.view_kind, ViewKind::Picture);
        EXPECT_EQ(f->st.hist_count, 0);
        EXPECT_FALSE(f->st.hist_view);
        EXPECT_EQ(f->windowTitle(), folder);
        EXPECT_EQ(f->fileList->selectedRow(), -1);
    }
    EXPECT_EQ(captions(*early), captions(*plain));
    EXPECT_EQ(early->Image_buf->picture().image(), plain->Image_buf->picture().image());
    EXPECT_EQ(early->Image1->size(), plain->Image1->size());
}

TEST_F(StartupWindowTest, ALateListingFillsTheListInOneStepUnlessTheUserMovedOn)
{
    for (bool userMovesOn : {false, true}) {
        // The test keeps the promise, so the listing arrives exactly when it decides and the state
        // before that can be checked.
        QPromise<QList<ListEntry>> listing;
        listing.start();
        auto f = openWith(std::make_shared<StartupPrefetch>(photo, listing.future()));
        // The picture is shown before the folder is listed; the list is empty meanwhile.
        EXPECT_EQ(f->st.view_kind, ViewKind::Picture);
        EXPECT_EQ(f->st.shown_path, photo);
        EXPECT_TRUE(captions(*f).isEmpty());
        EXPECT_FALSE(f->fileList->ListView1->isHidden());
        if (userMovesOn)
            f->fileList->Green1Click(); // pictures only, listed at once
        // Taken after the filter click, so in the second pass it holds the pictures-only list and
        // in the first an empty one.
        const QStringList before = captions(*f);
        listing.addResult(QList<ListEntry>{{QStringLiteral("sub"), 0}, {QStringLiteral("late.jpg"), 2}});
        listing.finish();
        // When the user has moved on, this list must never appear, so the wait below runs through
        // all its rounds; that is why it gets 40 and not 500.
        const QStringList late{QStringLiteral("sub"), QStringLiteral("late.jpg")};
        // Let the late result arrive, whatever it does.
        waitFor([&] { return captions(*f) == late; }, userMovesOn ? 40 : 500);
        if (userMovesOn) {
            EXPECT_EQ(captions(*f), before) << "the filter the user chose stays";
            EXPECT_EQ(captions(*f), (QStringList{QStringLiteral("sub"), QStringLiteral("c.jpg"), QStringLiteral("photo.jpg")}));
        } else {
            EXPECT_EQ(captions(*f), late);
            EXPECT_EQ(f->fileList->selectedRow(), -1);
            EXPECT_EQ(f->fileList->currentRow(), -1);
        }
    }
}

TEST_F(StartupWindowTest, ADamagedPictureDecodedAheadReportsItsErrorAsAlways)
{
    QFile broken(folder + QStringLiteral("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\xFF\xD8\xFF\xE0 not a picture");
    broken.close();
    photo = broken.fileName();
    for (bool ahead : {false, true}) {
        // The answer is scripted before the window is built, since the error comes up while it
        // opens.
        dialogs.expectError(QStringLiteral("JPEG"));
        auto f = ahead ? openWith(std::make_shared<StartupPrefetch>(photo)) : open(photo);
        EXPECT_TRUE(f->Image_buf->picture().isEmpty()) << ahead;
        EXPECT_EQ(f->st.cur_file, QStringLiteral("broken.jpg")) << ahead;
    }
}
