/*
 * Keeps the rules of the viewing history as free functions over a list of lines, a position and a
 * count that the caller owns. recordInHistory() changes all three together, while
 * historyStepTarget() only computes where a step would land, so the caller decides whether to
 * store the new position.
 */
#include "browser/History.h"

#include "core/Extension.h"

bool isRecordedInHistory(const QString &fileName)
{
    const QString ext = fileExtension(fileName);
    return ext != QLatin1String(".exe") && ext != QLatin1String(".com");
}

bool recordInHistory(QStringList &hist_list, int &hist_pos, int &hist_count, const QString &folder,
                     const QString &fileName)
{
    if (!isRecordedInHistory(fileName))
        return false;
    const QString line = folder + fileName;
    // With three lines and position 0 the new line goes in at index 1, and the former second line
    // moves to index 2.
    if (hist_pos + 1 == hist_count)
        hist_list.append(line);
    else
        hist_list.insert(hist_pos + 1, line);
    ++hist_count;
    ++hist_pos;
    return true;
}

std::optional<HistoryStep> historyStepTarget(const QStringList &hist_list, int hist_pos, int hist_count,
                                             HistoryDirection direction)
{
    const int pos = hist_pos + static_cast<int>(direction);
    // hist_count is the bound the history keeps; the list size only guards the read.
    if (pos < 0 || pos >= hist_count || pos >= hist_list.size())
        return std::nullopt;
    const QString &line = hist_list.at(pos);
    return HistoryStep{pos, folderPart(line), namePart(line)};
}

bool historyStepRelists(const QString &folder, const QString &shown_path)
{
    return folder != folderPart(shown_path);
}

FileKind historyLineKind(const QString &line)
{
    const QString ext = fileExtension(namePart(line));
    if (isWebExt(ext))
        return KindWebPage;
    if (isPictureExt(ext))
        return KindPicture;
    return KindOther;
}
