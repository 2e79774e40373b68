/*
 * Opens a path for reading and keeps the descriptor only when it turns out to be a regular file;
 * otherwise the object stays closed and holds the reason. Failure to open does not throw by
 * itself: callers ask isOpen or let requireOpen throw. readAll uses explicit offsets, so it can be
 * repeated and leaves the descriptor's own position alone.
 */
#include "platform/fs/UserFile.h"

#include "core/FileName.h"
#include "core/GlimError.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

UserFile::UserFile(const QString &path) : m_path(path)
{
    const QByteArray bytes = FileName::toBytes(path);
    // O_NONBLOCK: open() of a FIFO without a writer would wait for one for good.
    const int fd = ::open(bytes.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        m_error = systemReason(errno);
        return;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        m_error = systemReason(errno);
        ::close(fd);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        m_notRegular = true;
        m_error = QStringLiteral("not a regular file");
        ::close(fd);
        return;
    }
    // Regular files never block; reads go on in the ordinary mode.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Set last, so each early return leaves m_fd at -1 and the destructor does not close a
    // descriptor twice.
    m_fd = fd;
    m_size = qint64(st.st_size);
}

UserFile::~UserFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString UserFile::notRegularMessage(const QString &path)
{
    return QStringLiteral("%1 is not a regular file").arg(QDir::toNativeSeparators(FileName::shown(path)));
}

void UserFile::requireOpen(const QString &cannotOpen) const
{
    // Tested first because m_fd is negative in this case too, and the more exact message would be
    // lost.
    if (m_notRegular)
        throw GlimError(notRegularMessage(m_path));
    if (m_fd < 0)
        throw GlimError(cannotOpen);
}

bool UserFile::readAll(QByteArray &out, qint64 limit)
{
    out.clear();
    if (m_fd < 0)
        return false;
    const qint64 cap = limit + 1;
    // The reported size is only a first guess, held between 0 and the cap. With size 100 and limit
    // 1000 the buffer starts at 100 bytes, grows to 1001 once full, and is cut back to 100 when
    // the next read finds the end.
    out.resize(qsizetype(std::clamp<qint64>(m_size, 0, cap)));
    qint64 got = 0;
    for (;;) {
        if (got == out.size()) {
            if (got >= cap)
                break;
            // The file grew since fstat (or reports no size): read on in steps.
            out.resize(qsizetype(std::min<qint64>(cap, got + 64 * 1024)));
        }
        const ssize_t n = ::pread(m_fd, out.data() + got, size_t(out.size() - got), off_t(got));
        // An interrupted read is repeated at the same offset. Any other error discards what was
        // read, so a caller never sees part of a file together with false.
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = systemReason(errno);
            out.clear();
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    out.resize(qsizetype(got));
    return true;
}

// stat, unlike an open, does not wait on a FIFO. An empty path, a missing one and a dangling link
// all give false.
bool UserFile::isRegularFile(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(FileName::toBytes(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool UserFile::isFolder(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(FileName::toBytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
