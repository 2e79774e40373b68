/*
 * Reads a folder's list of hidden names and adds names to it. Lookups and additions share the path
 * builder, the size-capped reader and the line splitter, so both judge by the same rules whether a
 * name is listed. An addition appends one line to the bytes it read and writes the whole list
 * anew.
 */
#include "platform/fs/HiddenFiles.h"

#include "core/AtomicWrite.h"
#include "core/FileName.h"
#include "core/GlimError.h"
#include "platform/fs/UserFile.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace
{

// "/a" and "/a/" both give "/a/.hidden"; an empty folder gives the bare list name, relative to the
// current folder.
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
    // Only a regular file: a pipe that happens to carry the name is no list.
    UserFile file(path);
    QByteArray bytes;
    if (!file.isOpen() || !file.readAll(bytes, HiddenFiles::maxListBytes))
        return QByteArray();
    // readAll delivers up to one byte more than the limit, which is how a list that is too long
    // shows here.
    if (bytes.size() > HiddenFiles::maxListBytes) {
        bytes.truncate(HiddenFiles::maxListBytes);
        *complete = false;
        // Drop the name that the limit cut in two.
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    }
    return bytes;
}

// Hands fn each non-empty line without its line ending: "a\r\n\nb" gives "a" and "b". The views
// point into `bytes` and must not outlive it.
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
    forEachName(bytes, [&](QByteArrayView name) { names.insert(FileName::fromBytes(name.data(), name.size())); });
    return names;
}

bool HiddenFiles::isHidden(const QString &folder, const QString &name)
{
    return isDotName(name) || listed(folder).contains(name);
}

void HiddenFiles::hide(const QString &folder, const QString &name)
{
    const QString path = listPath(folder);
    // A line break inside the name would be read back as two entries, and a slash would reach
    // outside the folder.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\n') || name.contains(u'\r'))
        throw GlimError(QStringLiteral("Cannot hide \"%1\": not a file name.").arg(name));
    if (isDotName(name))
        return;
    bool complete;
    QByteArray bytes = readList(path, &complete);
    if (!complete)
        throw GlimError(QStringLiteral("Cannot add to %1: the file is too large.").arg(path));
    // Names are compared in their encoded form, the one the list stores.
    const QByteArray encoded = FileName::toBytes(name);
    bool present = false;
    forEachName(bytes, [&](QByteArrayView listedName) { present = present || listedName == encoded; });
    if (present)
        return;
    // Without this a last line that lacks its newline would merge with the new name: "a" and "b"
    // would become "ab".
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    bytes += encoded;
    bytes += '\n';
    writeFileAtomically(path, bytes);
}
