#pragma once

#include "platform/fs/FileOperations.h"

// The file operations on Linux: renameat2 with RENAME_NOREPLACE for moves and
// renames, temporary file plus rename for copies, the freedesktop trash.
class LinuxFileOps final : public FileOperations
{
public:
    std::optional<FileIdentity> entryIdentity(const QString &path) const override;
    std::optional<FileIdentity> fileIdentity(const QString &path) const override;
    bool isFolderEntry(const QString &path) const override;
    void copyFile(const QString &source, const QString &target, bool replace) override;
    void moveFile(const QString &source, const QString &target) override;
    void renameFile(const QString &source, const QString &newName) override;
    Trashed moveToTrash(const QString &path) override;
    void removeFile(const QString &path) override;
};
