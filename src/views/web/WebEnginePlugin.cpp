#include "views/web/WebEnginePlugin.h"
#include "views/web/EngineWebView.h"
#include "views/web/LocalPageScheme.h"

#include <QCoreApplication>
#include <QWebEngineProfile>

#include <unistd.h>

WebEnginePlugin::WebEnginePlugin()
{
    // The engine refuses to start as root with its sandbox on, and it reads this
    // when it starts. Only root gets it: everyone else keeps the sandbox.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void WebEnginePlugin::startEngine()
{
    if (m_started)
        return;
    m_started = true;
    LocalPageScheme::registerScheme();
    // The default profile keeps nothing on disk; Qt ends it after the last page.
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    m_scheme = new LocalPageScheme(this);
    m_interceptor = new LocalPageInterceptor(this);
    profile->installUrlSchemeHandler(LocalPageScheme::name, m_scheme);
    profile->setUrlRequestInterceptor(m_interceptor);
}

WebView *WebEnginePlugin::createView(QWidget *parent)
{
    startEngine();
    return new EngineWebView(parent);
}
