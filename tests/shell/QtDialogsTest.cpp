// The real dialogs behind the Dialogs interface, driven as a user would: each
// test answers the modal dialog from the event loop it runs.
#include "shell/QtDialogs.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `answer` on the modal dialog once it is up.
void whenModal(std::function<void(QWidget *)> answer)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            answer(w);
        }
    });
    poll->start();
}

} // namespace

TEST(QtDialogsTest, FindDialogGivesTheTextAndOptions)
{
    QtDialogs dialogs(nullptr);
    whenModal([](QWidget *w) {
        auto *what = w->findChild<QLineEdit *>(QStringLiteral("findWhat"));
        ASSERT_NE(what, nullptr);
        EXPECT_EQ(what->text(), QStringLiteral("old"));
        what->setText(QStringLiteral("needle"));
        for (QCheckBox *box : w->findChildren<QCheckBox *>())
            if (box->text().contains(QLatin1String("case")))
                box->setChecked(true);
        static_cast<QDialog *>(w)->accept();
    });
    const auto found = dialogs.find({QStringLiteral("old"), false, false, true});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text, QStringLiteral("needle"));
    EXPECT_TRUE(found->matchCase);
    EXPECT_FALSE(found->wholeWord);
    EXPECT_TRUE(found->down);

    whenModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    EXPECT_FALSE(dialogs.find({}));
}

TEST(QtDialogsTest, SaveDialogPreviewsThePictureAndReportsTheFilterChosen)
{
    QTemporaryDir tmp;
    const QString picture = tmp.filePath(QStringLiteral("shot.png"));
    QImage(640, 480, QImage::Format_RGB32).save(picture);

    QtDialogs dialogs(nullptr);
    bool previewed = false;
    whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        auto *preview = dialog->findChild<QLabel *>(QStringLiteral("picturePreview"));
        ASSERT_NE(preview, nullptr);
        dialog->selectNameFilter(QStringLiteral("JPEG (*.jpg)"));
        emit dialog->currentChanged(picture);
        // Scaled into the preview, keeping the side ratio.
        previewed = preview->pixmap().size() == QSize(200, 150);
        dialog->selectFile(tmp.filePath(QStringLiteral("out.jpg")));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Save picture");
    request.folder = tmp.path();
    request.filters = {QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("JPEG (*.jpg)")};
    request.picturePreview = true;
    const auto chosen = dialogs.saveFile(request);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(chosen->path, tmp.filePath(QStringLiteral("out.jpg")));
    EXPECT_EQ(chosen->filterIndex, 1);
}

TEST(QtDialogsTest, FolderDialogShowsTheSelectedFolderAndEndsItWithASlash)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + QStringLiteral("/dest"));
    QtDialogs dialogs(nullptr);
    QString status;
    whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select destination folder"));
        auto *line = w->findChild<QLabel *>(QStringLiteral("folderStatus"));
        ASSERT_NE(line, nullptr);
        // Click the folder in the list as a user would, once the list has been filled.
        auto *view = w->findChild<QListView *>(QStringLiteral("listView"));
        ASSERT_NE(view, nullptr);
        QModelIndex dest;
        const bool listed = QTest::qWaitFor([&] {
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < view->model()->rowCount(root); ++r)
                if (view->model()->index(r, 0, root).data().toString() == QStringLiteral("dest"))
                    dest = view->model()->index(r, 0, root);
            return dest.isValid();
        }, 3000);
        ASSERT_TRUE(listed);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(dest).center());
        status = line->text();
        static_cast<QDialog *>(dialog)->accept();
    });
    const auto chosen = dialogs.chooseFolder(QStringLiteral("Select destination folder"), tmp.path());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, tmp.path() + QStringLiteral("/dest/"));
    EXPECT_EQ(status, tmp.path() + QStringLiteral("/dest"));
}
