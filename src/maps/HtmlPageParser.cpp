#include "maps/HtmlPageParser.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>

namespace HtmlImport
{

namespace
{

// Deeper markup than this is not read on: libxml2 keeps one entry per open element and
// some of its recovery rules walk that stack, so depth costs memory and time.
constexpr int maxDepth = 4096;
// What all kept values may hold together (characters), so thousands of areas with long
// coordinate lists cannot add up past a few megabytes.
constexpr qsizetype keptBudget = 8 * 1024 * 1024;
// A polygon's coordinate list may be long; every other value is short.
constexpr int maxCoordsLength = 256 * 1024;

struct Collector {
    Scan scan;
    htmlParserCtxtPtr ctxt = nullptr;
    int depth = 0;
    int areas = 0;
    qsizetype kept = 0;
    QList<int> openMaps; // indexes into scan.maps, innermost last, with the depth each opened at
    QList<int> openDepths;
    bool stopped = false;

    void stop()
    {
        scan.truncated = true;
        if (!stopped && ctxt)
            xmlStopParser(ctxt);
        stopped = true;
    }

    // The value of one attribute, cut at limit; counted against the budget.
    QString value(const xmlChar **atts, const char *name, int limit = maxValueLength)
    {
        return valueOf(atts, name, limit).value_or(QString());
    }
    std::optional<QString> valueOf(const xmlChar **atts, const char *name, int limit = maxValueLength)
    {
        if (!atts)
            return std::nullopt;
        for (int i = 0; atts[i]; i += 2) {
            if (xmlStrcasecmp(atts[i], reinterpret_cast<const xmlChar *>(name)) != 0)
                continue;
            const char *raw = reinterpret_cast<const char *>(atts[i + 1]);
            if (!raw)
                return QString();
            const qsizetype length = qsizetype(std::min<size_t>(strnlen(raw, size_t(limit) * 4 + 1), size_t(limit) * 4));
            QString text = QString::fromUtf8(raw, length);
            if (text.size() > limit)
                text.truncate(limit);
            kept += text.size();
            return text;
        }
        return std::nullopt;
    }
};

bool named(const xmlChar *name, const char *what)
{
    return xmlStrcasecmp(name, reinterpret_cast<const xmlChar *>(what)) == 0;
}

void startElement(void *user, const xmlChar *name, const xmlChar **atts)
{
    auto &c = *static_cast<Collector *>(user);
    if (c.stopped)
        return;
    if (++c.depth > maxDepth) {
        c.stop();
        return;
    }
    if (c.kept > keptBudget) {
        c.stop();
        return;
    }
    if (named(name, "map")) {
        if (c.scan.maps.size() >= maxMaps) {
            c.stop();
            return;
        }
        Map map;
        map.name = c.value(atts, "name");
        map.id = c.value(atts, "id");
        c.scan.maps.append(map);
        c.openMaps.append(int(c.scan.maps.size() - 1));
        c.openDepths.append(c.depth);
    } else if (named(name, "area")) {
        if (c.openMaps.isEmpty())
            return; // an area outside a map belongs to no image map
        if (c.areas >= maxAreas) {
            c.stop();
            return;
        }
        Area area;
        area.shape = c.value(atts, "shape");
        area.coords = c.value(atts, "coords", maxCoordsLength);
        area.href = c.valueOf(atts, "href");
        area.title = c.valueOf(atts, "title");
        area.alt = c.value(atts, "alt");
        area.command = c.valueOf(atts, "data-command");
        c.scan.maps[c.openMaps.last()].areas.append(area);
        ++c.areas;
    } else if (named(name, "img")) {
        const std::optional<QString> usemap = c.valueOf(atts, "usemap");
        if (!usemap)
            return; // only images that use a map matter
        if (c.scan.images.size() >= maxImages) {
            c.stop();
            return;
        }
        Image img;
        img.usemap = *usemap;
        img.src = c.value(atts, "src");
        img.width = c.value(atts, "width");
        img.height = c.value(atts, "height");
        c.scan.images.append(img);
    }
}

void endElement(void *user, const xmlChar *)
{
    auto &c = *static_cast<Collector *>(user);
    if (c.stopped)
        return;
    if (!c.openDepths.isEmpty() && c.openDepths.last() == c.depth) {
        c.openDepths.removeLast();
        c.openMaps.removeLast();
    }
    --c.depth;
}

void silent(void *, const char *, ...) {}

int readPiece(void *context, char *buffer, int size)
{
    return (*static_cast<const Reader *>(context))(buffer, size);
}

int closeNothing(void *)
{
    return 0;
}

} // namespace

// The page is pulled through the reader in pieces (libxml2 keeps only what it has not
// consumed yet), and the pull parser is used because the push parser drops everything
// after an end tag that closes nothing, such as a stray "</map>" at the start.
Scan parsePage(const Reader &read)
{
    Collector c;
    htmlParserCtxtPtr ctxt = htmlNewParserCtxt();
    if (!ctxt)
        return {};
    xmlSAXHandler sax{};
    sax.startElement = startElement;
    sax.endElement = endElement;
    sax.warning = silent;
    sax.error = silent;
    *ctxt->sax = sax;
    ctxt->userData = &c;
    c.ctxt = ctxt;
    htmlCtxtUseOptions(ctxt, HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    xmlParserInputBufferPtr buffer =
        xmlParserInputBufferCreateIO(readPiece, closeNothing, const_cast<Reader *>(&read), XML_CHAR_ENCODING_NONE);
    xmlParserInputPtr input = buffer ? xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE) : nullptr;
    if (!input) {
        if (buffer)
            xmlFreeParserInputBuffer(buffer);
        htmlFreeParserCtxt(ctxt);
        return {};
    }
    inputPush(ctxt, input);
    htmlParseDocument(ctxt);
    if (ctxt->myDoc) // none is built without the tree callbacks; be sure
        xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    htmlFreeParserCtxt(ctxt);
    return std::move(c.scan);
}

} // namespace HtmlImport
