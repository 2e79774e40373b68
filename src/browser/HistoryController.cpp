/*
 * Applies the history rules to the program state and brings the file list and the viewer in line
 * with the result. Recording touches only the state. A step writes the new position, file and
 * folder first, then relists if the folder changed, and shows the file last. Showing the history
 * puts the recorded lines into the list in their own order, so a row number is also a history
 * index.
 */
#include "browser/HistoryController.h"

#include "browser/FileListController.h"
#include "browser/FileListModel.h"
#include "browser/History.h"
#include "core/Extension.h"
#include "shell/Guard.h"

#include <QAction>
#include <QListView>

HistoryController::HistoryController(const FormContext &ctx, FileListController &fileList, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_fileList(fileList)
{
    connectGuarded(m_fileList.History1, &QAction::triggered, this, m_ctx.dialogs,
                   &HistoryController::SpeedButton1Click);
}

void HistoryController::AddToHistory()
{
    ProgramState &st = m_ctx.st;
    recordInHistory(st.hist_list, st.hist_pos, st.hist_count, st.cur_path, st.cur_file);
}

void HistoryController::historyStep(HistoryDirection direction)
{
    ProgramState &st = m_ctx.st;
    // Asked before anything changes, so a refusal leaves position, file and folder as they were.
    if (!m_ctx.routines.mayLeaveText())
        return;
    const std::optional<HistoryStep> step = historyStepTarget(st.hist_list, st.hist_pos, st.hist_count, direction);
    if (!step)
        return;
    st.hist_pos = step->pos;
    st.cur_file = step->name;
    st.cur_path = step->folder;
    // shown_path still names the file viewed before, because ShowFile() has yet to run; the test
    // therefore compares the new folder with the old one.
    if (historyStepRelists(st.cur_path, st.shown_path))
        m_fileList.FillFileList();
    m_ctx.routines.ShowFile();
}

void HistoryController::speedbutton2Click()
{
    historyStep(HistoryDirection::Back);
}

void HistoryController::SpeedButton3Click()
{
    historyStep(HistoryDirection::Forward);
}

void HistoryController::ShowHistory()
{
    ProgramState &st = m_ctx.st;
    if (st.hist_list.isEmpty())
        return;
    st.hist_view = true;
    QList<ListEntry> entries;
    entries.reserve(st.hist_list.size());
    for (const QString &line : st.hist_list)
        entries.append({namePart(line), historyLineKind(line)});
    QListView *list = m_fileList.ListView1;
    m_fileList.fileListModel->setIcons(m_fileList.ImageList1);
    m_fileList.fileListModel->setEntries(entries);
    list->setViewMode(QListView::ListMode);
    list->setIconSize(QSize(16, 16));
    list->setGridSize(QSize());
    m_fileList.selectRow(st.hist_pos);
    // The step up from the history view leads to the top-level view.
    st.cur_path = QStringLiteral("/");
}

void HistoryController::SpeedButton1Click()
{
    ShowHistory();
}
