/*
 * Turns the raw arguments into a Parsed value and, when the start is to end with help, the version
 * or an error, prints that text and gives the exit code. Arguments go from fromArgv() through
 * parse() to answer(), which builds its help from the same option list that parse() takes by
 * default, so a new entry in programOptions() reaches both. The table of Qt's options is used
 * twice: to step over them while parsing and to list them in the full help. An error ends parsing
 * at once and leaves in the result what had been read by then.
 */
#include "app/CommandLine.h"

#include "core/FileName.h"

#include <QByteArray>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace CommandLine
{

namespace
{

// Names are kept without dashes. A non-null value is both the placeholder shown in the help and
// the sign that parse() has one more argument to step over.
struct QtOption {
    const char *name;
    const char *value; // nullptr for a switch
    const char *description;
};

// What QGuiApplication and QApplication take from the command line themselves (with one
// dash or two), with the values they take.
constexpr QtOption kQtOptions[] = {
    {"platform", "platformName[:options]", "Window-system plug-in to use (xcb, wayland, offscreen, ...)."},
    {"platformpluginpath", "path", "Folder of the window-system plug-ins."},
    {"platformtheme", "theme", "Platform theme to use."},
    {"plugin", "plugin", "A further plug-in to load; may be given more than once."},
    {"qwindowgeometry", "geometry", "Size and place of the main window, e.g. 800x600+100+100."},
    {"geometry", "geometry", "The same as --qwindowgeometry."},
    {"qwindowicon", "icon", "Default window icon."},
    {"icon", "icon", "The same as --qwindowicon."},
    {"qwindowtitle", "title", "Title of the first window."},
    {"title", "title", "The same as --qwindowtitle."},
    {"reverse", nullptr, "Lays the window out right to left."},
    {"session", "session", "Session to restore."},
    {"display", "display", "X display to use instead of $DISPLAY."},
    {"name", "name", "Instance name of the window (X resource name)."},
    {"nograb", nullptr, "Never grab the mouse (for debuggers)."},
    {"dograb", nullptr, "Grab the mouse even under a debugger."},
    {"visual", "id", "X visual to use."},
    {"style", "style", "Widget style to use."},
    {"stylesheet", "stylesheet", "Style sheet file to apply."},
    {"widgetcount", nullptr, "Prints the number of widgets left at the end."},
    {"sync", nullptr, "Runs X requests synchronously (for debugging)."},
    {"testability", nullptr, "Loads the testability plug-in."},
};

// Exact, case-sensitive comparison; nullptr sends parse() on to the program's own options.
const QtOption *qtOption(const QString &name)
{
    for (const QtOption &o : kQtOptions)
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

// Matches short and long names alike. The pointer leads into `options`, so it is valid just as
// long as that list lives unchanged.
const Option *findOption(const QList<Option> &options, const QString &name)
{
    for (const Option &o : options)
        if (o.names.contains(name))
            return &o;
    return nullptr;
}

// A file:// address names a local path: its percent-encoded bytes are the name's bytes.
// Addresses of other hosts or schemes are left as they are (they name no local file).
QString localPath(const QString &arg)
{
    if (!arg.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return arg;
    QString rest = arg.mid(5);
    if (rest.startsWith(QLatin1String("//"))) {
        rest = rest.mid(2);
        const qsizetype slash = rest.indexOf(u'/');
        const QString host = slash < 0 ? rest : rest.left(slash);
        if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
            return arg;
        rest = slash < 0 ? QString() : rest.mid(slash);
    }
    if (!rest.startsWith(u'/'))
        return arg;
    // Query and fragment are no part of a file's address.
    const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (end >= 0)
        rest.truncate(end);
    // Decoding comes after the cut at ? and #, because %3F and %23 stand for those characters
    // within a name: "/a%20b%23c?x" is cut to "/a%20b%23c" and becomes "/a b#c". Working on bytes
    // lets a name that is not UTF-8 be written in percent codes too.
    return FileName::fromBytes(QByteArray::fromPercentEncoding(FileName::toBytes(rest)));
}

// Builds the left help column: {"h", "help"} gives "-h, --help", and the export option gives
// "--export-html <PICTURE> [<OUT.html>]", with brackets from index requiredValues on.
QString optionLabel(const Option &o)
{
    QStringList names;
    for (const QString &n : o.names)
        names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    QString label = names.join(QStringLiteral(", "));
    for (qsizetype i = 0; i < o.valueNames.size(); ++i)
        label += i < o.requiredValues ? QStringLiteral(" <%1>").arg(o.valueNames.at(i))
                                      : QStringLiteral(" [<%1>]").arg(o.valueNames.at(i));
    return label;
}

// leftJustified() pads but does not cut, so a left text longer than `width` stays whole and its
// description starts further right.
void appendRows(QString &out, const QList<std::pair<QString, QString>> &rows, qsizetype width)
{
    for (const auto &[left, text] : rows)
        out += QStringLiteral("  ") + left.leftJustified(width) + QStringLiteral("  ") + text + u'\n';
}

} // namespace

// The last name of an entry is the key under which parse() stores it, so the long name must stay
// last. parse() compares that key with "help", "help-all" and "version", and main() looks up
// "export-html": a change of spelling here has to be made there too.
QList<Option> programOptions()
{
    return {
        {{QStringLiteral("h"), QStringLiteral("help")}, {}, 0, QStringLiteral("Displays help on commandline options.")},
        {{QStringLiteral("help-all")}, {}, 0, QStringLiteral("Displays help, including generic Qt options.")},
        {{QStringLiteral("v"), QStringLiteral("version")}, {}, 0, QStringLiteral("Displays version information.")},
        {{QStringLiteral("export-html")},
         {QStringLiteral("PICTURE"), QStringLiteral("OUT.html")},
         1,
         QStringLiteral("Writes the map of PICTURE as a web page (beside it, or as OUT.html), with the maps it "
                        "leads to, and ends without a window.")},
    };
}

QStringList fromArgv(int argc, const char *const *argv)
{
    QStringList out;
    // The program's own name stays at index 0, where parse() skips it.
    for (int i = 0; i < argc; ++i)
        out << FileName::fromBytes(QByteArray(argv[i]));
    return out;
}

// One pass from left to right, each argument going to the first test that fits: file, "--", Qt's
// options, then `options`. Since an error returns at once, it wins over help or version wherever
// they stand: "--help --bogus" gives Error.
Parsed parse(const QStringList &args, const QList<Option> &options)
{
    Parsed out;
    bool help = false, helpAll = false, version = false, optionsEnded = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (optionsEnded || !arg.startsWith(u'-') || arg == QLatin1String("-")) {
            // The first non-empty name is kept and later ones are passed over without an error. A
            // lone "-" counts as a name.
            if (out.file.isEmpty() && !arg.isEmpty())
                out.file = localPath(arg);
            continue;
        }
        // Reached for the first "--" alone; a second one is taken as a file name by the branch
        // above.
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const bool doubleDash = arg.startsWith(QLatin1String("--"));
        QString name = arg.mid(doubleDash ? 2 : 1);
        std::optional<QString> inlineValue;
        // Splits at the first =, so "--title=a=b" has the value "a=b". With nothing before the =,
        // as in "--=x", the name stays "=x" and is reported as unknown.
        if (const qsizetype eq = name.indexOf(u'='); eq > 0) {
            inlineValue = name.mid(eq + 1);
            name.truncate(eq);
        }
        if (const QtOption *qt = qtOption(name)) {
            // In "-style fusion a.png" this passes "fusion", which would otherwise be taken as the
            // file. "-style=fusion" carries its value with it, so nothing more is skipped. A value
            // missing at the end just ends the loop.
            if (qt->value && !inlineValue)
                ++i; // its value, for the application object
            continue;
        }
        const Option *option = nullptr;
        // A single dash fits one-letter names alone: "-v" and "--v" both find the version option,
        // but "-help" and joined letters such as "-hv" are unknown.
        if (doubleDash || name.size() == 1)
            option = findOption(options, name);
        if (!option) {
            out.outcome = Parsed::Outcome::Error;
            out.error = QStringLiteral("Unknown option '%1'.").arg(name);
            return out;
        }
        // A switch with an inline value comes in here as well, so that "--help=x" is an error
        // naming '--help' and does not pass as plain help.
        if (!option->valueNames.isEmpty() || inlineValue) {
            if (option->valueNames.isEmpty()) {
                out.outcome = Parsed::Outcome::Error;
                out.error = QStringLiteral("Unexpected value after '%1'.").arg(arg.left(arg.indexOf(u'=')));
                return out;
            }
            // Values are read by their place: a second use would make the first one's
            // values and its own one list (the second picture read as the page to write).
            if (out.options.contains(option->names.constLast())) {
                out.outcome = Parsed::Outcome::Error;
                out.error = QStringLiteral("Option '%1' given more than once.")
                                .arg(QStringLiteral("--") + option->names.constLast());
                return out;
            }
            QStringList values;
            if (inlineValue)
                values << *inlineValue;
            // Fills the places left after an inline value. A required value is taken even when it
            // starts with a dash; an optional one is not, so in "--export-html a.png -style
            // fusion" the list is just "a.png" and the main loop sees "-style". In "--export-html
            // a.png b.html c.png" the third name is left to become the file.
            while (values.size() < option->valueNames.size()) {
                const bool required = values.size() < option->requiredValues;
                if (i + 1 >= args.size())
                    break;
                const QString &next = args.at(i + 1);
                if (!required && next.startsWith(u'-'))
                    break;
                values << next;
                // Advances the outer loop as well, so that the value is not read again as a file
                // or an option.
                ++i;
            }
            // Too few values means that the arguments ran out. An empty inline value, as in
            // "--export-html=", counts as given.
            if (values.size() < option->requiredValues) {
                out.outcome = Parsed::Outcome::Error;
                out.error = QStringLiteral("Missing value after '%1'.").arg(arg);
                return out;
            }
            out.options.insert(option->names.constLast(), values);
            continue;
        }
        const QString key = option->names.constLast();
        help = help || key == QLatin1String("help");
        helpAll = helpAll || key == QLatin1String("help-all");
        version = version || key == QLatin1String("version");
        // A switch is stored with an empty list: its key alone tells that it was given, and
        // repeating it changes nothing.
        out.options.insert(key, {});
    }
    // The first of them wins, as with Qt's parser: help before version.
    if (helpAll)
        out.outcome = Parsed::Outcome::HelpAll;
    else if (help)
        out.outcome = Parsed::Outcome::Help;
    else if (version)
        out.outcome = Parsed::Outcome::Version;
    return out;
}

QString helpText(const QString &program, const QList<Option> &options, bool withQtOptions,
                 const QList<HelpSection> &extraSections)
{
    QList<std::pair<QString, QString>> optionRows;
    for (const Option &o : options)
        optionRows.append({optionLabel(o), o.description});
    if (withQtOptions) {
        for (const QtOption &o : kQtOptions) {
            QString label = QStringLiteral("--") + QLatin1String(o.name);
            if (o.value)
                label += QStringLiteral(" <%1>").arg(QLatin1String(o.value));
            optionRows.append({label, QString::fromLatin1(o.description)});
        }
    }
    const QList<std::pair<QString, QString>> argumentRows = {
        {QStringLiteral("file"),
         QStringLiteral("The picture, text, web page or map to show, or a folder to list (a path or a file:// "
                        "address). \"--\" before it lets a name start with \"-\".")},
    };
    // One width serves the options, the arguments and the extra sections, so all descriptions line
    // up; hence all rows are measured before the first is written.
    qsizetype width = 0;
    for (const auto &rows : {optionRows, argumentRows})
        for (const auto &row : rows)
            width = std::max(width, row.first.size());
    for (const HelpSection &section : extraSections)
        for (const auto &row : section.rows)
            width = std::max(width, row.first.size());
    // One very long label must not push every description to the right: past 40 characters it
    // shifts just its own.
    width = std::min<qsizetype>(width, 40);

    QString out = QStringLiteral("Usage: %1 [options] [file]\n").arg(program);
    out += QStringLiteral("Browse, view and edit pictures, texts, web pages and picture maps.\n\nOptions:\n");
    appendRows(out, optionRows, width);
    out += QStringLiteral("\nArguments:\n");
    appendRows(out, argumentRows, width);
    for (const HelpSection &section : extraSections) {
        out += u'\n' + section.title + QStringLiteral(":\n");
        appendRows(out, section.rows, width);
    }
    return out;
}

QString versionText()
{
    // GLIMMER_VERSION has to expand to a string literal, since QStringLiteral() builds its data at
    // compile time.
    return QStringLiteral("Glimmerdeck %1\n").arg(QStringLiteral(GLIMMER_VERSION));
}

// The help describes programOptions(), so it fits a result that parse() made with its default
// list.
std::optional<int> answer(const Parsed &parsed, const QString &program, const QList<HelpSection> &extraSections)
{
    const auto print = [](std::FILE *to, const QString &text) {
        // The text goes out in the locale's encoding, and the flush puts it out before the caller
        // ends the program.
        std::fputs(text.toLocal8Bit().constData(), to);
        std::fflush(to);
    };
    switch (parsed.outcome) {
    case Parsed::Outcome::Run: return std::nullopt;
    case Parsed::Outcome::Help:
    case Parsed::Outcome::HelpAll:
        print(stdout, helpText(program, programOptions(), parsed.outcome == Parsed::Outcome::HelpAll, extraSections));
        return 0;
    case Parsed::Outcome::Version: print(stdout, versionText()); return 0;
    case Parsed::Outcome::Error:
        print(stderr, QFileInfo(program).fileName() + QStringLiteral(": ") + parsed.error + u'\n');
        return 1;
    }
    // The switch handles every enumerator, so just a value outside the enum gets here.
    return 1;
}

} // namespace CommandLine
