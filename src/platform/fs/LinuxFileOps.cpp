/*
 * Copies, moves, renames, trashes and deletes single entries through direct system calls, throwing
 * GlimError when the work cannot be done. New names are taken by steps that refuse to overwrite,
 * except in a copy asked to replace. File contents go through a temporary file that gets the final
 * name only after it is flushed; a move uses this path when a plain rename cannot cross file
 * systems. Where clean-up follows a failure, errno is saved first, because close and unlink may
 * change it.
 */
#include "platform/fs/LinuxFileOps.h"

#include "core/GlimError.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <vector>

namespace
{

QByteArray enc(const QString &path)
{
    return QFile::encodeName(path);
}

// The slash is kept so that a name can be appended directly: "a/b" gives "a/", "/b" gives "/" and
// "b" gives "./".
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral("./") : path.left(slash + 1);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The error is a parameter rather than read from errno here, so a caller can clean up first and
// still report the first cause.
[[noreturn]] void fail(const QString &what, int error)
{
    throw GlimError(what + QStringLiteral(": ") + qt_error_string(error));
}

// Device and inode number together identify a file whatever path led to it; hard links to one file
// compare equal.
FileIdentity identityOf(const struct stat &st)
{
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

// Renames without ever replacing `to`. Where the file system cannot refuse in
// one step, a hard link (which fails on an existing name) stands in for it.
int renameNoReplace(const char *from, const char *to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    // These two codes are taken to mean that the flag is not supported. Others, such as EEXIST or
    // EXDEV, are the answer itself and go to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    const int original = errno;
    struct stat st;
    // Folders cannot be hard-linked, so for them the first error is put back into errno and
    // reported.
    if (::lstat(from, &st) != 0 || S_ISDIR(st.st_mode)) {
        errno = original;
        return -1;
    }
    if (::link(from, to) != 0)
        return -1;
    // Both names exist between link and unlink. If the old one cannot be removed the new one is
    // taken back, so that a failure leaves the entry under its old name.
    if (::unlink(from) != 0) {
        const int error = errno;
        ::unlink(to);
        errno = error;
        return -1;
    }
    return 0;
}

// Makes a rename or a new file in the folder durable. File systems that cannot
// flush a folder say EINVAL; there is nothing more to do on them.
int syncFolder(const QString &folder)
{
    const int fd = ::open(enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The condition groups as (flushed or EINVAL) ? 0 : errno, and errno is read before close can
    // change it.
    const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return result;
}

// A read interrupted by a signal is repeated; otherwise the result is that of read: 0 at the end,
// negative with errno set on failure.
ssize_t readSome(int fd, char *buffer, size_t size)
{
    ssize_t n;
    do
        n = ::read(fd, buffer, size);
    while (n < 0 && errno == EINTR);
    return n;
}

// write may take fewer bytes than offered, so the loop advances by what was taken until nothing is
// left. False means errno holds the reason.
bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller's message.
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Writes the contents of the open source into `target` through a temporary file
// of the target's folder (a dot name, so no listing shows it), flushed to disk
// and checked for size before it takes the final name.
void copyContents(int in, const struct stat &st, const QString &what, const QString &target, bool replace)
{
    const QString folder = folderOf(target);
    // mkostemp replaces the X characters in this buffer with a free name and creates the file
    // readable by its owner only. Being in the target's folder, it can be renamed into place
    // without crossing file systems.
    QByteArray temporary = enc(folder) + ".glimmer-copy.XXXXXX";
    const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0)
        fail(what, errno);
    // Closes and removes the temporary file, then throws in either branch, so the code after a
    // call to it is not reached. `error` is passed by value and thus survives the clean-up calls.
    auto abandon = [&](int error, const QString &reason = QString()) {
        ::close(out);
        ::unlink(temporary.constData());
        if (!reason.isEmpty())
            throw GlimError(what + QStringLiteral(": ") + reason);
        fail(what, error);
    };

    std::vector<char> buffer(256 * 1024);
    qint64 copied = 0;
    for (;;) {
        const ssize_t n = readSome(in, buffer.data(), buffer.size());
        if (n < 0)
            abandon(errno);
        if (n == 0)
            break;
        if (!writeAll(out, buffer.data(), size_t(n)))
            abandon(errno);
        copied += n;
    }
    struct stat written;
    if (::fstat(out, &written) != 0)
        abandon(errno);
    // `st` was taken before the first read, so a source that grew from 100 to 120 bytes meanwhile
    // is refused. So is a file that reports size 0 yet delivers data, as many under /proc do.
    if (copied != st.st_size || written.st_size != st.st_size)
        abandon(0, QStringLiteral("the copy holds %1 bytes, the file %2 (was it changed meanwhile?)")
                       .arg(written.st_size)
                       .arg(st.st_size));
    // The mask keeps the permission and sticky bits and drops set-user-ID and set-group-ID: 04755
    // becomes 0755. fchmod is not subject to the umask.
    if (::fchmod(out, st.st_mode & 01777) != 0)
        abandon(errno);
    // The times are set after the last write, which would otherwise move the modification time to
    // now.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out, times) != 0)
        abandon(errno);
    // The contents must be on disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    if (::fsync(out) != 0)
        abandon(errno);
    // A failed close is handled apart from `abandon`, which would close the descriptor a second
    // time.
    if (::close(out) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail(what, error);
    }
    const QByteArray final = enc(target);
    // rename acts on the name itself, so with `replace` a target that is a symbolic link is
    // replaced, not the file it points to.
    const int placed = replace ? ::rename(temporary.constData(), final.constData())
                               : renameNoReplace(temporary.constData(), final.constData());
    if (placed != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail(what, error);
    }
    // The target already has its final name here, so this failure leaves it in place; a move that
    // stops here keeps its source too.
    if (const int error = syncFolder(folder))
        fail(what, error);
}

// A freedesktop trash can take the entry: the home trash on the same file
// system, else the volume's own ($topdir/.Trash/$uid or $topdir/.Trash-$uid),
// which the trashing creates where its parent lets it.
bool trashReachable(const QString &path, dev_t device, const QString &homeTrash)
{
    struct stat st;
    // A trash on the same device can take the entry by a plain rename, without copying its
    // contents.
    if (::stat(enc(homeTrash).constData(), &st) == 0 && st.st_dev == device)
        return true;
    const QString root = QStorageInfo(folderOf(path)).rootPath();
    if (root.isEmpty())
        return false;
    const QString uid = QString::number(::getuid());
    const QString shared = root + QStringLiteral("/.Trash");
    // The shared folder counts only if it is a real folder, not a link, and has the sticky bit,
    // which keeps users from removing each other's entries. For user 1000 on /media/disk the
    // candidates are /media/disk/.Trash/1000 and then /media/disk/.Trash-1000.
    if (::lstat(enc(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QByteArray own = enc(shared + u'/' + uid);
        if (::lstat(own.constData(), &st) == 0
                ? S_ISDIR(st.st_mode)
                : errno == ENOENT && ::access(enc(shared).constData(), W_OK) == 0)
            return true;
    }
    const QByteArray own = enc(root + QStringLiteral("/.Trash-") + uid);
    // Whatever already has this name decides: a folder will do, while a file or a link rules the
    // trash out. Only a missing one leads to the question whether it could be created.
    if (::lstat(own.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    return errno == ENOENT && ::access(enc(root).constData(), W_OK) == 0;
}

// Mode 0700 keeps trashed files private to the user. An existing entry is accepted and keeps its
// mode.
void makeFolder(const QString &path)
{
    if (::mkdir(enc(path).constData(), 0700) != 0 && errno != EEXIST)
        fail(QStringLiteral("Cannot create the trash folder %1").arg(path), errno);
}

} // namespace

// Identity of the entry itself: a symbolic link gives its own, not that of the file it points to.
std::optional<FileIdentity> LinuxFileOps::entryIdentity(const QString &path) const
{
    struct stat st;
    if (::lstat(enc(path).constData(), &st) != 0)
        return std::nullopt;
    return identityOf(st);
}

// Follows links, so two paths to one file give the same identity. A dangling link gives nullopt,
// as a missing path does.
std::optional<FileIdentity> LinuxFileOps::fileIdentity(const QString &path) const
{
    struct stat st;
    if (::stat(enc(path).constData(), &st) != 0)
        return std::nullopt;
    return identityOf(st);
}

// A link to a folder is not a folder entry here, because lstat does not follow it.
bool LinuxFileOps::isFolderEntry(const QString &path) const
{
    struct stat st;
    return ::lstat(enc(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

void LinuxFileOps::copyFile(const QString &source, const QString &target, bool replace)
{
    // open follows links, so copying a link copies the contents of the file it leads to. The type,
    // size and times used later come from this descriptor, not from a second look at the path.
    const int in = ::open(enc(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        fail(QStringLiteral("Cannot copy %1").arg(source), errno);
    struct stat st;
    if (::fstat(in, &st) != 0) {
        const int error = errno;
        ::close(in);
        fail(QStringLiteral("Cannot copy %1").arg(source), error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(in);
        throw GlimError(QStringLiteral("Cannot copy %1: it is not a regular file.").arg(source));
    }
    // Catches the same file reached by another path, a link or a hard link. A missing target has
    // no identity and so never equals the source.
    if (fileIdentity(target) == identityOf(st)) {
        ::close(in);
        throw GlimError(QStringLiteral("Cannot copy %1 onto itself.").arg(source));
    }
    try {
        copyContents(in, st, QStringLiteral("Cannot copy %1 to %2").arg(source, target), target, replace);
    } catch (...) {
        ::close(in);
        throw;
    }
    ::close(in);
}

void LinuxFileOps::moveFile(const QString &source, const QString &target)
{
    const QString what = QStringLiteral("Cannot move %1 to %2").arg(source, target);
    const QByteArray from = enc(source), to = enc(target);
    // The rename is tried first because it moves any kind of entry, folders included, without
    // touching contents. The flush result is not reported: the entry already has its new name.
    if (renameNoReplace(from.constData(), to.constData()) == 0) {
        syncFolder(folderOf(target));
        return;
    }
    if (errno != EXDEV)
        fail(what, errno);

    // Another file system: copy, make the copy durable, and only then remove the source.
    struct stat st;
    if (::lstat(from.constData(), &st) != 0)
        fail(what, errno);
    if (S_ISLNK(st.st_mode)) {
        // The size of a link is the length of its target; where it is reported as 0, PATH_MAX
        // serves. The extra byte holds the terminator and exposes a cut: with size 10 the buffer
        // has 11 bytes, and reading all 11 means the link has grown since lstat.
        std::vector<char> link(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(from.constData(), link.data(), link.size());
        if (n < 0 || size_t(n) >= link.size())
            fail(what, n < 0 ? errno : ENAMETOOLONG);
        link[size_t(n)] = '\0';
        // symlink fails on an existing name, so this branch does not overwrite the target either.
        if (::symlink(link.data(), to.constData()) != 0)
            fail(what, errno);
        if (const int error = syncFolder(folderOf(target))) {
            ::unlink(to.constData());
            fail(what, error);
        }
    } else if (S_ISREG(st.st_mode)) {
        // O_NOFOLLOW makes the open fail if a link has taken the source's place since lstat. `st`
        // still describes the earlier look, and the size check in copyContents compares against
        // it.
        const int in = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (in < 0)
            fail(what, errno);
        try {
            copyContents(in, st, what, target, false);
        } catch (...) {
            ::close(in);
            throw;
        }
        ::close(in);
    } else if (S_ISDIR(st.st_mode)) {
        throw GlimError(what + QStringLiteral(": a folder is not moved to another file system."));
    } else {
        throw GlimError(what + QStringLiteral(": it is not a regular file."));
    }
    if (::unlink(from.constData()) != 0)
        throw GlimError(QStringLiteral("%1 was copied to %2, but the original could not be removed: %3")
                            .arg(source, target, qt_error_string(errno)));
    syncFolder(folderOf(source));
}

void LinuxFileOps::renameFile(const QString &source, const QString &newName)
{
    const QString target = folderOf(source) + newName;
    const QString what = QStringLiteral("Cannot rename %1 to %2").arg(source, newName);
    if (!isEntryName(newName))
        throw GlimError(what + QStringLiteral(": not a file name."));
    // Must come before the rename, which would refuse the entry's own name as already taken.
    if (nameOf(source) == newName)
        return;
    const QByteArray from = enc(source), to = enc(target);
    if (renameNoReplace(from.constData(), to.constData()) == 0)
        return;
    // Going on needs all three: the name is taken, both paths lead to one inode, and the names
    // differ in case only, as "Photo.jpg" and "photo.jpg" do. Identity alone is not enough, since
    // two hard links share it.
    const int error = errno;
    // On a file system that ignores case the new name finds the entry itself: go
    // through a free temporary name, and back again if the last step fails.
    if (error != EEXIST || entryIdentity(source) != entryIdentity(target) ||
        nameOf(source).compare(newName, Qt::CaseInsensitive) != 0)
        fail(what, error);
    QByteArray between;
    for (int attempt = 0;; ++attempt) {
        between = enc(folderOf(source) +
                      QStringLiteral(".glimmer-rename.%1").arg(QRandomGenerator::global()->generate()));
        if (renameNoReplace(from.constData(), between.constData()) == 0)
            break;
        // Only a taken name leads to another try; attempts 0 to 10 make eleven in all.
        if (errno != EEXIST || attempt == 10)
            fail(what, errno);
    }
    // This still refuses to overwrite: where the two names are separate hard links on a file
    // system that heeds case, it fails and the entry is sent back. The error is saved first
    // because that rename may change errno.
    if (renameNoReplace(between.constData(), to.constData()) != 0) {
        const int last = errno;
        renameNoReplace(between.constData(), from.constData());
        fail(what, last);
    }
}

FileOperations::Trashed LinuxFileOps::moveToTrash(const QString &path)
{
    const QString what = QStringLiteral("Cannot move %1 to the trash").arg(path);
    struct stat st;
    if (::lstat(enc(path).constData(), &st) != 0)
        fail(what, errno);
    struct statvfs volume;
    // A read-only volume is reported as an error rather than as NoTrash, since nothing can be
    // removed from it. If statvfs itself fails, the check is passed over.
    if (::statvfs(enc(folderOf(path)).constData(), &volume) == 0 && (volume.f_flag & ST_RDONLY))
        fail(what, EROFS);

    // The trash of the user's data folder, made complete first: without it the
    // trashing was seen to put its folders into the current folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString trash = data + QStringLiteral("/Trash");
    if (!QDir().mkpath(data))
        throw GlimError(QStringLiteral("Cannot create the data folder %1.").arg(data));
    // The parent comes first: mkdir creates one level only.
    makeFolder(trash);
    makeFolder(trash + QStringLiteral("/files"));
    makeFolder(trash + QStringLiteral("/info"));

    // The device comes from lstat, so for a link it is the volume holding the link that counts.
    // NoTrash leaves the entry untouched.
    if (!trashReachable(path, st.st_dev, trash))
        return Trashed::NoTrash;
    QFile file(path);
    if (!file.moveToTrash())
        throw GlimError(what + QStringLiteral(": ") + file.errorString());
    return Trashed::Yes;
}

void LinuxFileOps::removeFile(const QString &path)
{
    const QString what = QStringLiteral("Cannot delete %1").arg(path);
    struct stat st;
    if (::lstat(enc(path).constData(), &st) != 0)
        fail(what, errno);
    // A link to a folder passes this test, and unlink then removes the link, not the folder.
    if (S_ISDIR(st.st_mode))
        throw GlimError(what + QStringLiteral(": it is a folder."));
    if (::unlink(enc(path).constData()) != 0)
        fail(what, errno);
    syncFolder(folderOf(path));
}
