#pragma once

#include <QString>
#include <QStringList>

// Which of the desktops' own programs to look for on PATH, by the desktop the user runs.
// `currentDesktops` is XDG_CURRENT_DESKTOP: desktop names separated by ":", most specific
// first ("ubuntu:GNOME"), compared without regard to case.

// The settings programs: those of the named desktops first, in their order, then those
// of every other desktop, so a session that names none still finds the installed one.
QStringList settingsPrograms(const QString &currentDesktops);

// The terminal programs for entries that ask for one: the system's chosen terminal first,
// then the named desktops' own, then the others.
QStringList terminalPrograms(const QString &currentDesktops);
