// What an installed program meets: a folder on the command line, the first folder of a first
// start, the default logo in the data folder, and files dropped from a file manager.
#include "shell/WindowTestBase.h"

#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QListView>
#include <QMimeData>
#include <QTextEdit>
#include <QUrl>

namespace
{

struct StartTest : WindowTest {
    QString folder = tmp.path() + QStringLiteral("/pics/");

    StartTest()
    {
        QDir().mkpath(folder + QStringLiteral("sub"));
        touch(folder + QStringLiteral("notes.txt"));
        QImage red(8, 6, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(folder + QStringLiteral("red.bmp"));
    }

    // Sends a drag of `urls` onto `target` as a file manager would, then the drop.
    static bool drop(QWidget *target, const QList<QUrl> &urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(target->width() / 2, target->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }
};

TEST_F(StartTest, FolderArgumentListsThatFolderAndShowsNothing)
{
    for (const QString &argument : {folder, folder.chopped(1), folder + QStringLiteral("sub/..")}) {
        auto f = open(argument);
        EXPECT_EQ(f->st.cur_path, folder) << argument.toStdString();
        EXPECT_EQ(captions(*f), (QStringList{QStringLiteral("sub"), QStringLiteral("notes.txt"), QStringLiteral("red.bmp")}));
        EXPECT_EQ(f->st.view_kind, ViewKind::StartPanel);
        EXPECT_TRUE(f->st.cur_file.isEmpty());
        EXPECT_TRUE(f->Image1->isHidden());
        EXPECT_FALSE(f->Panel2->isHidden());
        EXPECT_EQ(f->windowTitle(), folder);
    }
    // No "Cannot open file" was asked for: the scripted dialogs fail the test on any dialog.
}

TEST_F(StartTest, FirstStartListsThePlatformsFirstFolderAndALaterOneTheStoredFolder)
{
    platform.first = folder;
    {
        auto f = open();
        EXPECT_EQ(f->st.cur_path, folder);
        EXPECT_EQ(captions(*f).size(), 3);
        f->close();
    }
    EXPECT_EQ(stored().value(QStringLiteral("path")).toString(), folder);
    const QString other = tmp.path() + QStringLiteral("/other/");
    QDir().mkpath(other);
    store(QStringLiteral(R"({"path": "%1"})").arg(other).toUtf8());
    auto g = open();
    EXPECT_EQ(g->st.cur_path, other);
}

TEST_F(StartTest, DefaultLogoIsFoundInTheDataFolderWhenNotBesideTheProgram)
{
    const QString data = tmp.path() + QStringLiteral("/share/glimmerdeck/");
    QDir().mkpath(data);
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(data + QStringLiteral("glim.jpg"), "JPEG"));
    platform.data = {programDir, data};
    platform.first = folder;
    auto f = open();
    EXPECT_EQ(f->st.logo_file, data + QStringLiteral("glim.jpg"));
    EXPECT_FALSE(f->Image1->isHidden());
    EXPECT_EQ(f->Image1->picture().size(), QSize(20, 10));
    // The first listing is still the first folder, not the data folder.
    EXPECT_EQ(f->st.cur_path, folder);
}

TEST_F(StartTest, DroppedFileIsShownAsIfClickedInItsFolder)
{
    auto f = open();
    ASSERT_NE(f->st.cur_path, folder);
    // Dropped on the text surface, which would otherwise take the address as text.
    ASSERT_TRUE(drop(f->RichEdit1->viewport(), {QUrl::fromLocalFile(folder + QStringLiteral("red.bmp")),
                                                QUrl::fromLocalFile(folder + QStringLiteral("notes.txt"))}));
    EXPECT_EQ(f->st.cur_path, folder);
    EXPECT_EQ(f->st.cur_file, QStringLiteral("red.bmp"));
    EXPECT_EQ(f->st.view_kind, ViewKind::Picture);
    EXPECT_FALSE(f->Image1->isHidden());
    EXPECT_EQ(f->fileList->selectedRow(), captions(*f).indexOf(QStringLiteral("red.bmp")));
    EXPECT_EQ(f->st.hist_count, 1);
    EXPECT_EQ(f->st.hist_list.value(0), folder + QStringLiteral("red.bmp"));

    // The second file of a drop on the window itself: shown as text.
    ASSERT_TRUE(drop(f.get(), {QUrl::fromLocalFile(folder + QStringLiteral("notes.txt"))}));
    EXPECT_EQ(f->st.view_kind, ViewKind::Text);
    EXPECT_EQ(f->RichEdit1->toPlainText(), QStringLiteral("x"));

    // A dropped folder is listed.
    ASSERT_TRUE(drop(f.get(), {QUrl::fromLocalFile(folder + QStringLiteral("sub"))}));
    EXPECT_EQ(f->st.cur_path, folder + QStringLiteral("sub/"));

    // Text that is not a file is left to the surface.
    QMimeData text;
    text.setText(QStringLiteral("words"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(f.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

} // namespace
