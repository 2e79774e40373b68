// Decodes arbitrary bytes as a plain text file; writing back in the format read must give the
// same bytes.
#include "views/text/PlainTextCodec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const int page : {1251, 1252}) {
        const DecodedText decoded = PlainTextCodec::decode(bytes, page);
        TextFileFormat written;
        const QByteArray back = PlainTextCodec::encode(decoded.text, decoded.format, &written);
        if (back != bytes || !(written == decoded.format))
            std::abort();
    }
    return 0;
}
