#include "views/web/EngineWebView.h"
#include "views/web/LocalPageScheme.h"

#include <QAction>
#include <QWebEngineHistory>

EngineWebView::EngineWebView(QWidget *parent) : QWebEngineView(parent)
{
    setObjectName(QStringLiteral("html1View"));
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
