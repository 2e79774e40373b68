#include "platform/fs/HiddenFiles.h"

#include "core/AtomicWrite.h"
#include "core/GlimError.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace
{

QString listPath(const QString &folder)
{
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path + QLatin1String(HiddenFiles::listName);
}

// Reads the list file; `complete` tells whether it was read to its end.
QByteArray readList(const QString &path, bool *complete)
{
    *complete = true;
    // Only a regular file: opening a pipe that happens to carry the name would block.
    if (!QFileInfo(path).isFile())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const qint64 size = file.size();
    QByteArray bytes = file.read(std::min(size, HiddenFiles::maxListBytes));
    if (size > HiddenFiles::maxListBytes) {
        *complete = false;
        // Drop the name that the limit cut in two.
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    }
    return bytes;
}

template <typename Fn> void forEachName(const QByteArray &bytes, Fn fn)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        qsizetype stop = end;
        if (stop > start && bytes.at(stop - 1) == '\r')
            --stop;
        if (stop > start)
            fn(QByteArrayView(bytes.constData() + start, stop - start));
        start = end + 1;
    }
}

} // namespace

QSet<QString> HiddenFiles::listed(const QString &folder)
{
    bool complete;
    const QByteArray bytes = readList(listPath(folder), &complete);
    QSet<QString> names;
    forEachName(bytes, [&](QByteArrayView name) { names.insert(QString::fromLocal8Bit(name)); });
    return names;
}

bool HiddenFiles::isHidden(const QString &folder, const QString &name)
{
    return isDotName(name) || listed(folder).contains(name);
}

void HiddenFiles::hide(const QString &folder, const QString &name)
{
    const QString path = listPath(folder);
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\n') || name.contains(u'\r'))
        throw GlimError(QStringLiteral("Cannot hide \"%1\": not a file name.").arg(name));
    if (isDotName(name))
        return;
    bool complete;
    QByteArray bytes = readList(path, &complete);
    if (!complete)
        throw GlimError(QStringLiteral("Cannot add to %1: the file is too large.").arg(path));
    const QByteArray encoded = QFile::encodeName(name);
    bool present = false;
    forEachName(bytes, [&](QByteArrayView listedName) { present = present || listedName == encoded; });
    if (present)
        return;
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    bytes += encoded;
    bytes += '\n';
    writeFileAtomically(path, bytes);
}
