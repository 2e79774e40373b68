#pragma once

#include "maps/HtmlPageParser.h"

namespace HtmlImport
{

// The parser of glimmer_htmlparse as a PageParser, for programs that link that library
// rather than load the import module.
class LinkedPageParser final : public PageParser
{
public:
    Scan parse(const Reader &read) override { return parsePage(read); }
};

} // namespace HtmlImport
