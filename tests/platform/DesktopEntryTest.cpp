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

// Exec= lines as they stand in a file: the value's string escapes are undone before the
// quoting, then the field codes are expanded; nothing ever reaches a shell.
TEST(DesktopEntry, ExecLineEscapesQuotingAndFieldCodes)
{
    const struct {
        const char *exec; // the text after "Exec=" in the file
        QStringList argv;
    } cases[] = {
        // "\\$HOME" in the file is \$HOME after the string escapes, $HOME after the quoting.
        {R"(echo "\\$HOME")", {"echo", "$HOME"}},
        // Four backslashes are one literal backslash in a quoted argument.
        {R"(printf "a\\\\b")", {"printf", "a\\b"}},
        {R"(echo "\"quoted\"" "\`date\`")", {"echo", "\"quoted\"", "`date`"}},
        // \s is a blank: inside quotes part of the argument, outside a separator.
        {R"(echo "a\sb" c\sd)", {"echo", "a b", "c", "d"}},
        {R"(echo "one\ntwo" "tab\there")", {"echo", "one\ntwo", "tab\there"}},
        // Characters that mean something to a shell arrive as they are.
        {R"(sh -c 'echo $1; rm x' "a|b>c")", {"sh", "-c", "echo $1; rm x", "a|b>c"}},
        {R"(tool --name=%c %k %i)", {"tool", "--name=Editor", "/apps/editor.desktop", "--icon", "ed-icon"}},
        // No files or URLs are handed over: a code on its own goes, one inside an argument leaves the rest.
        {R"(tool %f %F %u "%U" --file=%f x)", {"tool", "--file=", "x"}},
        {R"(tool 50%% %d %D %n %N %v %m)", {"tool", "50%"}},
        {R"(tool "")", {"tool", ""}},
        // A quote left open makes the line unusable rather than guessed at.
        {R"(tool "unterminated)", {}},
    };
    for (const auto &c : cases) {
        const QString text = QStringLiteral("[Desktop Entry]\nName=Editor\nIcon=ed-icon\nExec=") +
                             QString::fromUtf8(c.exec) + u'\n';
        const DesktopEntry e = DesktopEntry::fromText(text, QStringLiteral("/apps/editor.desktop"));
        EXPECT_EQ(e.argv, c.argv) << c.exec;
        EXPECT_EQ(e.valid, !c.argv.isEmpty()) << c.exec;
    }
    // Without an icon, %i stands for nothing at all.
    EXPECT_EQ(DesktopEntry::fromText(QStringLiteral("[Desktop Entry]\nExec=tool %i\n")).argv,
              QStringList{QStringLiteral("tool")});
}

TEST(DesktopEntry, TypesTerminalAndTranslatedName)
{
    using Type = DesktopEntry::Type;
    const struct {
        const char *text;
        Type type;
        bool valid, terminal;
        const char *url;
    } cases[] = {
        {"Type=Application\nExec=top\nTerminal=true", Type::Application, true, true, ""},
        {"Exec=top\nTerminal=false", Type::Application, true, false, ""},
        {"Type=Link\nURL=https://example.org/a?b=1", Type::Link, true, false, "https://example.org/a?b=1"},
        {"Type=Link\nURL=file:///home/u/My\\sNotes.txt", Type::Link, true, false, "file:///home/u/My Notes.txt"},
        {"Type=Link\nExec=top", Type::Link, false, false, ""},
        {"Type=Directory\nExec=top", Type::Other, false, false, ""},
        {"Type=Application\nTerminal=true", Type::Application, false, true, ""},
    };
    for (const auto &c : cases) {
        const DesktopEntry e =
            DesktopEntry::fromText(QStringLiteral("[Desktop Entry]\n") + QString::fromUtf8(c.text) + u'\n');
        EXPECT_EQ(e.type, c.type) << c.text;
        EXPECT_EQ(e.valid, c.valid) << c.text;
        EXPECT_EQ(e.terminal, c.terminal) << c.text;
        EXPECT_EQ(e.url, QString::fromUtf8(c.url)) << c.text;
    }
    const QString named = QStringLiteral(
        "[Desktop Entry]\nName=Editor\nName[de]=Bearbeiter\nName[de_AT]=Editor AT\nExec=tool %c\n");
    const struct {
        const char *locale, *name;
    } names[] = {{"de_AT", "Editor AT"}, {"de_DE", "Bearbeiter"}, {"fr_FR", "Editor"}, {"", "Editor"}};
    for (const auto &n : names) {
        const DesktopEntry e = DesktopEntry::fromText(named, QString(), QString::fromLatin1(n.locale));
        EXPECT_EQ(e.argv, (QStringList{QStringLiteral("tool"), QString::fromUtf8(n.name)})) << n.locale;
    }
}

TEST(DesktopEntry, TerminalsTakeTheProgramAndItsArgumentsTheirOwnWay)
{
    const QStringList command{QStringLiteral("vim"), QStringLiteral("my notes.txt")};
    const struct {
        const char *terminal;
        QStringList argv;
    } cases[] = {
        {"/usr/bin/gnome-terminal", {"/usr/bin/gnome-terminal", "--", "vim", "my notes.txt"}},
        {"/usr/bin/xfce4-terminal", {"/usr/bin/xfce4-terminal", "-x", "vim", "my notes.txt"}},
        {"/usr/bin/mate-terminal", {"/usr/bin/mate-terminal", "-x", "vim", "my notes.txt"}},
        {"/usr/bin/konsole", {"/usr/bin/konsole", "-e", "vim", "my notes.txt"}},
        {"/usr/bin/x-terminal-emulator", {"/usr/bin/x-terminal-emulator", "-e", "vim", "my notes.txt"}},
        {"/usr/bin/kitty", {"/usr/bin/kitty", "vim", "my notes.txt"}},
        {"foot", {"foot", "vim", "my notes.txt"}},
        {"xterm", {"xterm", "-e", "vim", "my notes.txt"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopEntry::inTerminal(QString::fromLatin1(c.terminal), command), c.argv) << c.terminal;
}
