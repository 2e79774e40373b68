// libFuzzer target: arbitrary bytes as a `.desktop` file found in a folder the user opens. Reading
// must not crash or hang; what it decides to start must be an argument list with a program, and
// running that list in a terminal must keep every argument as it was.
#include "platform/DesktopEntry.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &locale : {QString(), QStringLiteral("de_DE.UTF-8@euro")}) {
        const DesktopEntry entry =
            DesktopEntry::fromText(text, QStringLiteral("/home/user/a folder/x.desktop"), locale);
        if (entry.type == DesktopEntry::Type::Application && entry.valid &&
            (entry.argv.isEmpty() || entry.argv.first().isEmpty()))
            std::abort();
        if (entry.type == DesktopEntry::Type::Link && entry.valid && entry.url.isEmpty())
            std::abort();
        if (!entry.argv.isEmpty()) {
            const QStringList wrapped = DesktopEntry::inTerminal(QStringLiteral("xterm"), entry.argv);
            if (wrapped.size() < entry.argv.size() ||
                wrapped.mid(wrapped.size() - entry.argv.size()) != entry.argv)
                std::abort();
        }
        // The Exec splitter on its own, over the raw text as one value.
        (void)DesktopEntry::splitExec(DesktopEntry::unescapeValue(text), {entry.icon, entry.name, QString()});
    }
    return 0;
}
