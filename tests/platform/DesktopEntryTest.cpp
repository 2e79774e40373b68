#include "platform/DesktopEntry.h"

#include <gtest/gtest.h>

TEST(DesktopEntry, ExecIsSplitWithoutAShell)
{
    const struct { const char *exec; QStringList argv; } cases[] = {
        {"gimp-2.10 %U", {"gimp-2.10"}},
        {"\"/opt/My Apps/tool\" --open %f", {"/opt/My Apps/tool", "--open"}},
        {"sh -c \"echo \\\"hi\\\"; rm x\"", {"sh", "-c", "echo \"hi\"; rm x"}},
        {"printf 100%%", {"printf", "100%"}},
        {"a  b\tc", {"a", "b", "c"}},
        {"\"\" x", {"", "x"}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopEntry::splitExec(QString::fromUtf8(c.exec)), c.argv) << c.exec;
}

TEST(DesktopEntry, ReadsTheMainGroupOnly)
{
    const DesktopEntry e = DesktopEntry::fromText(QStringLiteral(
        "# comment\n[Desktop Entry]\nName=Editor\nExec=editor --new %F\nPath=/tmp/work\nIcon=accessories-text-editor\n"
        "[Desktop Action Other]\nExec=other\n"));
    EXPECT_TRUE(e.valid);
    EXPECT_EQ(e.argv, (QStringList{QStringLiteral("editor"), QStringLiteral("--new")}));
    EXPECT_EQ(e.path, QStringLiteral("/tmp/work"));
    EXPECT_EQ(e.icon, QStringLiteral("accessories-text-editor"));
    EXPECT_FALSE(DesktopEntry::fromText(QStringLiteral("[Desktop Action X]\nExec=x\n")).valid);
    EXPECT_FALSE(DesktopEntry::fromFile(QStringLiteral("/nonexistent/x.desktop")).valid);
}
