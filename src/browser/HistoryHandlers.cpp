// The history of viewed files.
#include "browser/FileKinds.h"
#include "browser/FileListModel.h"
#include "core/Extension.h"
#include "shell/TForm1.h"

#include <QListView>

// Places the current file right after the current history line and moves the position onto it.
// Later lines are kept, so viewing a file after stepping back inserts a line instead of cutting
// off the way forward.
void TForm1::AddToHistory()
{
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

void TForm1::historyStep(int delta)
{
    if (!mayLeaveText())
        return;
    const int pos = st.hist_pos + delta;
    // Covers the empty history too: from position -1 a step forward gives 0, which is not below a
    // count of 0, and a step back gives -2.
    if (pos < 0 || pos >= st.hist_count)
        return;
    st.hist_pos = pos;
    const QString line = st.hist_list.at(pos);
    st.cur_file = namePart(line);
    st.cur_path = folderPart(line);
    // The list is rebuilt only when the folder changes.
    if (st.cur_path != folderPart(st.shown_path))
        FillFileList();
    ShowFile();
}

void TForm1::speedbutton2Click()
{
    historyStep(-1);
}

void TForm1::SpeedButton3Click()
{
    historyStep(+1);
}

// Fills the file list with the recorded names in history order. Row and index in hist_list must
// stay equal, because entryFullPath() and fileFolder() look up the folder of a row that way.
void TForm1::ShowHistory()
{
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
    fileListModel->setIcons(ImageList1);
    fileListModel->setEntries(entries);
    ListView1->setViewMode(QListView::ListMode);
    ListView1->setIconSize(QSize(16, 16));
    ListView1->setGridSize(QSize());
    selectRow(st.hist_pos);
    // The step up from the history view leads to the top-level view.
    st.cur_path = QStringLiteral("/");
}

void TForm1::SpeedButton1Click()
{
    ShowHistory();
}
