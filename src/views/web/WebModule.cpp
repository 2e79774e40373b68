#include "views/web/WebModule.h"
#include "core/GlimError.h"
#include "views/web/WebView.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

WebModule::WebModule(QStringList candidates) : m_candidates(std::move(candidates))
{
}

// The loader is never destroyed while its root object is in use: a module is
// not unloaded while views of it exist, and the program's module never is.
WebModule::~WebModule() = default;

WebModule &WebModule::program()
{
    static WebModule *const module = [] {
        const QString dir = QCoreApplication::applicationDirPath();
        const QString file = QStringLiteral(GLIMMER_WEB_MODULE_NAME);
        return new WebModule({dir + QLatin1Char('/') + file,
                              dir + QStringLiteral("/" GLIMMER_WEB_MODULE_RELATIVE "/") + file,
                              QStringLiteral(GLIMMER_WEB_MODULE_BUILD_PATH)});
    }();
    return *module;
}

WebEngine &WebModule::engine()
{
    if (m_engine)
        return *m_engine;
    QString found;
    for (const QString &candidate : m_candidates) {
        if (QFileInfo(candidate).isFile()) {
            found = candidate;
            break;
        }
    }
    if (found.isEmpty())
        throw GlimError(QStringLiteral("Web pages cannot be shown: the web module %1 was not found.")
                            .arg(QStringLiteral(GLIMMER_WEB_MODULE_NAME)));
    auto loader = std::make_unique<QPluginLoader>(found);
    QObject *root = loader->instance();
    auto *engine = qobject_cast<WebEngine *>(root);
    if (!root)
        throw GlimError(QStringLiteral("Web pages cannot be shown: %1").arg(loader->errorString()));
    if (!engine)
        throw GlimError(QStringLiteral("Web pages cannot be shown: %1 is not the web module.").arg(found));
    m_loader = std::move(loader);
    m_engine = engine;
    return *m_engine;
}
