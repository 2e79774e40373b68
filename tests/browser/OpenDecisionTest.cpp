/*
 * Checks how the browser decides what opening a file does, by running tables of cases through
 * decideOpen. Each row gives a file name, a zone command (empty in the first test) and the
 * html_source flag, and expects an action together with the target it applies to. An address in
 * the command comes first, then a command naming a program, and otherwise the extension of the
 * file decides. The last test covers folderOfCurrentFile, which picks the folder that such a name
 * belongs to. The functions are called with plain values, so no window or real file is needed.
 */
#include <gtest/gtest.h>

#include "browser/Dispatch.h"

#include <ostream>

// GoogleTest calls this to print an action by name in a failure message. The enumerator's value is
// the index into the table, so the names must stay in the order of the OpenAction values, and a
// new action needs a new name here.
void PrintTo(OpenAction action, std::ostream *os)
{
    static const char *const names[] = {"OpenAddress", "StartZoneProgram", "StartFile",
                                        "ShowWebPage", "ShowPicture",      "ShowText"};
    *os << names[static_cast<int>(action)];
}

namespace
{

// The closing slash matters: the expected target is this string with the file name put straight
// after it, as in /data/docs/notes.txt.
const QString kFolder = QStringLiteral("/data/docs/");

} // namespace

// With an empty zone command only the last extension counts, in either case: page.htm.txt is text
// because .txt is last, and Setup.EXE starts like setup.exe. A name with no extension, or with one
// of no special kind, falls through to ShowText. The html_source flag turns ShowWebPage into
// ShowText and leaves pictures and programs as they are.
TEST(OpenDecision, FileExtensionDecidesWithoutAZoneCommand)
{
    using enum OpenAction;
    const struct {
        const char *name;
        bool html_source;
        OpenAction action;
    } cases[] = {
        {"PHOTO.JPG", false, ShowPicture},
        {"photo.jpg", true, ShowPicture}, // html_source is about web pages only
        {"scan.Jpeg", false, ShowPicture},
        {"page.htm", false, ShowWebPage},
        {"page.htm", true, ShowText},
        {"INDEX.HTML", false, ShowWebPage},
        {"INDEX.HTML", true, ShowText},
        {"shop.ASP", false, ShowWebPage},
        {"Setup.EXE", false, StartFile},
        {"setup.exe", true, StartFile},
        {"cmd.com", false, StartFile},
        {"Link.LNK", false, StartFile},
        {"old.pif", false, StartFile},
        {"start.desktop", false, StartFile},
        {"README", false, ShowText},
        {"notes.txt", false, ShowText},
        {"letter.rtf", false, ShowText},
        {"archive.tar.gz", false, ShowText},
        {"name.", false, ShowText},
        {"page.htm.txt", false, ShowText},
        {"photo.jpg.him", false, ShowText},
        {"setup.exe.bak", false, ShowText},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const OpenDecision d = decideOpen(kFolder, name, QString(), c.html_source);
        EXPECT_EQ(d.action, c.action) << c.name << " html_source=" << c.html_source;
        // The target keeps the spelling of the name, so the extension may be compared in lower
        // case but PHOTO.JPG must come back as PHOTO.JPG.
        EXPECT_EQ(d.target, kFolder + name) << c.name;
    }
}

TEST(OpenDecision, ZoneCommandThatStartsWinsOverTheFile)
{
    using enum OpenAction;
    const struct {
        const char *name;
        const char *zone;
        bool html_source;
        OpenAction action;
        const char *target; // nullptr: folder + name
    } cases[] = {
        {"a.jpg", "http://example.org/", false, OpenAddress, "http://example.org/"},
        {"a.jpg", "see http://example.org/more now", false, OpenAddress, "see http://example.org/more now"},
        // An address wins even when it ends in a program name.
        {"a.jpg", "http://example.org/setup.exe", false, OpenAddress, "http://example.org/setup.exe"},
        {"page.htm", "go to http:", true, OpenAddress, "go to http:"},
        // The secure scheme is an address too, anywhere in the command.
        {"a.jpg", "https://example.org/", false, OpenAddress, "https://example.org/"},
        {"a.jpg", "see https://example.org/a b", false, OpenAddress, "see https://example.org/a b"},
        {"notes.txt", "https://example.org/setup.exe", false, OpenAddress, "https://example.org/setup.exe"},
        {"a.jpg", "/opt/tools/run.exe", false, StartZoneProgram, "/opt/tools/run.exe"},
        {"a.jpg", "/opt/tools/RUN.EXE", false, StartZoneProgram, "/opt/tools/RUN.EXE"},
        {"a.jpg", "run.exe", false, StartZoneProgram, "run.exe"},
        {"a.jpg", "/usr/share/applications/editor.desktop", false, StartZoneProgram,
         "/usr/share/applications/editor.desktop"},
        {"a.jpg", "/opt/link.lnk", false, StartZoneProgram, "/opt/link.lnk"},
        // The zone's program is started, not the file the window holds.
        {"setup.exe", "/opt/tools/run.exe", false, StartZoneProgram, "/opt/tools/run.exe"},
    };
    for (const auto &c : cases) {
        const OpenDecision d =
            decideOpen(kFolder, QString::fromUtf8(c.name), QString::fromUtf8(c.zone), c.html_source);
        EXPECT_EQ(d.action, c.action) << c.zone;
        EXPECT_EQ(d.target, QString::fromUtf8(c.target)) << c.zone;
    }
}

// A command that is neither an address nor a program is ignored, and both action and target come
// from the file. The path /data/https/notes.txt holds "https" without the colon of a scheme, and
// /opt/v1.exe/readme has .exe only in a folder name, so neither of them starts anything.
TEST(OpenDecision, ZoneCommandThatDoesNotStartLeavesTheDecisionToTheFile)
{
    using enum OpenAction;
    const struct {
        const char *name;
        const char *zone;
        bool html_source;
        OpenAction action;
    } cases[] = {
        // The schemes are matched in lower case only, as stored maps have them.
        {"a.jpg", "HTTPS://EXAMPLE.ORG/", false, ShowPicture},
        {"a.jpg", "HTTP://EXAMPLE.ORG/", false, ShowPicture},
        {"notes.txt", "/data/https/notes.txt", false, ShowText},
        {"page.htm", "Http://example.org/", false, ShowWebPage},
        // A program extension counts only in the command's name part.
        {"notes.txt", "/opt/v1.exe/readme", false, ShowText},
        {"notes.txt", "/opt/run.exe.txt", false, ShowText},
        // A document named by the zone: the caller has made it the current file.
        {"page.htm", "/data/docs/page.htm", true, ShowText},
        {"b.bmp", "/data/docs/b.bmp", false, ShowPicture},
        {"setup.exe", "/data/docs/b.bmp", false, StartFile},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        // The name, not the command, is what gets judged here: setup.exe with the command
        // /data/docs/b.bmp gives StartFile, not ShowPicture.
        const OpenDecision d = decideOpen(kFolder, name, QString::fromUtf8(c.zone), c.html_source);
        EXPECT_EQ(d.action, c.action) << c.name << " / " << c.zone;
        EXPECT_EQ(d.target, kFolder + name) << c.name << " / " << c.zone;
    }
}

// In the history view the folder is the part of the line up to and including its last slash, so
// /q/sub/b.txt gives /q/sub/. A line without a slash gives an empty folder, not the current one.
// The current folder is used only when the row has no line, or outside the history view.
TEST(OpenDecision, HistoryViewTakesTheFolderOfTheCurrentRowsLine)
{
    const QStringList history{QStringLiteral("/p/a.jpg"), QStringLiteral("/q/sub/b.txt"),
                              QStringLiteral("loose.htm")};
    // Differs from the folder of every history line, so a fallback to it cannot be mistaken for a
    // folder taken from the history.
    const QString cur = QStringLiteral("/");
    const struct {
        const char *what;
        bool hist_view;
        QStringList list;
        int row;
        const char *folder;
    } cases[] = {
        {"history view, first row", true, history, 0, "/p/"},
        {"history view, middle row", true, history, 1, "/q/sub/"},
        {"history view, line without a folder", true, history, 2, ""},
        {"history view, no current row", true, history, -1, "/"},
        {"history view, row past the lines", true, history, 3, "/"},
        {"history view, empty history", true, {}, 0, "/"},
        {"folder listing ignores the history", false, history, 1, "/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(folderOfCurrentFile(c.hist_view, c.list, c.row, cur), QString::fromUtf8(c.folder))
            << c.what;
}
