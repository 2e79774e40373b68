// The first minutes in the window: where texts open, where the keys go, what
// Cancel leaves, and what the list, its filter and the dark scheme show.
#include "WindowTestBase.h"

#include "browser/FileKinds.h"
#include "browser/FileListDelegate.h"
#include "browser/FileListModel.h"
#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <ostream>

namespace {

// The constructor puts the files on disk before any window exists, and each test then makes its
// own window with open(). That leaves a test free to add a file first, or to pass one as if from
// the command line.
struct FirstMinutesTest : WindowTest {
    QString folder = tmp.path() + QStringLiteral("/files/");
    std::unique_ptr<TForm1> f;

    FirstMinutesTest()
    {
        QDir().mkpath(folder + QStringLiteral("sub"));
        QByteArray longText;
        // 400 lines cannot fit a window 600 pixels high, as that would leave 1.5 pixels a line, so
        // both long texts have to scroll.
        for (int i = 0; i < 400; ++i)
            longText += "line " + QByteArray::number(i) + "\n";
        writeFileBytes(folder + QStringLiteral("a.txt"), longText);
        writeFileBytes(folder + QStringLiteral("b.txt"), "bee\n");
        // replace() changes longText itself, so a.txt has to be written before this line or it
        // would hold the RTF line breaks.
        writeFileBytes(folder + QStringLiteral("c.rtf"), "{\\rtf1\\ansi " + longText.replace("\n", "\\par ") + "}");
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        img.save(folder + QStringLiteral("d.bmp"), "BMP");
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0})");
    }

    // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper:
    // the calling test carries on. Tests that send keys or ask for the focus widget call this
    // first, since keyboard focus belongs to the active window.
    void showWindow()
    {
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }

    // Points the window at the test folder by writing its state directly and then relists. f must
    // already hold a window.
    void list()
    {
        f->st.cur_path = folder;
        f->FillFileList();
    }

    // Searches the model anew on each call, because a relisting can move every row. Tests can so
    // name entries by caption and need not know the sort order; -1 means that the caption is not
    // listed.
    int rowOf(const QString &caption) const
    {
        const QList<ListEntry> &entries = f->fileList->fileListModel->entries();
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).caption == caption)
                return i;
        return -1;
    }

    // Asks the view's selection model and not the controller, so that a test can compare this
    // answer with the controller's currentRow().
    int selectedRow() const
    {
        const QModelIndexList rows = f->fileList->ListView1->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    // A real click on an entry: press, release, and the click handler after them.
    void clickEntry(const QString &caption)
    {
        // visualRect() answers in viewport coordinates, so the click goes to the viewport and not
        // to the view around it. The events processed afterwards let anything the click has queued
        // run before the test looks at the result.
        QListView *view = f->fileList->ListView1;
        const QRect r = view->visualRect(f->fileList->fileListModel->index(rowOf(caption)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }
};

TEST_F(FirstMinutesTest, TextsOpenAtTheTopWithTheCursorAtTheStart)
{
    f = open();
    showWindow();
    f->st.cur_path = folder;
    // a.txt comes a second time so that a plain text is also checked when it replaces a formatted
    // one. The scroll range is asserted first, since a text that fitted the surface would report
    // position 0 whatever the window did.
    for (const char *name : {"a.txt", "c.rtf", "a.txt"}) {
        f->st.cur_file = QString::fromLatin1(name);
        f->ShowFile();
        QCoreApplication::processEvents();
        ASSERT_FALSE(f->RichEdit1->isHidden()) << name;
        ASSERT_GT(f->RichEdit1->verticalScrollBar()->maximum(), 0) << name << " is longer than the surface";
        EXPECT_EQ(f->RichEdit1->textCursor().position(), 0) << name;
        EXPECT_EQ(f->RichEdit1->verticalScrollBar()->value(), 0) << name;
    }
}

TEST_F(FirstMinutesTest, KeysStartInTheFileListAndTheArrowsMoveItAtOnce)
{
    // The test sets no focus itself, so the widget found after showing is the window's own choice.
    f = open();
    list();
    showWindow();
    QListView *view = f->fileList->ListView1;
    EXPECT_EQ(QApplication::focusWidget(), view);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(selectedRow(), 0) << "the first Down selects the first entry";
    EXPECT_TRUE(f->Edit1->text().isEmpty()) << "nothing was typed into the file-name line";

    // Entering a folder relists (the list hides itself meanwhile): the keys stay in the list.
    f->fileList->selectRow(rowOf(QStringLiteral("sub")));
    // The handler takes no argument that names an entry, so the row has to be selected before it
    // is called.
    f->fileList->ListView1Click();
    EXPECT_EQ(QApplication::focusWidget(), view);
}

struct StartFocusCase {
    const char *file;
    const char *surface;
};

// GoogleTest finds this overload through argument-dependent lookup, so it has to stay in the
// namespace of StartFocusCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StartFocusCase &c, std::ostream *os)
{
    *os << c.file << " on " << c.surface;
}

// WithParamInterface adds GetParam() to the existing fixture, so the parameterised test shares the
// files and helpers of the plain ones.
class StartFocus : public FirstMinutesTest, public ::testing::WithParamInterface<StartFocusCase> {
};

TEST_P(StartFocus, AFileFromTheCommandLineHasTheFocusOnItsSurface)
{
    f = open(folder + QString::fromLatin1(GetParam().file));
    showWindow();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(GetParam().surface));
}

// The lambda makes the surface the last part of the test's name, such as .../RichEdit1. GoogleTest
// wants these names unique and made of letters, digits and underscores, so a second case on the
// same surface would need another naming.
INSTANTIATE_TEST_SUITE_P(Cases, StartFocus,
                         ::testing::Values(StartFocusCase{"b.txt", "RichEdit1"}, StartFocusCase{"d.bmp", "Image1"}),
                         [](const auto &info) { return std::string(info.param.surface); });

// Each expect() scripts the answer to one question and has to come before the click or key that
// raises it, because the question is answered while that event is still being handled.
// allAnswered() at the end catches a question that never came.
TEST_F(FirstMinutesTest, CancelInTheSaveQuestionLeavesTheSelectionAsItWas)
{
    f = open();
    list();
    showWindow();
    clickEntry(QStringLiteral("b.txt"));
    ASSERT_EQ(f->st.cur_file, QStringLiteral("b.txt"));
    const int shownRow = rowOf(QStringLiteral("b.txt"));
    ASSERT_EQ(selectedRow(), shownRow);
    f->RichEdit1->insertPlainText(QStringLiteral("edited "));
    ASSERT_TRUE(f->textModified());

    // A click on another entry.
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file"), Dialogs::Answer::Cancel);
    clickEntry(QStringLiteral("a.txt"));
    EXPECT_EQ(f->st.cur_file, QStringLiteral("b.txt"));
    EXPECT_TRUE(f->textModified());
    EXPECT_EQ(selectedRow(), shownRow) << "the protected text's entry stays the selected one";
    // Arrow keys in a Qt view step from the current entry, not from the selected one. Both have to
    // be back on b.txt, or the next Down would start from a.txt.
    EXPECT_EQ(f->fileList->currentRow(), shownRow);

    // The cursor keys, which ask before the list moves.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file"), Dialogs::Answer::Cancel);
        QTest::keyClick(f->fileList->ListView1, key);
        EXPECT_EQ(selectedRow(), shownRow);
        EXPECT_EQ(f->st.cur_file, QStringLiteral("b.txt"));
    }

    // No: the clicked file is shown and stays selected.
    dialogs.expect(ScriptedDialogs::Kind::Question, QStringLiteral("Save file"), Dialogs::Answer::No);
    clickEntry(QStringLiteral("a.txt"));
    EXPECT_EQ(f->st.cur_file, QStringLiteral("a.txt"));
    EXPECT_EQ(selectedRow(), rowOf(QStringLiteral("a.txt")));
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(FirstMinutesTest, TheActiveKindFilterIsShownPressed)
{
    f = open();
    list();
    FileListController *l = f->fileList;
    // The button numbers do not follow the order of the actions: Green1 belongs to SpeedButton2
    // and Blue1 to SpeedButton1. All1 stands last so that the loop ends with SpeedButton5 pressed,
    // which the click after the loop relies on.
    const struct {
        QAction *action;
        QToolButton *pressed;
    } cases[] = {{l->Green1, l->SpeedButton2}, {l->Blue1, l->SpeedButton1}, {l->Red1, l->SpeedButton3},
                 {l->Executable1, l->SpeedButton4}, {l->All1, l->SpeedButton5}};
    EXPECT_TRUE(l->SpeedButton5->isChecked()) << "all kinds at start";
    for (const auto &c : cases) {
        c.action->trigger();
        // b == c.pressed holds for one button of the five, so this checks that the right one went
        // down and that the other four came up.
        for (QToolButton *b : {l->SpeedButton5, l->SpeedButton1, l->SpeedButton2, l->SpeedButton3, l->SpeedButton4})
            EXPECT_EQ(b->isChecked(), b == c.pressed) << b->objectName().toStdString() << " after "
                                                      << c.action->objectName().toStdString();
    }
    // A click on the pressed button leaves it pressed.
    QTest::mouseClick(l->SpeedButton5, Qt::LeftButton);
    // A plain checkable button would toggle off here and leave no filter shown as active.
    EXPECT_TRUE(l->SpeedButton5->isChecked());
    QTest::mouseClick(l->SpeedButton2, Qt::LeftButton);
    EXPECT_TRUE(l->SpeedButton2->isChecked());
    EXPECT_FALSE(l->SpeedButton5->isChecked());
    // The click has to change the filter itself and not just the look of the buttons.
    EXPECT_EQ(f->st.show_kind, KindPicture);
}

TEST_F(FirstMinutesTest, OnlyNamesTheListCutsShortHaveAToolTipWithTheWholeName)
{
    const QString longName = QStringLiteral("a rather long file name that no side bar shows whole.txt");
    touch(folder + longName);
    f = open();
    list();
    showWindow();
    QListView *view = f->fileList->ListView1;
    // Returns the text of the tip that appears, or an empty string when none does. The help event
    // is sent directly, so the test need not wait for the hover delay, and it goes to the viewport
    // because that is where an item view receives its tool tip events.
    auto tipOver = [&](const QString &caption) {
        QToolTip::hideText(); // fades out: wait until it has gone
        // A tip left from the previous call would otherwise be taken for the answer to this one.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
        const QRect r = view->visualRect(f->fileList->fileListModel->index(rowOf(caption)));
        const QPoint at(r.left() + 30, r.center().y());
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipOver(longName), longName);
    EXPECT_EQ(tipOver(QStringLiteral("b.txt")), QString());
    QToolTip::hideText();
}

// The share of an image's pixels darker than mid grey.
double darkShare(const QImage &image)
{
    // Each comparison adds 0 or 1. qGray() weighs the channels as (11r + 16g + 5b) / 32, so dark
    // cyan (0, 128, 128) gives 84 and counts as dark, while a grey of 128 does not.
    qint64 dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 96;
    // The pixel count is multiplied in 64 bits. An empty image gives 0 / 0, which is NaN and
    // greater than nothing, so a failed grab fails the checks instead of passing them.
    return double(dark) / (qint64(image.width()) * image.height());
}

TEST_F(FirstMinutesTest, MenusDialogsAndScrollBarsAreDrawnInTheDarkScheme)
{
    f = open();
    list();
    f->st.cur_path = folder;
    f->st.cur_file = QStringLiteral("a.txt");
    f->ShowFile();
    showWindow();

    QScrollBar *textBar = f->RichEdit1->verticalScrollBar();
    QScrollBar *listBar = f->fileList->ListView1->verticalScrollBar();
    // The few files here may not need a scroll bar, so the list's bar gets a fixed size to be
    // drawn at, whether or not the view has laid it out.
    listBar->resize(14, 200);
    // A scroll area keeps its bar inside a container widget, so the text or list named in the
    // failure message is two parents up. The limit of 0.6 leaves room for lighter parts such as
    // the handle.
    for (QWidget *w : {static_cast<QWidget *>(textBar), static_cast<QWidget *>(listBar)})
        EXPECT_GT(darkShare(w->grab().toImage()), 0.6) << w->parentWidget()->parentWidget()->objectName().toStdString();

    QMenu *menu = f->fileList->PopupMenu2;
    // The menu is never popped up in this test. Polishing applies the style and font first, so
    // that the size hint taken next is the one the styled menu would have.
    menu->ensurePolished();
    menu->resize(menu->sizeHint());
    EXPECT_GT(darkShare(menu->grab().toImage()), 0.6) << "file list menu";
    EXPECT_GT(darkShare(f->findChild<QMenu *>(QStringLiteral("PopupMenu3"))->grab().toImage()), 0.6);

    // A dialog made anywhere in the program takes the scheme too.
    QWidget dialog;
    // This widget has no parent and inherits nothing from the window, so its dark background has
    // to come from the application as a whole. It is empty, which allows the stricter limit of
    // 0.9.
    dialog.resize(120, 60);
    EXPECT_GT(darkShare(dialog.grab().toImage()), 0.9);
    EXPECT_EQ(QApplication::palette().color(QPalette::ToolTipText), QColor(Qt::white));

    // The documented colours stay.
    EXPECT_EQ(f->Edit1->palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_EQ(f->RichEdit1->palette().color(QPalette::Base), QColor(Qt::black));
}

TEST_F(FirstMinutesTest, EveryDocumentedCaptionFitsItsLabelWhole)
{
    f = open();
    // The status line's texts, in its own font and width.
    const QLabel *state = f->Label_state;
    // These texts take turns in one label, so the loop over all labels below would measure just
    // the one that happens to be set.
    for (const char *text : {"Glimmerdeck", "About", "Maximize/Restore", "Minimize", "Exit", "Toolbar ON/OFF",
                             "Left/right bar", "Autohide ON/OFF", "Glimmerdeck Logo file", "Create new textfile",
                             "Save...", "Top level", "Back", "Forward", "Time: 23:59"})
        EXPECT_LE(state->fontMetrics().horizontalAdvance(QString::fromLatin1(text)), state->contentsRect().width())
            << text;
    // Every captioned label of the window, line by line.
    for (const QLabel *label : f->findChildren<QLabel *>()) {
        // A wrapping label breaks its lines by itself, and in rich text the tags would be measured
        // as if they were visible.
        if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText)
            continue;
        // horizontalAdvance() measures its text as one line, so a caption of several lines is
        // split and each line compared with the width.
        for (const QString &line : label->text().split(u'\n'))
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width())
                << label->objectName().toStdString() << ": " << line.toStdString();
    }

    // The top-level view: no caption cut short.
    showWindow();
    f->fileList->Label10Click();
    QListView *view = f->fileList->ListView1;
    ASSERT_TRUE(f->fileList->topLevelShown());
    auto *delegate = qobject_cast<FileListDelegate *>(view->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // Lays the entries out now instead of in the view's delayed pass, so the rectangles read below
    // belong to the top-level entries.
    view->doItemsLayout();
    for (int row = 0; row < f->fileList->fileListModel->rowCount(); ++row) {
        const QModelIndex index = f->fileList->fileListModel->index(row);
        // Filled by hand to match what the view gives its delegate when painting: icon on top,
        // wrapped caption centred below it. If the view's font, icon size or wrapping changes,
        // these lines have to follow, or the check measures a layout that is not the one on
        // screen.
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.font = view->font();
        option.rect = view->visualRect(index);
        option.decorationSize = view->iconSize();
        option.decorationPosition = QStyleOptionViewItem::Top;
        option.displayAlignment = Qt::AlignHCenter | Qt::AlignBottom;
        option.features = QStyleOptionViewItem::WrapText;
        EXPECT_FALSE(delegate->isCut(option, index, view->viewport()))
            << index.data().toString().toStdString() << " in " << option.rect.width() << "x" << option.rect.height();
    }
    // A grid 65 pixels wide just passes with 130; one of 64 gives 128 and fails.
    EXPECT_GE(view->gridSize().width() * 2, 130) << "two columns across the side bar";
}

} // namespace
