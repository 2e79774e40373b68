#pragma once

#include "views/web/WebView.h"

#include <QWebEngineView>

// The page surface on the web engine.
class EngineWebView : public QWebEngineView, public WebView
{
    Q_OBJECT
public:
    explicit EngineWebView(QWidget *parent);

    QWidget *widget() override { return this; }
    void navigate(const QString &path) override;
    void goBack() override;
    void goForward() override;
    void refresh() override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    QString locationUrl() const override;
    void setCommandStateHandler(CommandStateHandler handler) override;

protected:
    // Links that ask for a new window open here: the program has one page surface.
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;

private:
    void notifyCommandStates();

    CommandStateHandler m_handler;
};
