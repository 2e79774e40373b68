#pragma once

#include <QByteArray>
#include <QString>

// File names as the bytes on disk. Linux names are byte strings; Qt decodes them as UTF-8 and
// loses the bytes that are not, so such a file would be listed but could never be opened again.
// Names read from disk go through fromBytes, which keeps every byte of an invalid sequence as a
// lone surrogate U+DC80..U+DCFF (a valid UTF-8 name never decodes to one, so the mapping is
// lossless both ways); whatever hands a path to the system turns it back with toBytes.
namespace FileName
{

QString fromBytes(const char *bytes, qsizetype size);
QString fromBytes(const QByteArray &bytes);

// The bytes to give the system: UTF-8, with each kept byte restored.
QByteArray toBytes(const QString &path);

// True when the name holds bytes that are not UTF-8.
bool hasRawBytes(const QString &name);

// The name as the user sees it: each kept byte shown as U+FFFD.
QString shown(const QString &name);

} // namespace FileName
