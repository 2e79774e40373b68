/*
 * Tests the step from a folder path to its parent, returned as an action and a parent path that is
 * empty unless the action is ListParent. One test takes single steps over a table of paths; the
 * other feeds each parent back in until the steps end.
 */
#include <gtest/gtest.h>

#include "browser/FolderUp.h"

#include <QStringList>

#include <ostream>

void PrintTo(FolderUpAction action, std::ostream *os)
{
    // Indexed by the enumerator's value, so these names must stay in the order in which
    // FolderUpAction numbers its actions.
    static const char *const names[] = {"StayAtTopLevel", "ShowTopLevel", "ListParent"};
    *os << names[static_cast<int>(action)];
}

TEST(FolderUp, StepUpFromEachKindOfPath)
{
    using enum FolderUpAction;
    const struct {
        const char *cur_path;
        FolderUpAction action;
        const char *parent;
    } cases[] = {
        {"", StayAtTopLevel, ""},
        {"/", ShowTopLevel, ""},
        {"/a/", ListParent, "/"},
        {"/a/b/", ListParent, "/a/"},
        {"/home/user name/My.Docs/", ListParent, "/home/user name/"},
        {"/a/b", ListParent, "/a/"}, // without its trailing "/"
        {"relative", ShowTopLevel, ""},
        {"relative/", ShowTopLevel, ""},
        {"a/b/", ListParent, "a/"},
        {"//", ListParent, "/"},
    };
    for (const auto &c : cases) {
        const FolderUpStep step = folderUpStep(QString::fromUtf8(c.cur_path));
        EXPECT_EQ(step.action, c.action) << '"' << c.cur_path << '"';
        EXPECT_EQ(step.parent, QString::fromUtf8(c.parent)) << '"' << c.cur_path << '"';
    }
}

// Stepping up repeatedly always reaches the top-level view, one folder at a time.
TEST(FolderUp, RepeatedStepsEndAtTheTopLevel)
{
    QStringList visited;
    QString path = QStringLiteral("/home/u/pics/2020/");
    // The bound stops a step that fails to shorten the path from looping for ever. This path needs
    // five rounds: four parents, then ShowTopLevel.
    for (int guard = 0; guard < 10; ++guard) {
        const FolderUpStep step = folderUpStep(path);
        if (step.action != FolderUpAction::ListParent) {
            EXPECT_EQ(step.action, FolderUpAction::ShowTopLevel);
            break;
        }
        path = step.parent;
        visited.append(path);
    }
    EXPECT_EQ(visited, (QStringList{"/home/u/pics/", "/home/u/", "/home/", "/"}));
}
