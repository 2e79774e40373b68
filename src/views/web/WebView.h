#pragma once

#include <QString>
#include <QtPlugin>

#include <functional>

class QWidget;

// The page surface as the window sees it. The engine behind it lives in a module
// of its own that is loaded the first time a page is shown, so nothing here may
// touch the engine's headers.
class WebView
{
public:
    // Command numbers of the state notification.
    enum Command { CommandsUpdated = -1, CommandForward = 1, CommandBack = 2 };
    using CommandStateHandler = std::function<void(int command, bool enable)>;

    virtual ~WebView() = default;

    // The widget that shows the page; it is owned by the parent it was created in.
    virtual QWidget *widget() = 0;
    // Shows the local file at the full path `path` as a web page.
    virtual void navigate(const QString &path) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void refresh() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    // The address of the page on show; empty when none.
    virtual QString locationUrl() const = 0;
    // Called after every change of what back, forward and refresh can do.
    virtual void setCommandStateHandler(CommandStateHandler handler) = 0;
};

// The root object of the engine module.
class WebEngine
{
public:
    virtual ~WebEngine() = default;
    // A new page view inside `parent`, which owns it.
    virtual WebView *createView(QWidget *parent) = 0;
};

#define GlimmerWebEngine_iid "org.glimmerdeck.WebEngine/1"
Q_DECLARE_INTERFACE(WebEngine, GlimmerWebEngine_iid)
