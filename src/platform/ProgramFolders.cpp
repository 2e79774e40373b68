/*
 * Works on path text alone: the caller says what is writable or exists, and nothing here looks at
 * the disk. The results pass through withSlash(), so paths can be compared and joined in one form.
 */
#include "platform/ProgramFolders.h"

#include <QDir>

namespace ProgramFolders
{

namespace
{

QString withSlash(const QString &folder)
{
    // An empty folder means a missing one and must stay empty: a slash added to it would name the
    // root.
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

} // namespace

bool isSystemFolder(const QString &folder, bool writable)
{
    if (!writable)
        return true;
    static const char *const prefixes[] = {"/usr/", "/opt/", "/bin/", "/sbin/", "/lib/", "/snap/",
                                           "/app/", "/nix/store/", "/gnu/store/"};
    // The closing slash makes prefixes match whole folder names: "/usr" becomes "/usr/" and
    // matches, "/usrlocal/" does not.
    const QString path = withSlash(QDir::cleanPath(folder));
    for (const char *prefix : prefixes)
        if (path.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

QString firstFolder(const QString &programFolder, bool programFolderWritable, const QString &pictures,
                    const QString &home)
{
    if (!programFolder.isEmpty() && !isSystemFolder(programFolder, programFolderWritable))
        return withSlash(programFolder);
    if (!pictures.isEmpty())
        return withSlash(pictures);
    return withSlash(home);
}

QStringList dataFolders(const QString &programFolder, const QString &relativeDataFolder,
                        const QStringList &desktopDataFolders)
{
    QStringList out;
    const auto add = [&out](const QString &folder) {
        // Cleaning resolves ".." as text, so "/usr/bin/" with "../share/glimmerdeck" gives
        // "/usr/share/glimmerdeck/", and the same folder reached through "/usr/share" is not
        // listed twice.
        const QString f = withSlash(QDir::cleanPath(folder));
        if (!f.isEmpty() && !out.contains(f))
            out.append(f);
    };
    add(programFolder);
    if (!relativeDataFolder.isEmpty())
        add(programFolder + u'/' + relativeDataFolder);
    for (const QString &dir : desktopDataFolders)
        if (!dir.isEmpty())
            add(dir + QStringLiteral("/glimmerdeck"));
    return out;
}

} // namespace ProgramFolders
