#pragma once

#include "platform/fs/FileOperations.h"

#include <QString>

class FileHider;
class FolderSource;

// The file list's copy, move, rename and delete of one entry. A picture's map
// (its hidden HIM file beside it) goes with the picture: it is copied with it,
// moved and renamed with it, and deleted with it. A map that another picture of
// the folder shares (desk.bmp and desk.jpg share desk.him) stays for that one
// and is copied instead; a map name already taken at the target is left alone
// and the picture goes without its map. Failures throw GlimError.
class EntryOperations
{
public:
    EntryOperations(FileOperations &files, const FolderSource &folders, FileHider &hider);

    void copy(const QString &source, const QString &target, bool replace);
    void move(const QString &source, const QString &target);
    void rename(const QString &source, const QString &newName);
    // The picture goes first: with NoTrash nothing was done.
    FileOperations::Trashed trash(const QString &path);
    // For good, where no trash can take the entry.
    void remove(const QString &path);

    // The map that travels with the entry: empty unless the entry is a picture
    // file with a map.
    QString mapOf(const QString &path) const;
    // Whether another picture of the map's folder uses the same map.
    bool mapShared(const QString &picturePath) const;

private:
    // Where the map goes for a picture arriving at `target`: empty when it stays.
    QString mapTarget(const QString &map, const QString &target) const;
    void hideMap(const QString &map);

    FileOperations &m_files;
    const FolderSource &m_folders;
    FileHider &m_hider;
};
