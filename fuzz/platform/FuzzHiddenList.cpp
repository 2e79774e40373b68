// libFuzzer target: arbitrary bytes as the `.hidden` list of a folder. Reading must give names
// without line ends; hiding one more name must keep every name the list held and add that one.
#include "core/GlimError.h"
#include "platform/fs/HiddenFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace
{

const QString &folder()
{
    // On the memory file system where there is one: every run writes the list.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/fuzz_hidden-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_hidden-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString list = folder() + QStringLiteral("/.hidden");
    {
        QFile file(list);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    const QSet<QString> before = HiddenFiles::listed(folder());
    for (const QString &name : before)
        if (name.isEmpty() || name.contains(u'\n'))
            std::abort();
    const QString added = QStringLiteral("added by the fuzzer");
    try {
        HiddenFiles::hide(folder(), added);
    } catch (const GlimError &) {
        std::abort(); // the list is far below the size limit, and the folder is writable
    }
    QSet<QString> expected = before;
    expected.insert(added);
    if (HiddenFiles::listed(folder()) != expected || !HiddenFiles::isHidden(folder(), added))
        std::abort();
    return 0;
}
