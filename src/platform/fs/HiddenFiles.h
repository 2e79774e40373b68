#pragma once

#include <QSet>
#include <QString>

// The hidden-file convention of Linux desktops: a name is hidden when it starts with "." or
// is listed, one name a line, in the `.hidden` file of its folder (the list file managers
// honour). Folder paths may or may not end with "/".
class HiddenFiles
{
public:
    static constexpr const char *listName = ".hidden";
    // A list longer than this is not a list of names; reading stops there and `hide` refuses
    // to rewrite it rather than drop what it could not read.
    static constexpr qint64 maxListBytes = 16 * 1024 * 1024;

    static bool isDotName(const QString &name) { return name.startsWith(u'.'); }

    // The names listed in the folder's `.hidden` file; empty when there is none.
    static QSet<QString> listed(const QString &folder);

    static bool isHidden(const QString &folder, const QString &name);

    // Marks `name` hidden for later listings by adding it to the folder's `.hidden` file,
    // replaced atomically. Does nothing when the name is hidden already. Throws GlimError
    // naming the file when it cannot be written.
    static void hide(const QString &folder, const QString &name);
};
