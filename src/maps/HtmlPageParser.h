#pragma once

#include "maps/HtmlImport.h"

#include <QtPlugin>

#include <functional>

// The HTML parser image maps are read with (libxml2). The program reaches it through
// a module of its own, loaded on the first import, so that start-up never loads the
// library; tests and fuzzers may link it instead.
namespace HtmlImport
{

// Gives the page in pieces: the bytes read into buffer, 0 at the end, -1 on failure.
using Reader = std::function<int(char *buffer, int size)>;

// The root object of the import module.
class PageParser
{
public:
    virtual ~PageParser() = default;
    // Reads the page the reader gives and keeps its image maps within the limits of
    // HtmlImport.h. Never throws; whatever cannot be read is left out.
    virtual Scan parse(const Reader &read) = 0;
};

// The parser itself, in the library glimmer_htmlparse.
Scan parsePage(const Reader &read);

// The parser scan() and scanFile() use: the one set with usePageParser, else the
// program's import module, loaded on the first call (throws GlimError when it cannot be).
PageParser &pageParser();
// For programs that link the parser: `parser` (kept, not owned) replaces the module;
// nullptr goes back to the module.
void usePageParser(PageParser *parser);
// Whether the program's import module has been loaded.
bool pageParserModuleLoaded();

} // namespace HtmlImport

#define GlimmerPageParser_iid "org.glimmerdeck.HtmlPageParser/1"
Q_DECLARE_INTERFACE(HtmlImport::PageParser, GlimmerPageParser_iid)
