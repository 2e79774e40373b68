// The window-less form of the page export: glimmerdeck --export-html PICTURE [OUT.html].
#include "core/FileName.h"
#include "core/GlimError.h"
#include "maps/HimFile.h"
#include "maps/HtmlExport.h"
#include "platform/icons/AssociatedIcon.h"
#include "platform/icons/LinuxIcons.h"
#include "views/text/CodePageConverter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

#include <cstdio>

namespace HtmlExport
{

namespace
{

constexpr char option[] = "--export-html";

// Converts to the locale's 8-bit encoding and ends the line itself, so callers pass text without a
// newline.
void say(FILE *to, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fputc('\n', to);
}

} // namespace

// Rebuilds the argument list that runExportHtml searches: program path, the option, then the
// values. Empty values therefore end in the usage text and status 2.
int exportHtmlMain(int &argc, char **argv, const QStringList &values)
{
    // No window is made, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin in this constructor, so the variable above has to be set
    // before it runs.
    QGuiApplication app(argc, argv);
    AssociatedIcon::ensureIconEnvironment();
    return runExportHtml(QStringList{QGuiApplication::applicationFilePath(), QLatin1String(option)} + values);
}

int runExportHtml(const QStringList &args)
{
    // A missing option and an option with nothing after it both leave rest empty, and so end in
    // the usage text just as a third value does.
    const qsizetype at = args.indexOf(QLatin1String(option));
    const QStringList rest = at < 0 ? QStringList() : args.mid(at + 1);
    if (rest.isEmpty() || rest.size() > 2 || rest.first().isEmpty()) {
        say(stderr, QStringLiteral("usage: glimmerdeck --export-html PICTURE [OUT.html]"));
        return 2;
    }
    const QString picture = QFileInfo(rest.at(0)).absoluteFilePath();
    // Only the default page goes through the origin check below; naming a page counts as leave to
    // write there.
    const bool named = rest.size() == 2;
    const QString page = named ? QFileInfo(rest.at(1)).absoluteFilePath() : defaultPagePath(picture);
    try {
        const QString him = himPathFor(picture);
        const int ansi = CodePageConverter::pairForLocale(QLocale::system()).ansi;
        const std::optional<HimText> map = HimFile::load(him, ansi);
        if (!map)
            throw GlimError(QStringLiteral("The picture %1 has no map (%2 does not exist).")
                                .arg(FileName::shown(picture), FileName::shown(him)));
        // A page of another origin beside the picture is never replaced unasked.
        if (!named && QFileInfo::exists(page) && !isOurPage(page))
            throw GlimError(QStringLiteral("%1 exists and was not made by this program; name the page to write.")
                                .arg(FileName::shown(page)));
        // Pages are listed on stdout and notes on stderr, so a script can read the page list
        // alone. Notes leave the status at 0; a GlimError makes it 1.
        const Outcome done = exportChain(picture, map->lines, page, LinuxIcons(), ansi);
        for (const QString &p : done.pages)
            say(stdout, FileName::shown(p));
        for (const QString &n : done.notes)
            say(stderr, n);
        return 0;
    } catch (const GlimError &e) {
        say(stderr, e.message());
        return 1;
    }
}

} // namespace HtmlExport
