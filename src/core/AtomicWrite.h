#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Replaces the file at path with bytes through a temporary file in the same folder,
// so that any failure leaves the old file whole (its permissions and a link to it
// are kept as QSaveFile keeps them). Throws GlimError naming the file and the
// system's reason.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

// The same for a file produced in pieces (a picture's rows, bottom to top):
// produce hands every piece to the sink in order. Small pieces are gathered into
// large writes, so no copy of the whole file is ever held in memory.
using AtomicSink = std::function<void(const char *data, qint64 size)>;
void writeFileAtomically(const QString &path, const std::function<void(const AtomicSink &)> &produce);

// The message for a write of path that failed with the system error number
// errorNumber ("No space left on device"); 0 gives a generic reason.
QString writeFailureMessage(const QString &path, int errorNumber);
