// libFuzzer target: the JPEG decoder (our libjpeg error manager) on arbitrary bytes, once with one decoder
// and once in three parts at once, which must give the same picture or the same error. Errors are
// GlimError; anything else (a crash, a sanitizer report, a leak, a huge allocation) is a finding.
#include "core/GlimError.h"
#include "picture/JpegCodec.h"
#include "picture/JpegParts.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

QImage decodeOrError(const QByteArray &bytes, int parts, QString &error)
{
    try {
        return JpegCodec::decodeInParts(bytes, parts);
    } catch (const GlimError &e) {
        error = e.message();
        return QImage();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString wholeError, splitError;
    const QImage whole = decodeOrError(bytes, 1, wholeError);
    if (!whole.isNull())
        (void)whole.pixel(whole.width() - 1, whole.height() - 1);
    const QImage split = decodeOrError(bytes, 3, splitError);
    if (split != whole || splitError != wholeError) {
        std::fprintf(stderr, "decoding in parts differs: \"%s\" / \"%s\"\n", qPrintable(splitError),
                     qPrintable(wholeError));
        std::abort();
    }
    return 0;
}
