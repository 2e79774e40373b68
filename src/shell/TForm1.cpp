#include "shell/TForm1.h"

#include "core/FileName.h"
#include "browser/FileListController.h"
#include "browser/HistoryController.h"
#include "browser/OpenDispatcher.h"
#include "core/Extension.h"
#include "core/FileName.h"
#include "maps/MapEditorController.h"
#include "maps/MapViewController.h"
#include "maps/ZoneFocus.h"
#include "picture/BackgroundController.h"
#include "picture/PictureSaveController.h"
#include "picture/SlideShowController.h"
#include "picture/ZoomController.h"
#include "picture/surface/PictureSurface.h"
#include "platform/Platform.h"
#include "shell/AboutController.h"
#include "shell/Accessibility.h"
#include "shell/KeyboardController.h"
#include "shell/ChromeController.h"
#include "shell/Guard.h"
#include "shell/StartupPrefetch.h"
#include "shell/controls/AlignLayout.h"
#include "shell/controls/Controls.h"
#include "views/TextController.h"
#include "views/web/WebPageView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QTextEdit>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <functional>

FormRoutines::~FormRoutines() = default;

namespace
{

// Drops are taken from the start, whether or not the window was ever activated.
class DropFilter final : public QObject
{
public:
    DropFilter(QObject *parent, std::function<bool(QObject *, QEvent *)> take) : QObject(parent), m_take(std::move(take))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override { return m_take(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_take;
};

} // namespace

TForm1::TForm1(Platform &platform, Dialogs &dialogs, StartOptions options, QWidget *parent)
    : QWidget(parent), m_platform(platform), m_dialogs(dialogs), m_options(std::move(options)),
      m_context{st, m_platform, m_dialogs, *this, *this, m_options.fileArgument}
{
    Accessibility::install();
    buildContainers();
    buildControllers();
    if (StartupPrefetch *prefetch = m_options.prefetch.get()) {
        fileList->setPrefetch(prefetch);
        dispatcher->setPrefetch(prefetch);
    }
    connectAcrossSubsystems();
    keys = new KeyboardController(*this);
    Accessibility::nameControls(this);
    chrome->Timer1->start();
    setMinimumSize(156, 104);
    // Files dropped anywhere on the window, taken before any child sees them.
    setAcceptDrops(true);
    m_dropFilter = new DropFilter(this, [this](QObject *w, QEvent *e) { return dropOfFiles(w, e); });
    qApp->installEventFilter(m_dropFilter);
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
    // These watch surfaces that still send events while they are taken down, after
    // the program state is gone: they go first.
    delete keys;
    keys = nullptr;
    delete zoneFocus;
    zoneFocus = nullptr;
    // Before the children go: their removal passes the application's filters.
    delete m_dropFilter;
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

    // A folder is what a file manager's "Open with" also passes: it is listed, nothing shown.
    // A link to a folder counts as the folder here, as in a file manager.
    const bool folderArgument = !m_options.fileArgument.isEmpty() && QFileInfo(m_options.fileArgument).isDir();
    if (folderArgument)
        st.cur_path = asFolder(QDir::cleanPath(QFileInfo(m_options.fileArgument).absoluteFilePath()));
    if (!m_options.fileArgument.isEmpty() && !folderArgument) {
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

QString TForm1::asFolder(const QString &path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

QString TForm1::firstDroppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl &url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            // The name's own bytes, also where they are not UTF-8.
            return QDir::cleanPath(
                FileName::fromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toUtf8())));
    return QString();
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

bool TForm1::dropOfFiles(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != this)
        return false;
    // Files from a file manager, wherever they are dropped on the window (the text and web
    // surfaces would otherwise take them as text or as a page to load).
    auto *drop = static_cast<QDropEvent *>(event);
    const QString first = firstDroppedFile(drop->mimeData());
    if (first.isEmpty())
        return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop)
        guarded(m_dialogs, [this, first] { fileList->openDropped(first); });
    return true;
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
