/*
 * Forwards the module's parse call to parsePage, adding no state.
 */
#include "maps/HtmlParserPlugin.h"

HtmlImport::Scan HtmlParserPlugin::parse(const HtmlImport::Reader &read)
{
    return HtmlImport::parsePage(read);
}
