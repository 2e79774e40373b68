/*
 * Picks the parser that reads pages: one set through usePageParser wins, otherwise the root object
 * of an import module, held in a single OnDemandModule that is built on first need.
 */
#include "core/OnDemandModule.h"
#include "maps/HtmlPageParser.h"

namespace HtmlImport
{

namespace
{

PageParser *chosenParser = nullptr;

OnDemandModule &module()
{
    // Nothing deletes this object, so no destructor runs for it at exit.
    static OnDemandModule *const loaded = new OnDemandModule(
        OnDemandModule::programCandidates(QStringLiteral(GLIMMER_HTMLMAP_MODULE_NAME),
                                          QStringLiteral(GLIMMER_HTMLMAP_MODULE_RELATIVE),
                                          QStringLiteral(GLIMMER_HTMLMAP_MODULE_BUILD_PATH)),
        QStringLiteral(GLIMMER_HTMLMAP_MODULE_NAME), QStringLiteral("HTML image maps cannot be imported"),
        QStringLiteral("import module"));
    return *loaded;
}

} // namespace

PageParser &pageParser()
{
    if (chosenParser)
        return *chosenParser;
    return module().root<PageParser>();
}

void usePageParser(PageParser *parser)
{
    chosenParser = parser;
}

bool pageParserModuleLoaded()
{
    return module().isLoaded();
}

} // namespace HtmlImport
