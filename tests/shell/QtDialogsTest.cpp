// The real dialogs behind the Dialogs interface, driven as a user would: each
// test answers the modal dialog from the event loop it runs.
#include "shell/QtDialogs.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `answer` on the modal dialog once it is up.
void whenModal(std::function<void(QWidget *)> answer)
{
    // Must be called before the dialog is opened, because the opening call blocks. The timer then
    // fires inside the dialog's own event loop, and it keeps polling every 5 ms until a modal
    // widget is there.
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            // Stopped before the answer runs, since an answer may process events itself, as the
            // folder test does while waiting, and a further tick would then answer the same dialog
            // twice.
            poll->stop();
            // Deferred because this lambda belongs to the timer's connection; deleting the timer
            // at once would destroy the lambda while it is still running.
            poll->deleteLater();
            answer(w);
        }
    });
    poll->start();
}

} // namespace

// The find dialog stays open while it hands out one request per "Find Next".
TEST(QtDialogsTest, FindDialogGivesTheTextAndOptions)
{
    QtDialogs dialogs(nullptr);
    QList<Dialogs::FindRequest> requests;
    const auto collect = [&requests](const Dialogs::FindRequest &r) { requests.append(r); };
    // The start values are the text, match case, whole word and search downwards, in that order.
    // The call returns at once, and collect is run later for each request.
    dialogs.showFind({QStringLiteral("old"), false, false, true}, collect);
    QDialog *dialog = nullptr;
    // showFind hands back no pointer, so the dialog is looked up among the top-level windows by
    // its object name.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FindDialog1"))
            dialog = qobject_cast<QDialog *>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    auto *what = dialog->findChild<QLineEdit *>(QStringLiteral("findWhat"));
    auto *next = dialog->findChild<QPushButton *>(QStringLiteral("findNext"));
    ASSERT_NE(what, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(what->text(), QStringLiteral("old"));
    what->setText(QStringLiteral("needle"));
    // The box is recognised by the word "case" in its label, so a changed label would leave it
    // unticked and fail the matchCase check below.
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
        if (box->text().contains(QLatin1String("case")))
            box->setChecked(true);
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].text, QStringLiteral("needle"));
    EXPECT_TRUE(requests[0].matchCase);
    EXPECT_FALSE(requests[0].wholeWord);
    EXPECT_TRUE(requests[0].down);
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays up between searches";

    // Nothing to look for gives no request; closing sends none.
    what->clear();
    EXPECT_FALSE(next->isEnabled());
    // A disabled button ignores the click, so the count stays at the two requests made before.
    QTest::mouseClick(next, Qt::LeftButton);
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(requests.size(), 2);

    // Shown again: the same dialog, with the new start and the new receiver.
    QList<Dialogs::FindRequest> later;
    // what and next are used again below without a new lookup, so closing may only hide the
    // dialog, not destroy it.
    dialogs.showFind({QStringLiteral("again"), false, true, false},
                     [&later](const Dialogs::FindRequest &r) { later.append(r); });
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(what->text(), QStringLiteral("again"));
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_EQ(later.size(), 1);
    EXPECT_TRUE(later[0].wholeWord);
    EXPECT_FALSE(later[0].down);
    // The first receiver still has its two requests: the second call replaced it instead of adding
    // another.
    EXPECT_EQ(requests.size(), 2);
}

// The font dialog gives a colour with the font, starting from the ones it was given.
TEST(QtDialogsTest, FontDialogGivesFontAndColour)
{
    QtDialogs dialogs(nullptr);
    QFont start(QStringLiteral("DejaVu Sans"));
    start.setPointSize(10);
    start.setBold(true);
    bool startShown = false;
    // Capturing by reference works because chooseFont does not return until this answer has closed
    // the dialog, so the locals outlive the call.
    whenModal([&](QWidget *w) {
        auto *size = w->findChild<QSpinBox *>(QStringLiteral("fontSize"));
        auto *colour = w->findChild<QComboBox *>(QStringLiteral("fontColour"));
        auto *bold = w->findChild<QCheckBox *>(QStringLiteral("fontBold"));
        auto *italic = w->findChild<QCheckBox *>(QStringLiteral("fontItalic"));
        auto *sample = w->findChild<QLabel *>(QStringLiteral("fontSample"));
        ASSERT_TRUE(size && colour && bold && italic && sample);
        // Read before anything is changed, and kept in a flag so that it can be checked once the
        // dialog is gone.
        startShown = size->value() == 10 && bold->isChecked() && !italic->isChecked() &&
                     colour->currentData().value<QColor>() == QColor(0x12, 0x34, 0x56);
        size->setValue(14);
        italic->setChecked(true);
        colour->setCurrentIndex(colour->findText(QStringLiteral("Red")));
        // Checked while the dialog is still open: the sample has to change with each control, not
        // only on acceptance.
        EXPECT_TRUE(sample->font().italic()) << "the sample follows the choice";
        EXPECT_EQ(sample->palette().color(QPalette::WindowText), QColor(Qt::red));
        static_cast<QDialog *>(w)->accept();
    });
    const auto chosen = dialogs.chooseFont({start, QColor(0x12, 0x34, 0x56)});
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(startShown) << "a start colour outside the sixteen is offered too";
    // Size 14, italic and red come from the answer, while bold was never touched and has to be
    // carried over from the start font.
    EXPECT_EQ(chosen->font.pointSize(), 14);
    EXPECT_TRUE(chosen->font.bold());
    EXPECT_TRUE(chosen->font.italic());
    EXPECT_EQ(chosen->colour, QColor(Qt::red));

    // A rejected dialog gives an empty result, not the start font, so a caller can tell Cancel
    // from an unchanged choice.
    whenModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    EXPECT_FALSE(dialogs.chooseFont({start, Qt::white}));
}

// The real print dialog, once: it offers printing into a PDF file even without
// a printer, prints the whole document only, and Cancel sets nothing up.
TEST(QtDialogsTest, PrintDialogOffersPdfAndCancelPrintsNothing)
{
    QtDialogs dialogs(nullptr);
    bool offersPdf = false;
    bool wholeOnly = false;
    whenModal([&](QWidget *w) {
        // The PDF entry is searched for in all the combo boxes, so the check does not depend on
        // which one holds the list of printers.
        for (QComboBox *box : w->findChildren<QComboBox *>())
            for (int i = 0; i < box->count(); ++i)
                offersPdf = offersPdf || box->itemText(i).contains(QLatin1String("PDF"));
        // If the modal widget is not a QPrintDialog, wholeOnly stays false and the last check
        // fails. It becomes true only when page range and selection are both switched off.
        if (auto *dialog = qobject_cast<QPrintDialog *>(w))
            wholeOnly = !dialog->testOption(QAbstractPrintDialog::PrintPageRange) &&
                        !dialog->testOption(QAbstractPrintDialog::PrintSelection);
        static_cast<QDialog *>(w)->reject();
    });
    QPrinter printer;
    EXPECT_FALSE(dialogs.choosePrinter(printer));
    EXPECT_TRUE(offersPdf);
    EXPECT_TRUE(wholeOnly);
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
        // Emitted by hand in place of the user moving to the file, which is the signal the preview
        // listens to.
        emit dialog->currentChanged(picture);
        // Scaled into the preview, keeping the side ratio.
        previewed = preview->pixmap().size() == QSize(200, 150);
        dialog->selectFile(tmp.filePath(QStringLiteral("out.jpg")));
        // accept is protected in QFileDialog, so it is called by name through the meta-object. The
        // folder test reaches it through a cast to QDialog instead.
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
    // The index counts from 0 in request.filters, so JPEG, the second filter, is 1. It reports the
    // filter picked in the dialog, not the first one offered.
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
        // The file model reads the folder in the background, so the row may not exist yet. The
        // root index is fetched again on each try, and the wait gives up after 3000 ms.
        const bool listed = QTest::qWaitFor([&] {
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < view->model()->rowCount(root); ++r)
                if (view->model()->index(r, 0, root).data().toString() == QStringLiteral("dest"))
                    dest = view->model()->index(r, 0, root);
            return dest.isValid();
        }, 3000);
        ASSERT_TRUE(listed);
        // visualRect is in viewport coordinates, so the click has to go to the viewport and not to
        // the view.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(dest).center());
        // Read after the click and before accepting. The status line shows the path without a
        // closing slash, while the returned folder ends with one.
        status = line->text();
        static_cast<QDialog *>(dialog)->accept();
    });
    const auto chosen = dialogs.chooseFolder(QStringLiteral("Select destination folder"), tmp.path());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, tmp.path() + QStringLiteral("/dest/"));
    EXPECT_EQ(status, tmp.path() + QStringLiteral("/dest"));
}
