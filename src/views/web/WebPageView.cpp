/*
 * Joins the buttons of the two strips to a page view that is made on demand. Showing a page goes
 * through ensureView(), which creates the view, puts it into the layout of html1 and installs a
 * handler; through that handler the view reports back, and back, forward and refresh are enabled
 * to match. Clicks on those three go to the view if there is one, while html_edit and but_web only
 * call the window's hooks.
 */
#include "views/web/WebPageView.h"
#include "browser/FileKinds.h"
#include "core/Extension.h"
#include "core/GlimError.h"
#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"
#include "views/web/WebModule.h"
#include "views/web/WebView.h"

#include <QEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

WebView *viewFromProgramModule(QWidget *parent)
{
    return WebModule::program().engine().createView(parent);
}

} // namespace

// As a child of html1 this object is destroyed with it. An empty `createView` selects the
// program's own module, which is not touched until a page is shown.
WebPageView::WebPageView(QWidget *html1, QWidget *Panelhtml, QWidget *paneltext, Dialogs &dialogs,
                         WebPageHooks hooks, ViewFactory createView)
    : QObject(html1), m_html1(html1), m_dialogs(dialogs), m_hooks(std::move(hooks)),
      m_createView(createView ? std::move(createView) : ViewFactory(viewFromProgramModule))
{
    html_back = ControlFactory::stripButton(Panelhtml, "html_back", QRect(4, 3, 49, 21), QStringLiteral("back"),
                            QStringLiteral("Go back one page"));
    html_fwd = ControlFactory::stripButton(Panelhtml, "html_fwd", QRect(56, 4, 49, 21), QStringLiteral("fwd"),
                           QStringLiteral("Go forward one page"));
    html_rfr = ControlFactory::stripButton(Panelhtml, "html_rfr", QRect(108, 4, 49, 21), QStringLiteral("refresh"),
                           QStringLiteral("Load the page again"));
    html_edit = ControlFactory::stripButton(Panelhtml, "html_edit", QRect(160, 4, 49, 21), QStringLiteral("edit"),
                            QStringLiteral("Show the page's file as text"));

    but_web = new QPushButton(QStringLiteral("browser"), paneltext);
    but_web->setObjectName(QStringLiteral("but_web"));
    but_web->setGeometry(160, 2, 57, 24);
    but_web->setToolTip(QStringLiteral("Show the file as a web page"));
    but_web->setFocusPolicy(Qt::NoFocus);
    but_web->hide();

    connectGuarded(html_back, &QToolButton::clicked, this, m_dialogs, &WebPageView::html_backClick);
    connectGuarded(html_fwd, &QToolButton::clicked, this, m_dialogs, &WebPageView::html_fwdClick);
    connectGuarded(html_rfr, &QToolButton::clicked, this, m_dialogs, &WebPageView::html_rfrClick);
    // Both buttons share one handler, so each connection captures its button and passes it on as
    // the Sender.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{html_edit, but_web}) {
        connectGuarded(b, &QAbstractButton::clicked, this, m_dialogs, [this, b] { html_editClick(b); });
    }
    for (QWidget *w : std::initializer_list<QWidget *>{html_back, html_fwd, html_rfr, html_edit, but_web}) {
        // Without tracking, Qt reports moves only while a mouse button is held, and mouseMoved
        // would miss plain hovering.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

WebPageView::~WebPageView()
{
    // The page view belongs to html1 and may outlive this object.
    if (WebView *v = view())
        v->setCommandStateHandler({});
}

WebView *WebPageView::view() const
{
    // m_view is a plain pointer and cannot tell when the view is gone. The QPointer to its widget
    // becomes null when the widget is destroyed, so it decides whether m_view may still be used;
    // after that ensureView() makes a new view.
    return m_viewWidget ? m_view : nullptr;
}

WebView &WebPageView::ensureView()
{
    if (WebView *v = view())
        return *v;
    // Nothing is stored until a view exists, so after a failure the next call tries again.
    WebView *v = m_createView(m_html1);
    if (!v)
        throw GlimError(QStringLiteral("Web pages cannot be shown."));
    QWidget *w = v->widget();
    auto *layout = qobject_cast<QVBoxLayout *>(m_html1->layout());
    if (!layout) {
        layout = new QVBoxLayout(m_html1);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->addWidget(w);
    w->show();
    m_view = v;
    m_viewWidget = w;
    // Installed after m_view and m_viewWidget are set, because CommandsUpdated looks the view up
    // through view().
    v->setCommandStateHandler([this](int command, bool enable) { html1CommandStateChange(command, enable); });
    return *v;
}

void WebPageView::ShowWebPage(const QString &path)
{
    ensureView().navigate(path);
}

void WebPageView::html_backClick()
{
    WebView *v = view();
    if (!v || !v->canGoBack())
        throw GlimError(QStringLiteral("There is no page to go back to."));
    v->goBack();
}

void WebPageView::html_fwdClick()
{
    WebView *v = view();
    if (!v || !v->canGoForward())
        throw GlimError(QStringLiteral("There is no page to go forward to."));
    v->goForward();
}

void WebPageView::html_rfrClick()
{
    if (WebView *v = view())
        v->refresh();
}

void WebPageView::html_editClick(QObject *Sender)
{
    bool source;
    if (Sender == html_edit)
        source = true;
    else if (Sender == but_web)
        source = false;
    else
        return;
    // showFile takes no argument, so the mode has to be set before it runs.
    if (m_hooks.setHtmlSource)
        m_hooks.setHtmlSource(source);
    if (m_hooks.showFile)
        m_hooks.showFile();
}

void WebPageView::html1CommandStateChange(int Command, bool Enable)
{
    switch (Command) {
    case WebView::CommandsUpdated: {
        const WebView *v = view();
        // Enable is ignored here: refresh depends on whether a page has an address.
        html_rfr->setEnabled(v && !v->locationUrl().isEmpty());
        break;
    }
    case WebView::CommandForward:
        html_fwd->setEnabled(Enable);
        break;
    case WebView::CommandBack:
        html_back->setEnabled(Enable);
        break;
    default:
        break;
    }
}

void WebPageView::showBrowserButton(const QString &fileName)
{
    but_web->setVisible(isWebExt(fileExtension(fileName)));
}

bool WebPageView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && m_hooks.mouseMoved)
        m_hooks.mouseMoved();
    // The base class returns false, so the button still receives the move.
    return QObject::eventFilter(watched, event);
}
