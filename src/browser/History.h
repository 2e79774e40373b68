#pragma once

#include "browser/FileKinds.h"

#include <QString>
#include <QStringList>

#include <optional>

// The history of viewed files is three values of the program state: the lines (full paths,
// folder with its trailing "/" then the name), the index of the current line (-1 while the
// list is empty) and the number of lines. The functions take them as they are kept, so that
// a call reads recordInHistory(st.hist_list, st.hist_pos, st.hist_count, ...).

// Whether viewing this file leaves a line: ".exe" and ".com" files (in any case) are started,
// never viewed, so they are not recorded. Shortcuts and every other file are.
bool isRecordedInHistory(const QString &fileName);

// Records folder + fileName as the current line, unless isRecordedInHistory() says no.
// The line goes right after the current one (appended when that is the last): nothing is ever
// dropped, so the lines that followed stay reachable by stepping forward. Position and count
// both grow by one. Returns whether a line was added.
bool recordInHistory(QStringList &hist_list, int &hist_pos, int &hist_count, const QString &folder,
                     const QString &fileName);

// The two steps through the history; the value is the change of position.
enum class HistoryDirection : int { Back = -1, Forward = +1 };

// Where a step leads: the new position and the line there, split into the folder (the new
// cur_path, with its trailing "/") and the name (the new cur_file).
struct HistoryStep {
    int pos = -1;
    QString folder;
    QString name;
};

// The step from hist_pos in the given direction, or nothing when it would leave the lines in
// use (back from the first, forward from the last, either way while the history is empty).
std::optional<HistoryStep> historyStepTarget(const QStringList &hist_list, int hist_pos, int hist_count,
                                             HistoryDirection direction);

// Whether a step to a file in `folder` must rebuild the file list: only when the folder
// differs from that of the file on show (exact, case-sensitive), so stepping within the
// listed folder keeps the list and its selection as they are.
bool historyStepRelists(const QString &folder, const QString &shown_path);

// The kind a history line is listed with. Only web pages and pictures get their own icon;
// programs, shortcuts and everything else are KindOther here, unlike in a folder listing.
FileKind historyLineKind(const QString &line);
