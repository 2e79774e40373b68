#pragma once

#include <QList>
#include <QString>

struct FolderEntry {
    QString name;
    // A symbolic link that resolves to a folder counts as a folder; a dangling one as a file.
    bool isFolder = false;
};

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
