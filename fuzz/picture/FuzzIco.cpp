// libFuzzer target: IconFile (directory checks, entry choice, Qt decode) on arbitrary bytes. Errors are
// GlimError; anything else (a crash, a sanitizer report, a leak, a huge allocation) is a finding.
#include "core/GlimError.h"
#include "picture/IconFile.h"

#include "common/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quietQt(); // the PNG entries' decoder warns on every damaged one
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const QImage image =
            IconFile::fromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        (void)image.pixel(image.width() - 1, image.height() - 1);
    } catch (const GlimError &) {
    }
    return 0;
}
