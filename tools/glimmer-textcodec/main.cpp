// glimmer-textcodec: the text surface's codec from the command line.
//
//   glimmer-textcodec [options] FILE
//     prints the plain text of FILE (UTF-8) as the text surface loads it
//   --info               print the kind, encoding, byte-order mark and line end instead
//   --ansi N             Windows code page for non-UTF-8 text and RTF without one (default: from
//                        the user's language)
//   --codepages OEM/ANSI the DOS/Windows pair, e.g. 866/1251 (default: from the user's language)
//   --oem-to-ansi        convert the text as the code-page button's first press does
//   --ansi-to-oem        convert it as the second press does
//   --to-rtf OUT         write the text as RTF to OUT
//   --to-text OUT        write it as plain text to OUT, in the file's own encoding and line end
//                        unless --encoding / --line-end say otherwise
//   --encoding utf8|utf8bom|N   code page for --to-text
//   --line-end lf|crlf|cr
#include "core/GlimError.h"
#include "views/text/CodePage.h"
#include "views/text/CodePageConverter.h"
#include "views/text/TextFile.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLocale>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>

namespace
{

const char *lineEndName(LineEnd e)
{
    switch (e) {
    case LineEnd::CrLf:
        return "crlf";
    case LineEnd::Cr:
        return "cr";
    case LineEnd::Lf:
        break;
    }
    return "lf";
}

int fail(const QString &message)
{
    std::fprintf(stderr, "glimmer-textcodec: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Loads a text or RTF file the way the text surface does."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("info"), QStringLiteral("Print kind, encoding and line end.")},
        {QStringLiteral("ansi"), QStringLiteral("Windows code page for non-UTF-8 text."),
         QStringLiteral("N")},
        {QStringLiteral("codepages"), QStringLiteral("DOS/Windows code-page pair."),
         QStringLiteral("OEM/ANSI")},
        {QStringLiteral("oem-to-ansi"), QStringLiteral("Convert from the DOS to the Windows code page.")},
        {QStringLiteral("ansi-to-oem"), QStringLiteral("Convert from the Windows to the DOS code page.")},
        {QStringLiteral("to-rtf"), QStringLiteral("Write as RTF."), QStringLiteral("OUT")},
        {QStringLiteral("to-text"), QStringLiteral("Write as plain text."), QStringLiteral("OUT")},
        {QStringLiteral("encoding"), QStringLiteral("utf8, utf8bom or a code page."), QStringLiteral("ENC")},
        {QStringLiteral("line-end"), QStringLiteral("lf, crlf or cr."), QStringLiteral("END")},
    });
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The file to load."));
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return fail(QStringLiteral("give exactly one file (see --help)"));

    const CodePagePair pair =
        CodePageConverter::pairFromSetting(parser.value(QStringLiteral("codepages")), QLocale::system());
    int ansi = pair.ansi;
    if (parser.isSet(QStringLiteral("ansi"))) {
        ansi = parser.value(QStringLiteral("ansi")).toInt();
        if (!CodePage::isSupported(ansi))
            return fail(QStringLiteral("code page %1 is not supported").arg(ansi));
    }

    try {
        QTextDocument document;
        const TextFile::Loaded loaded = TextFile::load(files.first(), document, ansi);
        const CodePageConverter converter(CodePagePair{pair.oem, ansi});
        if (parser.isSet(QStringLiteral("oem-to-ansi")))
            converter.convertDocument(document, CodePageConverter::Direction::OemToAnsi);
        if (parser.isSet(QStringLiteral("ansi-to-oem")))
            converter.convertDocument(document, CodePageConverter::Direction::AnsiToOem);

        if (parser.isSet(QStringLiteral("info"))) {
            const bool rich = loaded.kind == TextFile::Kind::Rich;
            std::printf("kind=%s encoding=%s bom=%d line-end=%s blocks=%d\n", rich ? "rtf" : "text",
                        rich                     ? "rtf"
                        : loaded.format.isUtf8() ? "utf8"
                                                 : qPrintable(QString::number(loaded.format.codePage)),
                        loaded.format.bom ? 1 : 0, lineEndName(loaded.format.lineEnd), document.blockCount());
            return 0;
        }
        if (parser.isSet(QStringLiteral("to-rtf"))) {
            TextFile::saveRich(parser.value(QStringLiteral("to-rtf")), document);
            return 0;
        }
        if (parser.isSet(QStringLiteral("to-text"))) {
            TextFileFormat format =
                loaded.kind == TextFile::Kind::Rich ? TextFileFormat::newText() : loaded.format;
            const QString encoding = parser.value(QStringLiteral("encoding"));
            if (encoding == QLatin1String("utf8") || encoding == QLatin1String("utf8bom")) {
                format.codePage = 0;
                format.bom = encoding == QLatin1String("utf8bom");
            } else if (!encoding.isEmpty()) {
                format.codePage = encoding.toInt();
                format.bom = false;
                if (!CodePage::isSupported(format.codePage))
                    return fail(QStringLiteral("code page %1 is not supported").arg(encoding));
            }
            const QString end = parser.value(QStringLiteral("line-end"));
            if (end == QLatin1String("crlf"))
                format.lineEnd = LineEnd::CrLf;
            else if (end == QLatin1String("cr"))
                format.lineEnd = LineEnd::Cr;
            else if (end == QLatin1String("lf"))
                format.lineEnd = LineEnd::Lf;
            else if (!end.isEmpty())
                return fail(QStringLiteral("unknown line end %1").arg(end));
            const TextFileFormat written =
                TextFile::savePlain(parser.value(QStringLiteral("to-text")), document, format);
            if (written.codePage != format.codePage)
                std::fprintf(stderr,
                             "glimmer-textcodec: code page %d lacks characters of the text; wrote UTF-8\n",
                             format.codePage);
            return 0;
        }
        const QByteArray text = TextFile::plainText(document).toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    } catch (const GlimError &e) {
        return fail(e.message());
    }
}
