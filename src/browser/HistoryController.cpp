#include "browser/HistoryController.h"

#include "browser/FileKinds.h"
#include "browser/FileListController.h"
#include "browser/FileListModel.h"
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
    const QString ext = fileExtension(st.cur_file);
    if (ext == QLatin1String(".exe") || ext == QLatin1String(".com"))
        return;
    const QString entry = st.cur_path + st.cur_file;
    if (st.hist_pos + 1 == st.hist_count)
        st.hist_list.append(entry);
    else
        st.hist_list.insert(st.hist_pos + 1, entry);
    ++st.hist_count;
    ++st.hist_pos;
}

void HistoryController::historyStep(int delta)
{
    ProgramState &st = m_ctx.st;
    if (!m_ctx.routines.mayLeaveText())
        return;
    const int pos = st.hist_pos + delta;
    if (pos < 0 || pos >= st.hist_count)
        return;
    st.hist_pos = pos;
    const QString line = st.hist_list.at(pos);
    st.cur_file = namePart(line);
    st.cur_path = folderPart(line);
    // The list is rebuilt only when the folder changes.
    if (st.cur_path != folderPart(st.shown_path))
        m_fileList.FillFileList();
    m_ctx.routines.ShowFile();
}

void HistoryController::speedbutton2Click()
{
    historyStep(-1);
}

void HistoryController::SpeedButton3Click()
{
    historyStep(+1);
}

void HistoryController::ShowHistory()
{
    ProgramState &st = m_ctx.st;
    if (st.hist_list.isEmpty())
        return;
    st.hist_view = true;
    QList<ListEntry> entries;
    entries.reserve(st.hist_list.size());
    for (const QString &line : st.hist_list) {
        const QString name = namePart(line);
        const QString ext = fileExtension(name);
        entries.append({name, isWebExt(ext) ? KindWebPage : isPictureExt(ext) ? KindPicture : KindOther});
    }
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
