#include "views/web/WebEnginePlugin.h"
#include "views/web/EngineWebView.h"
#include "views/web/LocalPageScheme.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <unistd.h>

// QtGui's setter of the context all others share with (exported, not in the public
// headers). The engine needs that context; the program sets it here, on the first
// page, instead of asking for it before the application starts, which would load
// the OpenGL drivers at every start-up.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

WebEnginePlugin::WebEnginePlugin()
{
    // The engine refuses to start as root with its sandbox on, and it reads this
    // when it starts. Only root gets it: everyone else keeps the sandbox.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

bool WebEnginePlugin::shareContexts()
{
    // A program that asked for shared contexts before it started (the tests, on the
    // offscreen platform) has what the engine needs already.
    if (QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        return true;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    if (!context->create()) {
        delete context;
        return false; // without a context to share, the engine cannot start
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qt_gl_set_global_share_context(context);
    return true;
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
    // As browsers do by default: a local page's scripts get no access to other local
    // files (each file is an origin of its own), nor to remote addresses.
    QWebEngineSettings *settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
}

WebView *WebEnginePlugin::createView(QWidget *parent)
{
    if (!m_started && !shareContexts())
        return nullptr;
    startEngine();
    return new EngineWebView(parent);
}
