/*
 * Decides what opening a file does without doing it: a zone command is judged first, then the
 * file's extension, and the result carries the action with its target. The other functions find
 * the folder to open from and recognise starts of desktop entries.
 */
#include "browser/Dispatch.h"

#include "browser/FileKinds.h"
#include "core/Extension.h"

OpenDecision decideOpen(const QString &folder, const QString &fileName, const QString &zoneCommand,
                        bool html_source)
{
    if (!zoneCommand.isEmpty()) {
        if (isWebAddress(zoneCommand))
            return {OpenAction::OpenAddress, zoneCommand};
        if (isProgramExt(fileExtension(namePart(zoneCommand))))
            return {OpenAction::StartZoneProgram, zoneCommand};
    }
    const QString ext = fileExtension(fileName);
    // Joined without a separator, so `folder` must end with a slash.
    const QString path = folder + fileName;
    if (isProgramExt(ext))
        return {OpenAction::StartFile, path};
    // With html_source set, a web page falls through to the tests below, which end in ShowText.
    if (isWebExt(ext) && !html_source)
        return {OpenAction::ShowWebPage, path};
    if (isPictureExt(ext))
        return {OpenAction::ShowPicture, path};
    return {OpenAction::ShowText, path};
}

QString folderOfCurrentFile(bool hist_view, const QStringList &hist_list, int currentRow,
                            const QString &cur_path)
{
    if (hist_view && currentRow >= 0 && currentRow < hist_list.size())
        return folderPart(hist_list.at(currentRow));
    return cur_path;
}

bool isDesktopEntry(const QString &path)
{
    return fileExtension(namePart(path)) == QLatin1String(".desktop");
}

bool startsDesktopEntry(const OpenDecision &decision)
{
    return (decision.action == OpenAction::StartFile || decision.action == OpenAction::StartZoneProgram) &&
           isDesktopEntry(decision.target);
}
