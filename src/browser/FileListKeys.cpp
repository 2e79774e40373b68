// The file list's keys beyond Up and Down: Enter, Backspace, the context-menu
// keys, F5, and the keys that jump (Home, End, PgUp, PgDn), which show the file
// they land on as Up and Down do.
#include "browser/FileListController.h"

#include "browser/FileKinds.h"
#include "browser/FileListModel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListView>

#include <utility>

bool FileListController::isJumpKey(int key)
{
    return key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

bool FileListController::ListView1MoreKeys(QKeyEvent *e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // What a click does on the selected entry.
        ListView1Click();
        return true;
    }
    if (key == Qt::Key_Backspace && mods == Qt::NoModifier) {
        FolderUp();
        return true;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        popUpMenuAtSelection();
        return true;
    }
    if (key == Qt::Key_F5 && mods == Qt::NoModifier) {
        refreshKeepingSelection();
        return true;
    }
    if (isJumpKey(key) && mods == Qt::NoModifier) {
        jumpAndShow(e);
        return true;
    }
    return false;
}

void FileListController::popUpMenuAtSelection()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    ListView1->scrollTo(fileListModel->index(row));
    const QRect r = ListView1->visualRect(fileListModel->index(row));
    // In the icon column, where a right press opens the same menu.
    ListView1MouseDown(Qt::RightButton, QPoint(std::min(10, std::max(r.left(), 0)), r.center().y()));
}

void FileListController::refreshKeepingSelection()
{
    ProgramState &st = m_ctx.st;
    const int row = selectedRow();
    const QString caption = row >= 0 ? fileListModel->entry(row).caption : QString();
    if (st.hist_view) {
        // The history view lists the history again, not the folder behind it.
        m_ctx.routines.ShowHistory();
        if (row >= 0 && row < fileListModel->rowCount())
            selectRow(row);
        return;
    }
    FillFileList();
    if (caption.isEmpty())
        return;
    const QList<ListEntry> &entries = fileListModel->entries();
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).caption == caption) {
            selectRow(i);
            ListView1->scrollTo(fileListModel->index(i));
            return;
        }
}

void FileListController::jumpAndShow(QKeyEvent *e)
{
    ProgramState &st = m_ctx.st;
    const int before = selectedRow();
    {
        // The list moves its selection itself, as it always did; this filter lets
        // the forwarded key through.
        const bool was = std::exchange(m_forwardingKey, true);
        QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
        QCoreApplication::sendEvent(ListView1, &copy);
        m_forwardingKey = was;
    }
    const int row = currentRow();
    if (row < 0 || topLevelShown())
        return;
    if (row != selectedRow())
        selectRow(row);
    if (row == before)
        return;
    const ListEntry entry = fileListModel->entry(row);
    if (entry.kind == KindFolder)
        return;
    st.cur_file = entry.caption;
    if (!st.hist_view)
        m_ctx.routines.AddToHistory();
    m_ctx.routines.ShowFile();
}
