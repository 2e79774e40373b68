#include "shell/TForm1.h"

#include "browser/FolderListing.h"
#include "core/Extension.h"
#include "core/Rounding.h"
#include "platform/Platform.h"
#include "shell/Guard.h"
#include "shell/controls/AlignLayout.h"
#include "shell/controls/Controls.h"
#include "views/web/WebPageView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

TForm1::TForm1(Platform &platform, Dialogs &dialogs, StartOptions options, QWidget *parent)
    : QWidget(parent), m_platform(platform), m_dialogs(dialogs), m_options(std::move(options))
{
    buildControls();
    connectHandlers();
    setMinimumSize(156, 104);
    guard([this] { FormCreate(); });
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
    Label_time->setText(clockText());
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
        Panel2->move(roundEven((Panel_main->width() - Panel2->width()) / 2.0),
                     roundEven((Panel_main->height() - Panel2->height()) / 2.0));
        setTextModified(false);
        st.view_kind = 999;
    }
    setWindowTitle(st.cur_path);
}

QString TForm1::clockText()
{
    return QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat).left(5);
}

void TForm1::Timer1Timer()
{
    Label_time->setText(clockText());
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

void TForm1::relayout()
{
    m_formLayout->setGeometry(rect());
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
    const bool onGrip = !onCaption && isWithin(watched, Panel_rb);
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
    guard([this] { FormClose(); });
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
    ListView1->show();
    QWidget::mouseReleaseEvent(e);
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

bool TForm1::textModified() const
{
    return RichEdit1->document()->isModified();
}

void TForm1::setTextModified(bool modified)
{
    RichEdit1->document()->setModified(modified);
}

void TForm1::connectHandlers()
{
    connect(Timer1, &QTimer::timeout, this, [this] { guard([this] { Timer1Timer(); }); });
    Timer1->start();
    connectFileListHandlers();
    connectNavigationHandlers();
    connectChromeHandlers();
    auto on = [this](auto *sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this, [this, handler] { guard([this, handler] { (this->*handler)(); }); });
    };
    on(BitBtn4, &QToolButton::clicked, &TForm1::BitBtn4Click);
    on(Label_save, &ClickLabel::clicked, &TForm1::BitBtn4Click);
    on(BitBtn3, &QToolButton::clicked, &TForm1::Button1Click);
    on(SaveHIMfile1, &QAction::triggered, &TForm1::but_savezoneClick);
    on(DeleteHIMfile1, &QAction::triggered, &TForm1::but_delzoneClick);
}

void TForm1::ShowWebPage(const QString &path)
{
    web->ShowWebPage(path);
}

void TForm1::RichEdit1MouseMove()
{
    st.zone_cmd.clear();
    if (st.bar_autohide)
        setSideBarWidth(7);
    Edit1->show();
    Panel_SS->hide();
    Panel_zoom->hide();
}
