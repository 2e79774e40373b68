#include "app/CommandLine.h"
#include "app/StartupDecode.h"
#include "maps/HtmlExport.h"
#include "platform/FontWarmUp.h"
#include "platform/LinuxPlatform.h"
#include "platform/PageWarmUp.h"
#include "platform/ProcessMemory.h"
#include "platform/StartupPlacement.h"
#include "platform/TerminationSignals.h"
#include "shell/FirstFrame.h"
#include "shell/KeyList.h"
#include "shell/ProgramStyle.h"
#include "shell/QtDialogs.h"
#include "shell/StartupPrefetch.h"
#include "shell/TForm1.h"
#include "shell/Termination.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace {

// The keys, for --help.
QList<CommandLine::HelpSection> keySection()
{
    CommandLine::HelpSection keys{QStringLiteral("Keys"), {}};
    for (const KeyList::Binding &b : KeyList::bindings())
        keys.rows.append({b.keys, b.action});
    return {keys};
}

} // namespace

int main(int argc, char **argv)
{
    ProcessMemory::returnLargeBuffersWhenFreed();
    const QStringList arguments = CommandLine::fromArgv(argc, argv);
    const CommandLine::Parsed commandLine = CommandLine::parse(arguments);
    if (const auto exitCode = CommandLine::answer(commandLine, arguments.value(0), keySection()))
        return *exitCode;
    // Exporting a map as a web page needs no window.
    if (const auto exportValues = commandLine.options.constFind(QStringLiteral("export-html"));
        exportValues != commandLine.options.constEnd())
        return HtmlExport::exportHtmlMain(argc, argv, *exportValues);

    // The picture and its folder's listing take longest: they start before anything else
    // and run while the application and the window are built; so does reading the font
    // configuration, which the window's first text would otherwise wait for. Until the
    // window is built the font reading, the listing and a small picture's decode keep off
    // this thread's processor (a big picture's decode takes every processor at once).
    StartupPlacement::begin();
    FontWarmUp fonts;
    auto prefetch = std::make_shared<StartupPrefetch>(startupDecodeFile(commandLine));
    QApplication app(argc, argv);
    ProgramStyle::apply();
    LinuxPlatform platform;
    QApplication::setApplicationName(QStringLiteral("Glimmerdeck"));
    QApplication::setApplicationDisplayName(QStringLiteral("Glimmerdeck"));
    QApplication::setOrganizationName(QStringLiteral("Kestrova"));
    // The desktop entry the window belongs to (its application id on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral(GLIMMER_APP_ID));

    StartOptions options;
    options.fileArgument = commandLine.file;
    options.prefetch = prefetch;

    // Installed before the window is built, so that a signal during start-up is not fatal.
    Termination termination;
    onTerminationSignals([&termination] { termination.request(); });
#if QT_CONFIG(sessionmanager)
    // The desktop session ending asks the same as a termination signal.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &termination,
                     [&termination](QSessionManager &) { termination.request(); });
#endif

    QtDialogs dialogs(nullptr);
    TForm1 form(platform, dialogs, options);
    StartupPlacement::end();
    termination.setMainWindow(&form, [&form] {
        form.close();
        QCoreApplication::quit();
    });
    form.show();
    // The first frame writes every pixel of the window's new backing store: its pages are
    // faulted in on another processor meanwhile.
    PageWarmUp firstFramePages;
    if (const QImage *frame = firstFrameImage(form))
        firstFramePages.start(frame->constBits(), size_t(frame->sizeInBytes()));
    return app.exec();
}
