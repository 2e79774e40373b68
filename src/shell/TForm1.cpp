#include "shell/TForm1.h"

#include "core/FileName.h"
#include "browser/FileListController.h"
#include "browser/HistoryController.h"
#include "browser/OpenDispatcher.h"
#include "core/Extension.h"
#include "core/FileName.h"
#include "maps/MapEditorController.h"
#include "maps/MapViewController.h"
#include "picture/BackgroundController.h"
#include "picture/PictureSaveController.h"
#include "picture/SlideShowController.h"
#include "picture/ZoomController.h"
#include "picture/surface/PictureSurface.h"
#include "platform/Platform.h"
#include "shell/AboutController.h"
#include "shell/ChromeController.h"
#include "shell/Guard.h"
#include "shell/StartupPrefetch.h"
#include "shell/controls/AlignLayout.h"
#include "shell/controls/Controls.h"
#include "views/TextController.h"
#include "views/web/WebPageView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

FormRoutines::~FormRoutines() = default;

TForm1::TForm1(Platform &platform, Dialogs &dialogs, StartOptions options, QWidget *parent)
    : QWidget(parent), m_platform(platform), m_dialogs(dialogs), m_options(std::move(options)),
      m_context{st, m_platform, m_dialogs, *this, *this, m_options.fileArgument}
{
    buildContainers();
    buildControllers();
    if (StartupPrefetch *prefetch = m_options.prefetch.get()) {
        fileList->setPrefetch(prefetch);
        dispatcher->setPrefetch(prefetch);
    }
    connectAcrossSubsystems();
    chrome->Timer1->start();
    setMinimumSize(156, 104);
    guarded(m_dialogs, [this] { FormCreate(); });
    setStartFocus();
}

void TForm1::setStartFocus()
{
    // The first keys go where the user looks: the surface of a file from the
    // command line, otherwise the file list, so that the arrows move at once.
    QWidget *target = fileList->ListView1;
    if (!m_options.fileArgument.isEmpty()) {
        for (QWidget *surface : {static_cast<QWidget *>(Image1), static_cast<QWidget *>(RichEdit1), html1}) {
            if (surface->isHidden())
                continue;
            target = surface;
            // The web view lives inside its container.
            for (QWidget *child : surface->findChildren<QWidget *>())
                if (child->focusPolicy() != Qt::NoFocus && !child->isHidden()) {
                    target = child;
                    break;
                }
            break;
        }
    }
    target->setFocus();
}

TForm1::~TForm1()
{
    if (m_hookInstalled)
        qApp->removeEventFilter(this);
}

void TForm1::FormCreate()
{
    st.him_list.clear();
    st.main_bgcolor = 0;
    st.cur_path = m_platform.programFolder();
    chrome->Label_time->setText(ChromeController::clockText());
    st.cur_file.clear();
    st.cp_mode = QStringLiteral("win");
    st.bar_autohide = false;
    st.show_kind = 6;
    st.hist_view = false;
    st.hist_list.clear();
    st.hist_pos = -1;
    st.hist_count = 0;

    LoadSettings();

    st.editor_font = RichEdit1->font();

    if (!m_options.fileArgument.isEmpty()) {
        // A relative argument names a file in the folder the program was started from.
        const QString path = QFileInfo(m_options.fileArgument).absoluteFilePath();
        st.cur_path = folderPart(path);
        FillFileList();
        st.cur_file = namePart(path);
        relayout();
        ShowFile();
    } else {
        FillFileList();
        relayout();
        about->centrePanel();
        setTextModified(false);
        st.view_kind = ViewKind::StartPanel;
    }
    setWindowTitle(st.cur_path);
}

void TForm1::FormActivate()
{
    // Installing the hook again would only move it to the front; once is enough.
    if (!m_hookInstalled) {
        qApp->installEventFilter(this);
        m_hookInstalled = true;
    }
}

void TForm1::FormResize()
{
    if (width() < 156)
        resize(156, height());
    if (height() < 104)
        resize(width(), 104);
}

void TForm1::FormClose()
{
    SaveSettings();
}

bool TForm1::isWithin(QObject *watched, QWidget *area) const
{
    auto *w = qobject_cast<QWidget *>(watched);
    return w && (w == area || area->isAncestorOf(w));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    AppMessage(watched, event);
    return false; // every message goes on to be processed normally
}

void TForm1::AppMessage(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove)
        return;
    auto *me = static_cast<QMouseEvent *>(event);
    const QPoint pos = me->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
        st.move_x = pos.x();
        st.move_y = pos.y();
    }
    // Only the left button down, no shift or control key.
    const bool leftOnly = me->buttons() == Qt::LeftButton &&
                          !(me->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    if (!leftOnly || !normal)
        return;
    const bool onCaption = isWithin(watched, Panel3);
    const bool onGrip = !onCaption && isWithin(watched, chrome->Panel_rb);
    if (!onCaption && !onGrip)
        return;
    if (!m_platform.clientPlacementAllowed()) {
        // The window system places windows itself: hand the drag over to it.
        if (type == QEvent::MouseButtonPress && windowHandle()) {
            if (onCaption)
                windowHandle()->startSystemMove();
            else
                windowHandle()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        }
        return;
    }
    const int dx = pos.x() - st.move_x;
    const int dy = pos.y() - st.move_y;
    if (onCaption)
        move(x() + dx, y() + dy);
    else
        resize(width() + dx, height() + dy);
    st.move_x = pos.x();
    st.move_y = pos.y();
}

void TForm1::closeEvent(QCloseEvent *e)
{
    guarded(m_dialogs, [this] { FormClose(); });
    e->accept();
}

void TForm1::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    FormResize();
}

void TForm1::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TForm1::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Without a window manager the window may never be activated; the hook must
    // still be in place before the first press on the caption strip.
    FormActivate();
}

void TForm1::mouseReleaseEvent(QMouseEvent *e)
{
    // FormMouseUp: the file list hides itself while it is refilled.
    fileList->ListView1->show();
    QWidget::mouseReleaseEvent(e);
}

void TForm1::mouseMoveEvent(QMouseEvent *e)
{
    guarded(m_dialogs, [this] { chrome->Image3MouseMove(); });
    QWidget::mouseMoveEvent(e);
}

void TForm1::setTextModified(bool modified)
{
    text->setTextModified(modified);
}

// The routines of the context, each forwarded to the subsystem that owns it.

void TForm1::ShowFile(const QString &zoneCommand) { dispatcher->ShowFile(zoneCommand); }
void TForm1::ShowToolPanel() { dispatcher->ShowToolPanel(); }
void TForm1::FillFileList() { fileList->FillFileList(); }
void TForm1::FolderUp() { fileList->FolderUp(); }
void TForm1::AddToHistory() { history->AddToHistory(); }
void TForm1::ShowHistory() { history->ShowHistory(); }
bool TForm1::mayLeaveText() { return text->mayLeaveText(); }
void TForm1::SaveText() { text->SaveText(); }
bool TForm1::textModified() const { return text->textModified(); }
void TForm1::loadText(const QString &path) { text->loadText(path); }
void TForm1::ShowWebPage(const QString &path) { web->ShowWebPage(path); }
void TForm1::showBrowserButton(const QString &fileName) { web->showBrowserButton(fileName); }
void TForm1::LoadHim(const QString &folder) { mapView->LoadHim(folder); }
void TForm1::AskSaveHim() { mapView->AskSaveHim(); }
void TForm1::RedrawMap() { mapView->RedrawMap(); }
bool TForm1::editorOn() const { return mapEditor->editorOn(); }
void TForm1::leaveMapEditing() { mapEditor->leaveMapEditing(); }
void TForm1::popUpMapMenu(QPoint global) { mapEditor->popUpMapMenu(global); }
void TForm1::stopHoldTimer() { mapEditor->Timer2->stop(); }
void TForm1::ZoomIn() { zoom->ZoomIn(); }
void TForm1::ZoomOut() { zoom->ZoomOut(); }
void TForm1::SavePicture() { pictureSave->SavePicture(); }
void TForm1::stopSlideShow() { slideShow->stopSlideShow(); }
uint32_t TForm1::displayColour() const { return background->displayColour(); }
void TForm1::setDisplayColour(uint32_t colour) { background->setDisplayColour(colour); }
void TForm1::setStatus(const QString &text) { chrome->setStatus(text); }
void TForm1::setSideBarWidth(int width) { chrome->setSideBarWidth(width); }
void TForm1::ToggleAbout() { about->ToggleAbout(); }

void TForm1::relayout()
{
    m_formLayout->setGeometry(rect());
}

void TForm1::setCaption(const QString &caption)
{
    setWindowTitle(FileName::shown(caption));
}

void TForm1::minimize()
{
    showMinimized();
}

void TForm1::toggleMaximized()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void TForm1::closeWindow()
{
    close();
}

bool TForm1::sideBarRight() const
{
    return m_formLayout->align(Panel1) == AlignLayout::Right;
}

void TForm1::setSideBarRight(bool right)
{
    m_formLayout->setAlign(Panel1, right ? AlignLayout::Right : AlignLayout::Left);
}

bool TForm1::toolStripsTop() const
{
    return m_mainLayout->align(panelpicture) == AlignLayout::Top;
}

void TForm1::setToolStripsTop(bool top)
{
    const AlignLayout::Align a = top ? AlignLayout::Top : AlignLayout::Bottom;
    for (Panel *strip : {panelpicture, paneltext, Panelhtml})
        m_mainLayout->setAlign(strip, a);
}

CodePagePair TForm1::codePages() const
{
    return CodePageConverter::pairFromSetting(m_codePageSetting, QLocale::system());
}
