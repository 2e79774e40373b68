// libFuzzer target: the code-page button over arbitrary text. The first two bytes pick the pair
// and the direction; the rest is read in the ANSI page (with a few UTF-16 characters the page
// cannot hold) and converted line by line and as a document: both must give the same text,
// character for character in length, and the override setting must always give a supported pair.
#include "views/text/CodePage.h"
#include "views/text/CodePageConverter.h"

#include "common/FuzzSupport.h"

#include <QLocale>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>
#include <iterator>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::guiApplication(argc, argv); // documents need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static const CodePagePair kPairs[] = {{437, 1252}, {850, 1252}, {852, 1250}, {866, 1251},
                                          {874, 874},  {437, 1257}, {850, 1254}, {866, 10000}};
    const CodePagePair pair = kPairs[data[0] % std::size(kPairs)];
    const auto direction = data[1] & 1 ? CodePageConverter::Direction::OemToAnsi
                                       : CodePageConverter::Direction::AnsiToOem;
    const QByteArrayView rest(reinterpret_cast<const char *>(data) + 2, qsizetype(size) - 2);
    QString text = CodePage::byNumber(pair.ansi)->decode(rest);
    // A byte 0x01 stands for the next two bytes as one UTF-16 unit: text typed or read as UTF-8.
    for (qsizetype i = 0; i + 2 < rest.size(); ++i)
        if (rest[i] == '\x01')
            text[i] = QChar(char16_t(uchar(rest[i + 1]) | uchar(rest[i + 2]) << 8));

    const CodePagePair fromSetting =
        CodePageConverter::pairFromSetting(text.left(text.indexOf(u'\n')), QLocale::c());
    if (!CodePage::isSupported(fromSetting.oem) || !CodePage::isSupported(fromSetting.ansi))
        std::abort();

    const CodePageConverter converter(pair);
    QTextDocument document;
    document.setPlainText(text);
    QStringList expected;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QString line = converter.convertLine(b.text(), direction);
        if (line.size() != b.text().size())
            std::abort();
        expected.append(line);
    }
    converter.convertDocument(document, direction);
    QStringList got;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        got.append(b.text());
    if (got != expected)
        std::abort();
    return 0;
}
