/*
 * Holds one on-demand module: program() builds it from the program's candidate files, and engine()
 * hands out its root object as a WebEngine.
 */
#include "views/web/WebModule.h"
#include "views/web/WebView.h"

WebModule::WebModule(QStringList candidates)
    : m_module(std::move(candidates), QStringLiteral(GLIMMER_WEB_MODULE_NAME), QStringLiteral("Web pages cannot be shown"),
               QStringLiteral("web module"))
{
}

WebModule &WebModule::program()
{
    // Never deleted, so references to it stay valid during static destruction.
    static WebModule *const module = new WebModule(OnDemandModule::programCandidates(
        QStringLiteral(GLIMMER_WEB_MODULE_NAME), QStringLiteral(GLIMMER_WEB_MODULE_RELATIVE),
        QStringLiteral(GLIMMER_WEB_MODULE_BUILD_PATH)));
    return *module;
}

WebEngine &WebModule::engine()
{
    return m_module.root<WebEngine>();
}
