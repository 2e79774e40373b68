#pragma once

#include <QString>
#include <QStringList>

// A `.desktop` file, the Linux shortcut: what it starts and where.
struct DesktopEntry {
    QString exec;        // the Exec= value as written
    QString path;        // the Path= working folder, empty when none
    QString icon;        // the Icon= value
    QStringList argv;    // Exec= split into the program and its arguments, field codes removed
    bool valid = false;  // a [Desktop Entry] group with a usable Exec=

    static DesktopEntry fromFile(const QString &filePath);
    static DesktopEntry fromText(const QString &text);

    // Splits an Exec= value the way the desktop entry format quotes it: blanks
    // separate arguments, double quotes group them (with \" \` \$ \\ escaped
    // inside), and field codes (%f %F %u %U %i %c %k ...) are dropped; "%%" is a
    // percent sign.
    static QStringList splitExec(const QString &exec);
};
