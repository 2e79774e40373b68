#pragma once

#include <QString>
#include <QStringList>

// A `.desktop` file, the Linux shortcut: what it starts and where. Read the way the
// freedesktop desktop entry format writes it: the string escapes of a value are undone
// first, then the Exec line's quoting, then its field codes.
struct DesktopEntry {
    enum class Type {
        Application, // Type=Application, and an entry that names no type
        Link,        // Type=Link: opens its URL=
        Other,       // Type=Directory and anything unknown: nothing to start
    };

    Type type = Type::Application;
    QString exec;        // the Exec= value as written
    QString path;        // the Path= working folder, empty when none
    QString icon;        // the Icon= value
    QString name;        // Name=, in the user's language where the entry has it
    QString url;         // URL= of a link
    bool terminal = false; // Terminal=true: the program runs in a terminal window
    QStringList argv;    // Exec= as the program and its arguments, field codes expanded
    bool valid = false;  // a [Desktop Entry] group with something to start

    static DesktopEntry fromFile(const QString &filePath);
    // `location` is the entry's own path (for %k); `locale` picks the translated Name.
    static DesktopEntry fromText(const QString &text, const QString &location = QString(),
                                 const QString &locale = QString());

    // Undoes the escapes of a string value: \s \n \t \r \\ (and \; of lists). Any other
    // backslash is kept as written, for the Exec quoting to read.
    static QString unescapeValue(const QString &value);

    // What the field codes of an Exec line stand for. No files or URLs are ever passed.
    struct Fields {
        QString icon;     // %i: "--icon" and this, nothing when empty
        QString name;     // %c
        QString location; // %k
    };

    // Splits an (unescaped) Exec value into arguments without a shell: blanks separate them;
    // double quotes group them, with \" \` \$ \\ escaped inside; single quotes group them
    // literally, and a backslash outside quotes takes the next character as it is, as the
    // desktops' own launchers accept. Field codes are then expanded: %f %F %u %U and the
    // deprecated ones stand for nothing, and an argument made only of those is dropped;
    // "%%" is a percent sign. An unterminated quote gives no arguments at all.
    static QStringList splitExec(const QString &exec, const Fields &fields = Fields());

    // The argument list that runs `argv` in the terminal program `terminal` (a name or
    // path), by that terminal's own way of taking a program and its arguments.
    static QStringList inTerminal(const QString &terminal, const QStringList &argv);
};
