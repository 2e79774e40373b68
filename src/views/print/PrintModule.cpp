/*
 * Hands out the root object of the print module through one OnDemandModule that both public
 * functions share.
 */
#include "core/OnDemandModule.h"
#include "views/print/TextPrinting.h"

namespace {

OnDemandModule &module()
{
    // Allocated once, on first use, and never deleted, so it stays valid while other static
    // objects are destroyed at exit.
    static OnDemandModule *const loaded = new OnDemandModule(
        OnDemandModule::programCandidates(QStringLiteral(GLIMMER_PRINT_MODULE_NAME),
                                          QStringLiteral(GLIMMER_PRINT_MODULE_RELATIVE),
                                          QStringLiteral(GLIMMER_PRINT_MODULE_BUILD_PATH)),
        QStringLiteral(GLIMMER_PRINT_MODULE_NAME), QStringLiteral("Printing is not possible"),
        QStringLiteral("print module"));
    return *loaded;
}

} // namespace

TextPrinting &programPrinting()
{
    return module().root<TextPrinting>();
}

bool programPrintingLoaded()
{
    return module().isLoaded();
}
