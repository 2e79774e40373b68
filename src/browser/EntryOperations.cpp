/*
 * Copies, moves, renames, trashes or removes an entry and lets a picture's map file follow it.
 * Each operation looks up the map first, while the entry is still at its old path, then changes
 * the entry itself and deals with the map last. Where the source goes away, mapShared() decides
 * whether its map may go too or must stay for another picture.
 */
#include "browser/EntryOperations.h"

#include "browser/FileKinds.h"
#include "maps/HimFile.h"
#include "platform/fs/FolderAccess.h"

namespace
{

QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

EntryOperations::EntryOperations(FileOperations &files, const FolderSource &folders, FileHider &hider)
    : m_files(files), m_folders(folders), m_hider(hider)
{
}

// An empty result means there is no map to carry: the path is a folder or no picture, its map path
// is the path itself, or no file stands there.
QString EntryOperations::mapOf(const QString &path) const
{
    if (fileKind(nameOf(path)) != KindPicture || m_files.isFolderEntry(path))
        return QString();
    const QString map = himPathFor(path);
    return map != path && m_files.exists(map) && !m_files.isFolderEntry(map) ? map : QString();
}

// Two pictures share a map when himPathFor() gives the same path for both, so the whole folder is
// read and compared.
bool EntryOperations::mapShared(const QString &picturePath) const
{
    const QString folder = folderOf(picturePath), name = nameOf(picturePath), map = himPathFor(picturePath);
    QList<FolderEntry> entries;
    m_folders.readFolder(folder, entries);
    for (const FolderEntry &e : entries) {
        if (!e.isFolder && e.name != name && fileKind(e.name) == KindPicture &&
            himPathFor(folder + e.name) == map)
            return true;
    }
    return false;
}

// Empty when the map should not be brought along: there is none, the target leads to the same map,
// or something already stands at the new path and is to be kept.
QString EntryOperations::mapTarget(const QString &map, const QString &target) const
{
    if (map.isEmpty())
        return QString();
    const QString arriving = himPathFor(target);
    if (arriving == map || m_files.exists(arriving))
        return QString();
    return arriving;
}

void EntryOperations::hideMap(const QString &map)
{
    HimFile::addHiddenAttribute(map, m_hider);
}

void EntryOperations::copy(const QString &source, const QString &target, bool replace)
{
    const QString map = mapOf(source);
    m_files.copyFile(source, target, replace);
    if (const QString to = mapTarget(map, target); !to.isEmpty()) {
        m_files.copyFile(map, to, false);
        hideMap(to);
    }
}

void EntryOperations::move(const QString &source, const QString &target)
{
    const QString map = mapOf(source);
    const bool shared = !map.isEmpty() && mapShared(source);
    m_files.moveFile(source, target);
    if (const QString to = mapTarget(map, target); !to.isEmpty()) {
        // The pictures left behind still need a shared map, so the moved one gets a copy.
        if (shared)
            m_files.copyFile(map, to, false);
        else
            m_files.moveFile(map, to);
        hideMap(to);
    }
}

void EntryOperations::rename(const QString &source, const QString &newName)
{
    const QString map = mapOf(source);
    const bool shared = !map.isEmpty() && mapShared(source);
    const QString target = folderOf(source) + newName;
    m_files.renameFile(source, newName);
    if (const QString to = mapTarget(map, target); !to.isEmpty()) {
        if (shared)
            m_files.copyFile(map, to, false);
        else
            m_files.renameFile(map, nameOf(to));
        hideMap(to);
    }
}

FileOperations::Trashed EntryOperations::trash(const QString &path)
{
    const QString map = mapOf(path);
    const bool shared = !map.isEmpty() && mapShared(path);
    // With no trash the map is left alone too, so that it stays beside its picture.
    if (m_files.moveToTrash(path) == FileOperations::Trashed::NoTrash)
        return FileOperations::Trashed::NoTrash;
    if (!map.isEmpty() && !shared)
        m_files.moveToTrash(map);
    return FileOperations::Trashed::Yes;
}

void EntryOperations::remove(const QString &path)
{
    const QString map = mapOf(path);
    const bool shared = !map.isEmpty() && mapShared(path);
    m_files.removeFile(path);
    if (!map.isEmpty() && !shared)
        m_files.removeFile(map);
}
