/*
 * Tests the command line parser and its help text. A table of argument lists, run by one
 * parameterised test, covers the outcome, file and error of each parse; separate tests cover a
 * file address that is not UTF-8, an option with values added to the program's own, and the help
 * and version texts.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using CommandLine::Parsed;
using Outcome = CommandLine::Parsed::Outcome;

namespace
{

// One row of the table. `error` defaults to empty, so rows that expect no error leave it out.
struct Case {
    const char *name;
    QStringList args; // after the program
    Outcome outcome;
    QString file;
    QString error = {};
};

// GoogleTest finds this by its name and signature and uses it to print the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class ParseTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(ParseTable, givesOutcomeFileAndError)
{
    const Case &c = GetParam();
    // The parser expects the program name first, so it is put in front of the row's arguments.
    const Parsed p = CommandLine::parse(QStringList{QStringLiteral("glimmerdeck")} + c.args);
    // Compared as int and std::string, which GoogleTest prints readably when they differ.
    EXPECT_EQ(int(p.outcome), int(c.outcome));
    EXPECT_EQ(p.file.toStdString(), c.file.toStdString());
    EXPECT_EQ(p.error.toStdString(), c.error.toStdString());
}

// Decodes UTF-8, so the Cyrillic letter expected in fileUriUtf8 is the one character that %D0%BF
// stands for, not two.
const QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Row names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. Rows worth knowing: "-help" is looked up whole as 'help' and not split into
// letters, so it is an error although "-h" is not. After "-platform" the word "xcb" is taken as
// its value, which leaves pic.jpg as the file, while "--platform=offscreen" already carries its
// value and takes no further argument. File addresses become paths only without a host or with
// localhost; other addresses are kept as typed.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseTable,
    ::testing::Values(
        Case{"nothing", {}, Outcome::Run, {}},
        Case{"plainFile", {s("pic.jpg")}, Outcome::Run, s("pic.jpg")},
        Case{"onlyFirstArgument", {s("a.jpg"), s("b.jpg")}, Outcome::Run, s("a.jpg")},
        Case{"blanksKept", {s("/tmp/a b.jpg")}, Outcome::Run, s("/tmp/a b.jpg")},
        Case{"emptyArgumentIsNoFile", {s(""), s("b.jpg")}, Outcome::Run, s("b.jpg")},
        Case{"help", {s("--help")}, Outcome::Help, {}},
        Case{"helpShort", {s("-h")}, Outcome::Help, {}},
        Case{"helpAfterFile", {s("a.jpg"), s("--help")}, Outcome::Help, s("a.jpg")},
        Case{"helpAll", {s("--help-all")}, Outcome::HelpAll, {}},
        Case{"version", {s("--version")}, Outcome::Version, {}},
        Case{"versionShort", {s("-v")}, Outcome::Version, {}},
        Case{"helpWinsOverVersion", {s("--version"), s("--help")}, Outcome::Help, {}},
        Case{"unknownLong", {s("--frobnicate")}, Outcome::Error, {}, s("Unknown option 'frobnicate'.")},
        Case{"unknownShort", {s("-x")}, Outcome::Error, {}, s("Unknown option 'x'.")},
        Case{"singleDashLongIsNotHelp", {s("-help")}, Outcome::Error, {}, s("Unknown option 'help'.")},
        Case{"switchWithValue", {s("--version=2")}, Outcome::Error, {}, s("Unexpected value after '--version'.")},
        Case{"dashDashEndsOptions", {s("--"), s("-x")}, Outcome::Run, s("-x")},
        Case{"dashDashThenHelpIsAFile", {s("--"), s("--help")}, Outcome::Run, s("--help")},
        Case{"loneDashIsAName", {s("-")}, Outcome::Run, s("-")},
        Case{"qtOptionWithValueSkipped", {s("-platform"), s("xcb"), s("pic.jpg")}, Outcome::Run, s("pic.jpg")},
        Case{"qtOptionDoubleDash", {s("--style"), s("fusion"), s("pic.jpg")}, Outcome::Run, s("pic.jpg")},
        Case{"qtOptionInlineValue", {s("--platform=offscreen"), s("pic.jpg")}, Outcome::Run, s("pic.jpg")},
        Case{"qtSwitchSkipped", {s("-reverse"), s("pic.jpg")}, Outcome::Run, s("pic.jpg")},
        Case{"fileUri", {s("file:///home/u/My%20Pictures/a.jpg")}, Outcome::Run, s("/home/u/My Pictures/a.jpg")},
        Case{"fileUriLocalhost", {s("file://localhost/tmp/x.txt")}, Outcome::Run, s("/tmp/x.txt")},
        Case{"fileUriUtf8", {s("file:///tmp/%D0%BF.txt")}, Outcome::Run, s("/tmp/п.txt")},
        Case{"fileUriFragmentDropped", {s("file:///tmp/page.html#top")}, Outcome::Run, s("/tmp/page.html")},
        Case{"fileUriOneSlash", {s("file:/tmp/x.txt")}, Outcome::Run, s("/tmp/x.txt")},
        Case{"otherHostKept", {s("file://server/share/x.txt")}, Outcome::Run, s("file://server/share/x.txt")},
        Case{"webAddressKept", {s("http://example.org/a.html")}, Outcome::Run, s("http://example.org/a.html")},
        // A second export must not take the first one's picture as its page to write over.
        Case{"valueOptionTwice",
             {s("--export-html"), s("a.png"), s("--export-html"), s("b.png")},
             Outcome::Error,
             {},
             s("Option '--export-html' given more than once.")},
        Case{"uriAfterDashDash", {s("--"), s("file:///tmp/-x")}, Outcome::Run, s("/tmp/-x")}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(CommandLineUri, bytesThatAreNotUtf8AreKept)
{
    // In UTF-8, 0xE9 starts a three-byte sequence, but a "." follows it here, so it cannot be
    // decoded. The expected character is 0xDC00 + 0xE9 = 0xDCE9, a lone surrogate that no valid
    // UTF-8 name can produce.
    const Parsed p = CommandLine::parse({QStringLiteral("glimmerdeck"), QStringLiteral("file:///tmp/caf%E9.txt")});
    // The byte 0xE9 kept as itself, as a name read from disk would be.
    EXPECT_EQ(p.file, QStringLiteral("/tmp/caf") + QChar(0xDCE9) + QStringLiteral(".txt"));
}

// Another option with values is one row of the table: a required value, then an optional one
// taken only when it does not look like an option.
TEST(CommandLineOptions, valuesRequiredAndOptional)
{
    QList<CommandLine::Option> options = CommandLine::programOptions();
    // Two value names with a required count of 1: PICTURE must be given, OUT may be left out.
    options.append({{QStringLiteral("export-thing")}, {QStringLiteral("PICTURE"), QStringLiteral("OUT")}, 1,
                    QStringLiteral("test option")});
    const auto run = [&](QStringList args) {
        args.prepend(QStringLiteral("glimmerdeck"));
        return CommandLine::parse(args, options);
    };
    // Both words belong to the option, so o.html must not end up as the file to open.
    Parsed p = run({QStringLiteral("--export-thing"), QStringLiteral("a.jpg"), QStringLiteral("o.html")});
    EXPECT_EQ(p.options.value(QStringLiteral("export-thing")), (QStringList{"a.jpg", "o.html"}));
    EXPECT_TRUE(p.file.isEmpty());

    // "--version" looks like an option, so it ends the values after a.jpg and still takes effect
    // itself.
    p = run({QStringLiteral("--export-thing"), QStringLiteral("a.jpg"), QStringLiteral("--version")});
    EXPECT_EQ(p.options.value(QStringLiteral("export-thing")), QStringList{"a.jpg"});
    EXPECT_EQ(int(p.outcome), int(Outcome::Version));

    p = run({QStringLiteral("--export-thing=a.jpg")});
    EXPECT_EQ(p.options.value(QStringLiteral("export-thing")), (QStringList{"a.jpg"}));

    // With no word at all after it, the required value is missing and the parse fails.
    p = run({QStringLiteral("--export-thing")});
    EXPECT_EQ(int(p.outcome), int(Outcome::Error));
    EXPECT_EQ(p.error, QStringLiteral("Missing value after '--export-thing'."));

    // The help shows the required count too: the first name stands bare, the one beyond it in
    // square brackets.
    const QString help = CommandLine::helpText(QStringLiteral("glimmerdeck"), options, false);
    EXPECT_TRUE(help.contains(QStringLiteral("--export-thing <PICTURE> [<OUT>]"))) << help.toStdString();
}

TEST(CommandLineHelp, listsOptionsArgumentsQtOptionsAndExtraSections)
{
    // A full path, to show that the usage line repeats the program name exactly as it was passed.
    const QString prog = QStringLiteral("/usr/bin/glimmerdeck");
    const QString plain = CommandLine::helpText(prog, CommandLine::programOptions(), false);
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Usage: /usr/bin/glimmerdeck [options] [file]\n")));
    // The blank after each name is part of the match, so "--help " cannot be satisfied by
    // "--help-all".
    for (const char *needle : {"  -h, --help ", "  --help-all ", "  -v, --version ", "\nArguments:\n  file "})
        EXPECT_TRUE(plain.contains(QString::fromLatin1(needle))) << needle << "\n" << plain.toStdString();
    // Qt's own options are listed only when the third argument is true, as in the next call.
    EXPECT_FALSE(plain.contains(QStringLiteral("--platform")));

    // The last argument adds sections of its own, each a title with rows of a name and a
    // description.
    const QString all = CommandLine::helpText(prog, CommandLine::programOptions(), true,
                                              {{QStringLiteral("Keys"), {{QStringLiteral("F1"), QStringLiteral("about")}}}});
    EXPECT_TRUE(all.contains(QStringLiteral("  --platform <platformName[:options]> ")));
    EXPECT_TRUE(all.contains(QStringLiteral("\nKeys:\n  F1 ")));
    EXPECT_EQ(CommandLine::versionText(), QStringLiteral("Glimmerdeck %1\n").arg(QStringLiteral(GLIMMER_VERSION)));
}

} // namespace
