#pragma once

#include "views/web/WebView.h"

#include <QObject>

class LocalPageInterceptor;
class LocalPageScheme;

// Root object of the engine module: starts the engine on first use and makes page views.
class WebEnginePlugin : public QObject, public WebEngine
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID GlimmerWebEngine_iid)
    Q_INTERFACES(WebEngine)
public:
    WebEnginePlugin();

    WebView *createView(QWidget *parent) override;

private:
    bool shareContexts();
    void startEngine();

    bool m_started = false;
    LocalPageScheme *m_scheme = nullptr;
    LocalPageInterceptor *m_interceptor = nullptr;
};
