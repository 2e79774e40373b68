// Termination (a signal, the session ending) while dialogs are open: each closes as
// Cancel, the handlers that waited return, and then the window closes as a close does.
#include "WindowTestBase.h"

#include "platform/TerminationSignals.h"
#include "shell/QtDialogs.h"
#include "shell/Termination.h"

#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

struct TerminationTest : WindowTest {
    QtDialogs qtDialogs{nullptr};
    Dialogs &real = qtDialogs;
    std::unique_ptr<TForm1> f;
    QStringList steps;
    // No event loop runs around a test body, so the "main loop" here is level 0.
    std::unique_ptr<Termination> termination;

    void SetUp() override
    {
        store(R"({"width": 640, "height": 480, "top": 0, "left": 0})");
        f = open();
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        termination = std::make_unique<Termination>(0);
        termination->setMainWindow(f.get(), [this] {
            steps << QStringLiteral("window closed");
            f->close();
        });
        // Something for the close to write.
        f->resize(500, 400);
    }
};

} // namespace

TEST_F(TerminationTest, RealSignalDuringAQuestionCancelsItAndSavesTheSettings)
{
    onTerminationSignals([this] { termination->request(); });
    QTimer::singleShot(50, [] { std::raise(SIGTERM); });
    const Dialogs::Answer answer =
        real.ask(QStringLiteral("Save changes?"), QString(), Dialogs::Buttons::YesNoCancel);
    steps << QStringLiteral("question returned");
    EXPECT_EQ(answer, Dialogs::Answer::Cancel);
    EXPECT_TRUE(termination->requested());
    QTRY_COMPARE(steps.size(), 2);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("question returned"), QStringLiteral("window closed")}));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(stored().value(QStringLiteral("width")).toInt(), 500);
    EXPECT_EQ(stored().value(QStringLiteral("height")).toInt(), 400);
}

TEST_F(TerminationTest, DialogsOpenedAfterCancelAreClosedTooAndTheHandlerEndsFirst)
{
    QTimer::singleShot(30, [this] { termination->request(); });
    // A handler that, given Cancel, goes on to show a message and then ask for a name.
    const Dialogs::Answer answer = real.ask(QStringLiteral("Replace?"), QString(), Dialogs::Buttons::YesNo);
    real.showMessage(QStringLiteral("Nothing was replaced."));
    const std::optional<QString> name = real.inputText(QStringLiteral("Rename"), QStringLiteral("Name:"), "a");
    steps << QStringLiteral("handler done");
    EXPECT_EQ(answer, Dialogs::Answer::Cancel);
    EXPECT_FALSE(name.has_value());
    EXPECT_TRUE(f->isVisible()); // not while the handler still runs
    QTRY_COMPARE(steps.size(), 2);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("handler done"), QStringLiteral("window closed")}));
    EXPECT_EQ(stored().value(QStringLiteral("width")).toInt(), 500);
}

TEST_F(TerminationTest, WithNoDialogOpenTheWindowClosesAtOnce)
{
    termination->request();
    termination->request(); // asked twice: closed once
    EXPECT_EQ(steps, QStringList{QStringLiteral("window closed")});
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(stored().value(QStringLiteral("width")).toInt(), 500);
}

TEST_F(TerminationTest, RequestDuringStartUpWaitsForTheWindow)
{
    // As in start-up: the request comes while a message box of the window's
    // construction is open, before the window is handed over.
    Termination early(0);
    QTimer::singleShot(30, [&early] { early.request(); });
    real.showMessage(QStringLiteral("Invalid data type for 'top'"));
    QTest::qWait(50);
    EXPECT_TRUE(f->isVisible());
    early.setMainWindow(f.get(), [this] { f->close(); });
    QTRY_VERIFY(!f->isVisible());
    EXPECT_EQ(stored().value(QStringLiteral("width")).toInt(), 500);
}
