#include "core/AtomicWrite.h"

#include "core/GlimError.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>

namespace {

QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write file %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// Qt's own text when the failing call recorded one, else the error number taken
// right after that call: a short write, for one, sets no error on the device.
[[noreturn]] void fail(QSaveFile &file, const QString &path, int errorNumber)
{
    const bool recorded = file.error() != QFileDevice::NoError;
    const QString reason = recorded ? file.errorString() : QString();
    if (file.isOpen())
        file.cancelWriting();
    if (recorded && !reason.isEmpty())
        throw GlimError(failure(path, reason));
    throw GlimError(writeFailureMessage(path, errorNumber));
}

} // namespace

QString writeFailureMessage(const QString &path, int errorNumber)
{
    return failure(path, errorNumber != 0 ? qt_error_string(errorNumber)
                                          : QStringLiteral("the data could not be written"));
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that every write reaches the system here and its failure is
    // seen with its cause. Through the buffer, a full disk first shows at commit(),
    // which then loses the error and replaces the file with a short one.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(file, path, errno);
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        // A short write is retried: the next call reports why the rest does not fit.
        if (n <= 0)
            fail(file, path, errno);
        done += n;
    }
    errno = 0;
    if (!file.commit()) {
        const int errorNumber = errno;
        throw GlimError(file.errorString().isEmpty() || file.error() == QFileDevice::NoError
                            ? writeFailureMessage(path, errorNumber)
                            : failure(path, file.errorString()));
    }
}
