// libFuzzer target: arbitrary bytes as a map file. Decoding must give lines that write back to
// the same lines, a file already in the written form must come back byte for byte, and a map
// that passes validation must draw without a crash, a sanitizer report or a huge allocation.
#include "maps/HimFile.h"
#include "maps/MapRenderer.h"

#include "common/FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

namespace
{

// Every line ended by CR LF: the form the program writes.
bool isWrittenForm(const QByteArray &bytes)
{
    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        return false;
    for (qsizetype i = bytes.indexOf('\n'); i >= 0; i = bytes.indexOf('\n', i + 1))
        if (i == 0 || bytes[i - 1] != '\r')
            return false;
    return true;
}

// The zone pictures are left out, so nothing may ask for an icon.
class NoIcons final : public IconLookup
{
public:
    QImage associatedIcon(const QString &) const override { std::abort(); }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::guiApplication(argc, argv); // fonts need the application
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const int page : {1251, 1252}) {
        const HimText text = HimFile::decode(bytes, page);
        if (text.lines.isEmpty() && text.damage && text.damage->line == 0)
            continue; // too many lines: not read
        HimEncoding written;
        const QByteArray back = HimFile::encode(text.lines, text.encoding, &written);
        if (!(written == text.encoding))
            std::abort();
        const HimText again = HimFile::decode(back, page);
        if (again.lines != text.lines || !(again.encoding == text.encoding))
            std::abort();
        if (isWrittenForm(bytes) && back != bytes)
            std::abort();
        if (text.damage)
            continue;
        // Zone pictures would be read from wherever the bytes point: leave them out.
        QStringList lines = text.lines;
        for (int off = HimFormat::firstRecord; off < lines.size() - 1; off += HimFormat::recordLines)
            lines[off + HimFormat::PicturePath].clear();
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const MapRenderer::RenderedMap map =
            MapRenderer::RenderMap(picture, lines, QSize(1024, 768), NoIcons());
        if (map.image.size() != picture.size() || !map.surface)
            std::abort();
    }
    return 0;
}
