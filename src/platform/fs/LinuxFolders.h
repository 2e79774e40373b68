#pragma once

#include "platform/fs/FolderAccess.h"
#include "platform/fs/FolderReader.h"
#include "platform/fs/HiddenFiles.h"

// The folders on disk, through the readdir reader and the `.hidden` convention. What
// LinuxPlatform reads through; tests that mean to read real folders use it directly.
class LinuxFolders final : public FolderSource, public FileHider
{
public:
    bool readFolder(const QString &folder, QList<FolderEntry> &entries) const override
    {
        return FolderReader::read(folder, entries);
    }
    QSet<QString> hiddenNames(const QString &folder) const override { return HiddenFiles::listed(folder); }
    void hideFile(const QString &folder, const QString &name) override { HiddenFiles::hide(folder, name); }
};
