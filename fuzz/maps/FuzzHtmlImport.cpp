// libFuzzer target: arbitrary bytes as a web page to import an image map from. Reading must
// stay within its limits, and every zone it gives must be a whole, well-formed record whose
// rectangle lies within the coordinate bound.
#include "maps/HimFormat.h"
#include "maps/HtmlImport.h"
#include "maps/LinkedPageParser.h"

#include <QRect>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The parser is linked into the target rather than loaded as the program's module.
    static HtmlImport::LinkedPageParser parser;
    HtmlImport::usePageParser(&parser);
    const HtmlImport::Scan scan =
        HtmlImport::scan(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    qsizetype areas = 0;
    for (const HtmlImport::Map &m : scan.maps)
        areas += m.areas.size();
    if (areas > HtmlImport::maxAreas || scan.maps.size() > HtmlImport::maxMaps ||
        scan.images.size() > HtmlImport::maxImages)
        std::abort();
    const QSize picture(640, 480);
    const HtmlImport::Choice choice = HtmlImport::chooseMap(scan, QStringLiteral("/pictures/pic.png"),
                                                            QStringLiteral("/pages/"));
    if (!choice.map)
        return 0;
    const HtmlImport::Result result =
        HtmlImport::zonesFrom(*choice.map, choice.img, picture, QStringLiteral("/pages/"));
    if (result.records.size() + result.skipped != choice.map->areas.size())
        std::abort();
    QStringList lines = HimFormat::editorStartHeader(QRect(0, 0, 640, 480), 0);
    for (const QStringList &record : result.records) {
        if (record.size() != HimFormat::recordLines)
            std::abort();
        // A line break inside a value would shift every later line of the saved map.
        for (const QString &value : record)
            if (value.contains(u'\n') || value.contains(u'\r'))
                std::abort();
        const int off = HimFormat::appendRecord(lines, record);
        for (const int f : {HimFormat::Left, HimFormat::Top}) {
            const int v = *HimFormat::numberField(lines, off, f);
            if (v < -HtmlImport::maxCoordinate || v > HtmlImport::maxCoordinate)
                std::abort();
        }
        for (const int f : {HimFormat::Width, HimFormat::Height})
            if (*HimFormat::numberField(lines, off, f) < 1)
                std::abort();
    }
    // Whatever the page held, the map stays one the program reads and draws.
    if (HimFormat::validate(lines))
        std::abort();
    return 0;
}
