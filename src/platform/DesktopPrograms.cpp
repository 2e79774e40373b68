/*
 * Turns a colon-separated list of desktop names into an ordered list of program names to try,
 * without repeats. Both public functions keep a static table and pass it to pick, which does the
 * matching and ordering. Nothing here looks at what is installed; the caller walks the result and
 * takes the first that works.
 */
#include "platform/DesktopPrograms.h"

namespace {

struct DesktopPrograms {
    QStringList desktops; // names as XDG_CURRENT_DESKTOP gives them
    QStringList programs;
};

// `out` comes in with the names that must stay in front. With "ubuntu:GNOME" and the settings
// table, "ubuntu" matches no row, "GNOME" puts gnome-control-center first, and the second pass
// adds the rest from systemsettings on.
QStringList pick(const QString &currentDesktops, const QList<DesktopPrograms> &table, QStringList out)
{
    for (const QString &name : currentDesktops.split(u':', Qt::SkipEmptyParts)) {
        for (const DesktopPrograms &row : table) {
            if (!row.desktops.contains(name.trimmed(), Qt::CaseInsensitive))
                continue;
            for (const QString &p : row.programs) {
                if (!out.contains(p))
                    out.append(p);
            }
        }
    }
    for (const DesktopPrograms &row : table) {
        for (const QString &p : row.programs) {
            if (!out.contains(p))
                out.append(p);
        }
    }
    return out;
}

} // namespace

QStringList settingsPrograms(const QString &currentDesktops)
{
    static const QList<DesktopPrograms> table = {
        {{"GNOME", "Unity"}, {"gnome-control-center"}},
        {{"KDE"}, {"systemsettings", "systemsettings5"}},
        {{"XFCE"}, {"xfce4-settings-manager"}},
        {{"LXQt"}, {"lxqt-config"}},
        {{"MATE"}, {"mate-control-center"}},
        {{"X-Cinnamon", "Cinnamon"}, {"cinnamon-settings"}},
        {{"Budgie"}, {"budgie-control-center"}},
        {{"Pantheon"}, {"io.elementary.settings", "io.elementary.switchboard"}},
        {{"Deepin", "DDE"}, {"dde-control-center"}},
        {{"COSMIC"}, {"cosmic-settings"}},
        {{"LXDE"}, {"lxappearance"}},
    };
    return pick(currentDesktops, table, {});
}

QStringList terminalPrograms(const QString &currentDesktops)
{
    // The row without desktop names cannot match in pick's first pass, so its terminals come after
    // those of a named desktop.
    static const QList<DesktopPrograms> table = {
        {{"GNOME", "Unity", "Budgie", "X-Cinnamon", "Cinnamon"}, {"gnome-terminal", "kgx", "ptyxis"}},
        {{"KDE"}, {"konsole"}},
        {{"XFCE"}, {"xfce4-terminal"}},
        {{"MATE"}, {"mate-terminal"}},
        {{}, {"terminator", "alacritty", "kitty", "foot", "urxvt", "xterm"}},
    };
    // Only terminals known to take a program and its arguments as separate arguments
    // (DesktopEntry::inTerminal); Debian's alternatives name the terminal the system chose.
    return pick(currentDesktops, table, {QStringLiteral("x-terminal-emulator")});
}
