#include "core/AtomicWrite.h"

#include "core/GlimError.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <vector>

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
    writeFileAtomically(path, [&bytes](const AtomicSink &sink) { sink(bytes.constData(), bytes.size()); });
}

void writeFileAtomically(const QString &path, const std::function<void(const AtomicSink &)> &produce)
{
    QSaveFile file(path);
    // Unbuffered, so that every write reaches the system here and its failure is
    // seen with its cause. Through the buffer, a full disk first shows at commit(),
    // which then loses the error and replaces the file with a short one.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(file, path, errno);
    auto writeAll = [&file, &path](const char *data, qint64 size) {
        qint64 done = 0;
        while (done < size) {
            errno = 0;
            const qint64 n = file.write(data + done, size - done);
            // A short write is retried: the next call reports why the rest does not fit.
            if (n <= 0)
                fail(file, path, errno);
            done += n;
        }
    };
    // Our own gathering buffer in place of the device's (see above).
    constexpr qint64 gather = 1 << 20;
    std::vector<char> buffer;
    qint64 used = 0;
    const AtomicSink sink = [&](const char *data, qint64 size) {
        if (size <= 0)
            return;
        if (used + size > gather && used > 0) {
            writeAll(buffer.data(), used);
            used = 0;
        }
        if (size >= gather) {
            writeAll(data, size);
            return;
        }
        if (buffer.empty())
            buffer.resize(size_t(gather));
        std::memcpy(buffer.data() + used, data, size_t(size));
        used += size;
    };
    try {
        produce(sink);
    } catch (...) {
        if (file.isOpen())
            file.cancelWriting();
        throw;
    }
    if (used > 0)
        writeAll(buffer.data(), used);
    errno = 0;
    if (!file.commit()) {
        const int errorNumber = errno;
        throw GlimError(file.errorString().isEmpty() || file.error() == QFileDevice::NoError
                            ? writeFailureMessage(path, errorNumber)
                            : failure(path, file.errorString()));
    }
}
