/*
 * Works out one step up purely from the path text, without looking at the disk, and leaves acting
 * on the result to the caller.
 */
#include "browser/FolderUp.h"

FolderUpStep folderUpStep(const QString &cur_path)
{
    if (cur_path.isEmpty())
        return {FolderUpAction::StayAtTopLevel, {}};
    if (cur_path == QLatin1String("/"))
        return {FolderUpAction::ShowTopLevel, {}};
    QString path = cur_path;
    if (path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {FolderUpAction::ShowTopLevel, {}};
    return {FolderUpAction::ListParent, path.left(slash + 1)};
}
