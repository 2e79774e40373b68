/*
 * Walks a folder's directory stream once and appends each entry's name with a folder flag, taken
 * from the type readdir reports or, where that does not settle it, from a stat of what the name
 * leads to.
 */
#include "platform/fs/FolderReader.h"

#include "core/FileName.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{

// Flag 0 makes fstatat follow links, so a link to a folder gives true and a dangling one false.
bool resolvesToFolder(int dirFd, const char *name)
{
    struct stat st;
    return fstatat(dirFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool FolderReader::read(const QString &folder, QList<FolderEntry> &entries)
{
    const QByteArray path = FileName::toBytes(folder.isEmpty() ? QStringLiteral(".") : folder);
    DIR *dir = opendir(path.constData());
    if (!dir)
        return false;
    const int fd = dirfd(dir);
    // What the caller already holds lies below this index, so a failed read cuts off only what it
    // added.
    const qsizetype start = entries.size();
    bool ok = true;
    for (;;) {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end;
        // without this reset an old errno would look like a failed read.
        errno = 0;
        const dirent *d = readdir(dir);
        if (!d) {
            ok = errno == 0;
            break;
        }
        const char *name = d->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        bool isFolder;
        switch (d->d_type) {
        case DT_DIR:
            isFolder = true;
            break;
        case DT_LNK:
        case DT_UNKNOWN:
            isFolder = resolvesToFolder(fd, name);
            break;
        default:
            isFolder = false;
            break;
        }
        // The bytes on disk are kept, even where they are not UTF-8, so the entry can be opened.
        entries.append(FolderEntry{FileName::fromBytes(name, qsizetype(std::strlen(name))), isFolder});
    }
    closedir(dir);
    if (!ok)
        entries.resize(start);
    return ok;
}
