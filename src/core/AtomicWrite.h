#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes through a temporary file in the same folder,
// so that any failure leaves the old file whole (its permissions and a link to it
// are kept as QSaveFile keeps them). Throws GlimError naming the file and the
// system's reason.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

// The message for a write of path that failed with the system error number
// errorNumber ("No space left on device"); 0 gives a generic reason.
QString writeFailureMessage(const QString &path, int errorNumber);
