// libFuzzer target for the metafile player: parse, then play onto a small image.
// Built twice: FUZZ_EMF steers every input to the EMF reader, otherwise to the WMF
// reader, so that neither wastes its time on the other's header check.

#include "core/GlimError.h"
#include "picture/metafile/Metafile.h"

#include "common/FuzzSupport.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::guiApplication(argc, argv); // fonts need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
#ifdef FUZZ_EMF
    if (bytes.size() >= 44) {
        bytes[0] = 1;
        bytes[1] = bytes[2] = bytes[3] = 0;
        bytes.replace(40, 4, " EMF");
    }
#else
    if (bytes.size() >= 44 && bytes.mid(40, 4) == " EMF")
        bytes[40] = 'x';
#endif
    try {
        const auto m = Metafile::fromBytes(bytes);
        QImage img(96, 64, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        m->draw(p, QRectF(0, 0, 96, 64));
    } catch (const GlimError &) {
    }
    return 0;
}
