#pragma once

#include <QList>
#include <QSet>
#include <QString>

struct FolderEntry {
    QString name;
    // A symbolic link that resolves to a folder counts as a folder; a dangling one as a file.
    bool isFolder = false;
};

// Reading folders for the file list. Folder paths may or may not end with "/".
class FolderSource
{
public:
    virtual ~FolderSource() = default;

    // Appends every entry of `folder` except "." and ".." to `entries`. Returns false and
    // leaves `entries` as it was when the folder cannot be opened or read to its end.
    virtual bool readFolder(const QString &folder, QList<FolderEntry> &entries) const = 0;

    // The names the folder's hidden-files list marks hidden; empty when it has none.
    // The list is itself an entry of the folder (HiddenFiles::listName), so a reader
    // that found no such entry need not ask.
    virtual QSet<QString> hiddenNames(const QString &folder) const = 0;
};

// Marking files hidden for later listings.
class FileHider
{
public:
    virtual ~FileHider() = default;

    // Adds `name` to the folder's hidden-files list unless it is hidden already. Throws
    // GlimError naming the list when it cannot be written, or when `name` is not a file name.
    virtual void hideFile(const QString &folder, const QString &name) = 0;
};
