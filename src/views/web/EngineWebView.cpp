#include "views/web/EngineWebView.h"
#include "views/web/LocalPageScheme.h"

#include <QAction>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>

namespace {

// With local file access refused to local content, the engine also refuses a local
// page's own links to local files. They are followed as the program loads pages.
class LocalPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && (type == NavigationTypeLinkClicked || type == NavigationTypeOther) &&
            LocalPageScheme::isLocal(url) && LocalPageScheme::isLocal(this->url())) {
            QTimer::singleShot(0, this, [this, url] { load(url); });
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
};

} // namespace

EngineWebView::EngineWebView(QWidget *parent) : QWebEngineView(parent)
{
    setObjectName(QStringLiteral("html1View"));
    setPage(new LocalPage(this));
    // The engine keeps back and forward in its page actions; their enabled state
    // changes whenever what the history allows changes.
    connect(pageAction(QWebEnginePage::Back), &QAction::enabledChanged, this,
            &EngineWebView::notifyCommandStates);
    connect(pageAction(QWebEnginePage::Forward), &QAction::enabledChanged, this,
            &EngineWebView::notifyCommandStates);
    connect(this, &QWebEngineView::urlChanged, this, &EngineWebView::notifyCommandStates);
    connect(this, &QWebEngineView::loadFinished, this, &EngineWebView::notifyCommandStates);
}

void EngineWebView::navigate(const QString &path)
{
    setUrl(LocalPageScheme::urlForFile(path));
}

void EngineWebView::goBack()
{
    back();
}

void EngineWebView::goForward()
{
    forward();
}

void EngineWebView::refresh()
{
    reload();
}

bool EngineWebView::canGoBack() const
{
    return history()->canGoBack();
}

bool EngineWebView::canGoForward() const
{
    return history()->canGoForward();
}

QString EngineWebView::locationUrl() const
{
    return url().toString();
}

void EngineWebView::setCommandStateHandler(CommandStateHandler handler)
{
    m_handler = std::move(handler);
}

QWebEngineView *EngineWebView::createWindow(QWebEnginePage::WebWindowType)
{
    return this;
}

void EngineWebView::notifyCommandStates()
{
    if (!m_handler)
        return;
    // Copied: the handler may replace itself.
    const CommandStateHandler handler = m_handler;
    handler(CommandForward, canGoForward());
    handler(CommandBack, canGoBack());
    handler(CommandsUpdated, true);
}
