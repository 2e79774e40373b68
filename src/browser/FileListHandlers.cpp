// The file list of the main window: FillFileList and the kind filter.
#include "browser/FileKinds.h"
#include "browser/FileListModel.h"
#include "browser/FolderListing.h"
#include "platform/Platform.h"
#include "shell/TForm1.h"

#include <QAction>
#include <QGuiApplication>
#include <QListView>
#include <QToolButton>

// Rebuilds the list for st.cur_path and ends with nothing selected. A non-empty path is listed
// through m_listing with the st.show_kind filter; an empty one is handed to FolderUp.
void TForm1::FillFileList()
{
    st.hist_view = false;
    ListView1->hide();
    if (st.cur_path.isEmpty()) {
        // The top-level view is showing: "up" from the root shows it again.
        st.cur_path = QStringLiteral("/");
        FolderUp();
    } else {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        fileListModel->setIcons(ImageList1);
        fileListModel->setEntries(m_listing->list(st.cur_path, st.show_kind));
        ListView1->setIconSize(QSize(16, 16));
        ListView1->setViewMode(QListView::ListMode);
        // An invalid size turns the grid off; a grid left set by an icon view would still space
        // out the rows here.
        ListView1->setGridSize(QSize());
        ListView1->setWordWrap(false);
        QGuiApplication::restoreOverrideCursor();
        setWindowTitle(st.cur_path);
    }
    ListView1->clearSelection();
    ListView1->setCurrentIndex(QModelIndex());
    ListView1->show();
}

void TForm1::All1Click()
{
    // Set before FillFileList, which reads the filter from st; the four handlers below work the
    // same way.
    st.show_kind = ShowAllKinds;
    FillFileList();
}

void TForm1::Blue1Click()
{
    st.show_kind = KindOther;
    FillFileList();
}

void TForm1::Green1Click()
{
    st.show_kind = KindPicture;
    FillFileList();
}

void TForm1::Red1Click()
{
    st.show_kind = KindWebPage;
    FillFileList();
}

void TForm1::Executable1Click()
{
    st.show_kind = KindProgram;
    FillFileList();
}

void TForm1::connectFileListHandlers()
{
    // FillFileList dereferences m_listing for a non-empty path, so this has to run before the
    // first such call.
    m_listing = std::make_unique<FolderListing>(m_platform);
    const struct {
        QToolButton *button;
        QAction *action;
        void (TForm1::*handler)();
    } filters[] = {
        {SpeedButton5, All1, &TForm1::All1Click},     {SpeedButton1, Blue1, &TForm1::Blue1Click},
        {SpeedButton2, Green1, &TForm1::Green1Click}, {SpeedButton3, Red1, &TForm1::Red1Click},
        {SpeedButton4, Executable1, &TForm1::Executable1Click},
    };
    for (const auto &f : filters) {
        // The member pointer is copied into the lambda because filters is gone once this method
        // returns. Button and action share the lambda, so both reach the handler through guard.
        auto run = [this, h = f.handler] { guard([this, h] { (this->*h)(); }); };
        connect(f.button, &QToolButton::clicked, this, run);
        connect(f.action, &QAction::triggered, this, run);
    }
}
