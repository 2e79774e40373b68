/*
 * Tests a browsing history that its caller keeps as three values: a list of full paths, the
 * current position and a count. recordInHistory changes all three in place, while
 * historyStepTarget only works out where a step would land and leaves it to the caller to store
 * the new position. historyStepRelists then tells whether the target lies in another folder than
 * the file shown. The tests take these calls one at a time and also play through a session of
 * viewing, going back and viewing again.
 */
#include <gtest/gtest.h>

#include "browser/History.h"

#include <QStringList>

#include <vector>

namespace
{

// A snapshot of the history state. pos is a 0-based index into list, or -1 while the history is
// empty, and count equals the number of lines in list.
struct Lines {
    QStringList list;
    int pos = -1;
    int count = 0;
};

QStringList lines(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        out.append(QString::fromUtf8(n));
    return out;
}

} // namespace

TEST(History, ProgramsStartedRatherThanViewedAreNotRecorded)
{
    // Only .exe and .com are left out, in any case. The extension must match in full, so
    // "setup.exe " with its trailing space and "archive.execute" are recorded, and so is "exe",
    // which has no dot.
    const struct {
        const char *name;
        bool recorded;
    } cases[] = {
        {"setup.exe", false},
        {"SETUP.EXE", false},
        {"cmd.Com", false},
        {".exe", false},
        // Shortcuts are programs too, but recorded.
        {"link.lnk", true},
        {"old.PIF", true},
        {"start.desktop", true},
        {"a.jpg", true},
        {"README", true},
        {"exe", true},
        {"setup.exe.txt", true},
        {"setup.exe ", true},
        {"archive.execute", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isRecordedInHistory(QString::fromUtf8(c.name)), c.recorded) << c.name;
}

TEST(History, AddingPutsTheLineAfterTheCurrentOneAndMakesItCurrent)
{
    // An added line goes to the old position plus one, which becomes the new position: from 0 of 3
    // it lands at index 1 and the count becomes 4. The empty history needs no other rule, since -1
    // + 1 = 0.
    const struct {
        const char *what;
        Lines before;
        const char *name;
        Lines after;
        bool added;
    } cases[] = {
        {"first line", {{}, -1, 0}, "a.jpg", {lines({"/p/a.jpg"}), 0, 1}, true},
        {"at the end: appended",
         {lines({"/p/a.jpg", "/p/b.txt"}), 1, 2},
         "c.htm",
         {lines({"/p/a.jpg", "/p/b.txt", "/p/c.htm"}), 2, 3},
         true},
        {"in the middle: inserted, the rest kept after it",
         {lines({"/p/a.jpg", "/p/b.txt", "/p/c.htm"}), 0, 3},
         "d.bmp",
         {lines({"/p/a.jpg", "/p/d.bmp", "/p/b.txt", "/p/c.htm"}), 1, 4},
         true},
        {"one before the end",
         {lines({"/p/a.jpg", "/p/b.txt", "/p/c.htm"}), 1, 3},
         "d.bmp",
         {lines({"/p/a.jpg", "/p/b.txt", "/p/d.bmp", "/p/c.htm"}), 2, 4},
         true},
        {"the same file again gives a second line",
         {lines({"/p/a.jpg"}), 0, 1},
         "a.jpg",
         {lines({"/p/a.jpg", "/p/a.jpg"}), 1, 2},
         true},
        {"a program changes nothing",
         {lines({"/p/a.jpg", "/p/b.txt"}), 0, 2},
         "Setup.EXE",
         {lines({"/p/a.jpg", "/p/b.txt"}), 0, 2},
         false},
    };
    for (const auto &c : cases) {
        // Works on a copy, because the call changes its arguments in place and the table is const.
        Lines h = c.before;
        EXPECT_EQ(recordInHistory(h.list, h.pos, h.count, QStringLiteral("/p/"), QString::fromUtf8(c.name)),
                  c.added)
            << c.what;
        EXPECT_EQ(h.list, c.after.list) << c.what;
        EXPECT_EQ(h.pos, c.after.pos) << c.what;
        EXPECT_EQ(h.count, c.after.count) << c.what;
    }
}

TEST(History, StepsStopAtBothEnds)
{
    const QStringList three = lines({"/p/a.jpg", "/q/b.txt", "/p/c.htm"});
    const struct {
        const char *what;
        QStringList list;
        int pos;
        int count;
        HistoryDirection direction;
        int target; // -1: no step
    } cases[] = {
        {"back from the last", three, 2, 3, HistoryDirection::Back, 1},
        {"back from the middle", three, 1, 3, HistoryDirection::Back, 0},
        {"back from the first", three, 0, 3, HistoryDirection::Back, -1},
        {"forward from the first", three, 0, 3, HistoryDirection::Forward, 1},
        {"forward from the middle", three, 1, 3, HistoryDirection::Forward, 2},
        {"forward from the last", three, 2, 3, HistoryDirection::Forward, -1},
        {"back while empty", {}, -1, 0, HistoryDirection::Back, -1},
        {"forward while empty", {}, -1, 0, HistoryDirection::Forward, -1},
        {"one line, back", lines({"/p/a.jpg"}), 0, 1, HistoryDirection::Back, -1},
        {"one line, forward", lines({"/p/a.jpg"}), 0, 1, HistoryDirection::Forward, -1},
    };
    for (const auto &c : cases) {
        const std::optional<HistoryStep> step = historyStepTarget(c.list, c.pos, c.count, c.direction);
        if (c.target < 0) {
            EXPECT_FALSE(step.has_value()) << c.what;
            continue;
        }
        // This must be an ASSERT, since the lines after it dereference the optional.
        ASSERT_TRUE(step.has_value()) << c.what;
        EXPECT_EQ(step->pos, c.target) << c.what;
        // The folder keeps its trailing slash, so joining the two parts gives back the exact line.
        EXPECT_EQ(step->folder + step->name, c.list.at(c.target)) << c.what;
    }
}

TEST(History, StepSplitsTheLineIntoFolderAndName)
{
    // The split falls right after the last slash. The dot in "v1.2" plays no part, and a line
    // without a slash gives an empty folder.
    const struct {
        const char *line;
        const char *folder;
        const char *name;
    } cases[] = {
        {"/home/u/pics/a.jpg", "/home/u/pics/", "a.jpg"},
        {"/a.jpg", "/", "a.jpg"},
        {"/home/u/v1.2/README", "/home/u/v1.2/", "README"},
        {"/home/u/my pics/Photo One.JPG", "/home/u/my pics/", "Photo One.JPG"},
        {"loose.txt", "", "loose.txt"},
    };
    for (const auto &c : cases) {
        // The split is seen through a step, so the line under test sits at index 1 and is reached
        // by going forward from 0.
        const QStringList list{QStringLiteral("/p/first.txt"), QString::fromUtf8(c.line)};
        const std::optional<HistoryStep> step = historyStepTarget(list, 0, 2, HistoryDirection::Forward);
        ASSERT_TRUE(step.has_value()) << c.line;
        EXPECT_EQ(step->folder, QString::fromUtf8(c.folder)) << c.line;
        EXPECT_EQ(step->name, QString::fromUtf8(c.name)) << c.line;
    }
}

// Viewing a, b, c, going back twice and viewing d: d sits after a, and forward still reaches b
// and c.
TEST(History, ViewingAfterGoingBackKeepsTheLaterLinesReachable)
{
    Lines h;
    // Starting from the empty state, the three views move pos to 0, 1 and 2.
    for (const char *name : {"a.jpg", "b.txt", "c.htm"})
        recordInHistory(h.list, h.pos, h.count, QStringLiteral("/p/"), QString::fromUtf8(name));
    EXPECT_EQ(h.pos, 2);

    std::vector<QString> shown;
    // Plays the caller's part by storing the new position after each step. A refused step leaves
    // the position alone and adds nothing to shown.
    auto step = [&](HistoryDirection d) {
        const std::optional<HistoryStep> s = historyStepTarget(h.list, h.pos, h.count, d);
        if (s) {
            h.pos = s->pos;
            shown.push_back(s->name);
        }
        return s.has_value();
    };
    EXPECT_TRUE(step(HistoryDirection::Back));
    EXPECT_TRUE(step(HistoryDirection::Back));
    EXPECT_FALSE(step(HistoryDirection::Back));
    EXPECT_EQ(h.pos, 0);

    // pos is 0 here, so d.bmp goes in at index 1 and b.txt and c.htm move on to 2 and 3.
    recordInHistory(h.list, h.pos, h.count, QStringLiteral("/p/"), QStringLiteral("d.bmp"));
    EXPECT_EQ(h.list, lines({"/p/a.jpg", "/p/d.bmp", "/p/b.txt", "/p/c.htm"}));
    EXPECT_EQ(h.pos, 1);
    EXPECT_EQ(h.count, 4);

    EXPECT_TRUE(step(HistoryDirection::Forward));
    EXPECT_TRUE(step(HistoryDirection::Forward));
    // Two steps forward have taken pos from 1 to 3, the last index, so a third is refused.
    EXPECT_FALSE(step(HistoryDirection::Forward));
    // Holds only files reached by a step: back to b.txt and a.jpg, then forward to b.txt and
    // c.htm. d.bmp was recorded, not stepped to.
    EXPECT_EQ(shown, (std::vector<QString>{"b.txt", "a.jpg", "b.txt", "c.htm"}));
}

TEST(History, StepRelistsOnlyWhenTheFolderDiffersFromTheShownFile)
{
    // The folder is compared with the direct folder of the shown file, so a file in a subfolder
    // counts as being elsewhere. With both strings empty the folders are equal and nothing is
    // listed again.
    const struct {
        const char *folder;
        const char *shown_path;
        bool relists;
    } cases[] = {
        {"/p/", "/p/b.txt", false},
        {"/p/", "/q/b.txt", true},
        {"/p/", "/p/sub/b.txt", true},
        {"/p/sub/", "/p/b.txt", true},
        {"/Home/", "/home/b.txt", true}, // case counts
        {"/p/", "", true},               // nothing shown yet
        {"", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(historyStepRelists(QString::fromUtf8(c.folder), QString::fromUtf8(c.shown_path)), c.relists)
            << c.folder << " " << c.shown_path;
}

TEST(History, LinesShowAsWebPagePictureOrOther)
{
    // This differs from fileKind, which gives KindProgram for names such as link.lnk; here they
    // fall under KindOther.
    const struct {
        const char *line;
        FileKind kind;
    } cases[] = {
        {"/p/PHOTO.JPG", KindPicture},
        {"/p/scan.tga", KindPicture},
        {"/p/page.HTM", KindWebPage},
        {"/p/shop.asp", KindWebPage},
        {"/p/notes.txt", KindOther},
        {"/p/README", KindOther},
        // Programs and shortcuts have no icon of their own in the history.
        {"/p/link.lnk", KindOther},
        {"/p/start.desktop", KindOther},
        {"/p/old.pif", KindOther},
        // Only the name's extension counts, not a dot in the folder.
        {"/p.jpg/readme", KindOther},
        {"/site.htm/a.gif", KindPicture},
    };
    for (const auto &c : cases)
        EXPECT_EQ(historyLineKind(QString::fromUtf8(c.line)), c.kind) << c.line;
}
