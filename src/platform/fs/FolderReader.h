#pragma once

#include "platform/fs/FolderAccess.h"

#include <QList>
#include <QString>

// Reads a folder in one pass with readdir, trusting the entry type the file system reports
// and calling stat only where it reports none or a symbolic link has to be resolved, so a
// folder of 100,000 files costs no more than the directory read itself.
class FolderReader
{
public:
    // Appends every entry of `folder` except "." and ".." to `entries`. Returns false and
    // leaves `entries` as it was when the folder cannot be opened or read to its end.
    static bool read(const QString &folder, QList<FolderEntry> &entries);
};
