// Feeds arbitrary bytes to the RTF reader, then writes the document back and reads that again.
#include "core/GlimError.h"
#include "views/text/RtfReader.h"
#include "views/text/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QGuiApplication *app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz_rtf";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    QByteArray bytes("{\\rtf1 ");
    bytes.append(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    try {
        RtfReader(1252).read(bytes, doc);
        const QByteArray written = RtfWriter().write(doc);
        QTextDocument again;
        RtfReader(1252).read(written, again);
        if (again.toPlainText().size() != doc.toPlainText().size())
            std::abort(); // what the writer wrote must read back as the same text
    } catch (const GlimError &) {
    }
    return 0;
}
