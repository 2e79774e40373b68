/*
 * Lets Qt's plugin loader create the parser and cast it to PageParser through the declared
 * interface identifier.
 */
#pragma once

#include "maps/HtmlPageParser.h"

#include <QObject>

// Root object of the import module.
class HtmlParserPlugin : public QObject, public HtmlImport::PageParser
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID GlimmerPageParser_iid)
    Q_INTERFACES(HtmlImport::PageParser)
public:
    HtmlImport::Scan parse(const HtmlImport::Reader &read) override;
};
