#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The program's command line, read before the application object exists (so the file can be
// decoded from the first line of main()). Behaves as a Qt program's parser does: --help and
// --version answer and end, an unknown option is an error, "--" ends the options; the first
// other argument is the file (or folder) to show, a file:// address standing for its path.
// Qt's own options (-platform xcb, -style fusion, ...) are stepped over with their values: the
// application object takes them later.
namespace CommandLine
{

struct Option {
    QStringList names;      // without dashes; one letter for a short name: {"v", "version"}
    QStringList valueNames; // one per value, as the help shows them: {"PICTURE", "OUT.html"}
    int requiredValues = 0; // the first ones are required; the rest are taken when given
    QString description;
};

struct Parsed {
    enum class Outcome { Run, Help, HelpAll, Version, Error };
    Outcome outcome = Outcome::Run;
    QString file;                       // empty when none was given
    QMap<QString, QStringList> options; // by the option's last (long) name: its values
    QString error;                      // for Outcome::Error, as a Qt parser words it
};

// The options of this program, --help and --version included. Options with values are added
// here; parse() and helpText() need nothing else.
QList<Option> programOptions();

// argv as it came: names that are not UTF-8 keep their bytes (FileName::fromBytes).
QStringList fromArgv(int argc, const char *const *argv);

// args[0] is the program as it was started.
Parsed parse(const QStringList &args, const QList<Option> &options = programOptions());

// A section of the help after the arguments, e.g. the keyboard shortcuts.
struct HelpSection {
    QString title;
    QList<std::pair<QString, QString>> rows; // left column, its description
};

QString helpText(const QString &program, const QList<Option> &options, bool withQtOptions,
                 const QList<HelpSection> &extraSections = {});
QString versionText();

// What main() does with a parse that ends the program: prints the help, the version or the
// error (stdout or stderr) and gives the exit code; nothing for Outcome::Run.
std::optional<int> answer(const Parsed &parsed, const QString &program,
                          const QList<HelpSection> &extraSections = {});

} // namespace CommandLine
