/*
 * Checks the order in which settings programs and terminals are offered for a colon-separated list
 * of desktop names. Each table row gives such a list and the names that must lead the result,
 * while the rest of the result is checked only for membership. The last test goes through
 * LinuxPlatform itself, with PATH changed for the length of one call.
 */
#include "platform/DesktopPrograms.h"
#include "platform/LinuxPlatform.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(DesktopPrograms, TheCurrentDesktopsSettingsProgramComesFirst)
{
    // Names match in either case ("kde" gives the same as "KDE"), and several known names add up
    // in list order: "Budgie:GNOME" leads with Budgie's program, then GNOME's.
    const struct {
        const char *desktops;
        QStringList first;
    } cases[] = {
        {"GNOME", {"gnome-control-center"}},
        {"ubuntu:GNOME", {"gnome-control-center"}},
        {"KDE", {"systemsettings", "systemsettings5"}},
        {"kde", {"systemsettings", "systemsettings5"}},
        {"XFCE", {"xfce4-settings-manager"}},
        {"LXQt", {"lxqt-config"}},
        {"MATE", {"mate-control-center"}},
        {"X-Cinnamon", {"cinnamon-settings"}},
        {"Budgie:GNOME", {"budgie-control-center", "gnome-control-center"}},
        {"Pantheon", {"io.elementary.settings", "io.elementary.switchboard"}},
        // No desktop named, or one without a settings program of its own: the table's order.
        {"", {"gnome-control-center", "systemsettings"}},
        {"i3", {"gnome-control-center", "systemsettings"}},
    };
    const QStringList all = settingsPrograms(QString());
    for (const auto &c : cases) {
        const QStringList programs = settingsPrograms(QString::fromLatin1(c.desktops));
        EXPECT_EQ(programs.mid(0, c.first.size()), c.first) << c.desktops;
        // The others follow, each once, so an installed one is still found.
        EXPECT_EQ(QStringList(programs).size(), all.size()) << c.desktops;
        // Equal length together with a count of one for each name proves a pure reordering:
        // nothing is lost, doubled or added.
        for (const QString &p : all)
            EXPECT_EQ(programs.count(p), 1) << c.desktops << " " << p.toStdString();
    }
}

TEST(DesktopPrograms, TerminalsStartWithTheSystemsChoiceThenTheDesktopsOwn)
{
    const struct {
        const char *desktops;
        QStringList first;
    } cases[] = {
        {"", {"x-terminal-emulator", "gnome-terminal"}},
        {"KDE", {"x-terminal-emulator", "konsole"}},
        {"XFCE", {"x-terminal-emulator", "xfce4-terminal"}},
        {"MATE", {"x-terminal-emulator", "mate-terminal"}},
    };
    for (const auto &c : cases) {
        const QStringList terminals = terminalPrograms(QString::fromLatin1(c.desktops));
        EXPECT_EQ(terminals.mid(0, c.first.size()), c.first) << c.desktops;
        EXPECT_TRUE(terminals.contains(QStringLiteral("xterm"))) << c.desktops;
    }
}

// With none of the settings programs on PATH the platform says so instead of starting one.
TEST(DesktopPrograms, NoSettingsProgramOnPathIsReported)
{
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // PATH belongs to the whole process, so it names the empty folder just for this call and is
    // put back before the result is checked.
    qputenv("PATH", QFile::encodeName(empty.path()));
    LinuxPlatform platform;
    const bool started = platform.openControlPanel();
    qputenv("PATH", path);
    EXPECT_FALSE(started);
}
