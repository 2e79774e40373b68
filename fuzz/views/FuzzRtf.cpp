// Feeds arbitrary bytes to the RTF reader, then writes the document back and reads that again.
// Built twice: FUZZ_READ_ONLY stops after the first read, so that the reader gets all the time
// the writer and the second read would take.
#include "core/GlimError.h"
#include "views/text/RtfReader.h"
#include "views/text/RtfWriter.h"

#include "common/FuzzSupport.h"

#include <QTextDocument>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::guiApplication(argc, argv); // documents and fonts need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes("{\\rtf1 ");
    bytes.append(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    try {
        RtfReader(1252).read(bytes, doc);
#ifndef FUZZ_READ_ONLY
        const QByteArray written = RtfWriter().write(doc);
        QTextDocument again;
        RtfReader(1252).read(written, again);
        if (again.toPlainText().size() != doc.toPlainText().size())
            std::abort(); // what the writer wrote must read back as the same text
#endif
    } catch (const GlimError &) {
    }
    return 0;
}
