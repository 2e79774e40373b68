#pragma once

#include "platform/fs/FolderAccess.h"
#include "platform/fs/HiddenFiles.h"
#include "platform/fs/LinuxFolders.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <utility>

// Folders for tests. A folder the test serves is listed from memory, whatever the disk
// holds; any other folder is read from disk through the Linux readers, because window
// tests build real temporary folders on purpose. Set readDisk to false to have such
// folders fail to read instead.
class FakeFolders final : public FolderSource, public FileHider
{
public:
    struct Served {
        QList<FolderEntry> entries;
        QSet<QString> hidden; // the folder's hidden-files list
    };
    // Keyed by the folder path exactly as it will be asked for.
    QHash<QString, Served> served;
    bool readDisk = true;
    // Every hideFile call (folder, name), served folders and disk alike.
    QList<std::pair<QString, QString>> hides;

    bool readFolder(const QString &folder, QList<FolderEntry> &entries) const override
    {
        const auto it = served.constFind(folder);
        if (it == served.constEnd())
            return readDisk && m_disk.readFolder(folder, entries);
        entries += it->entries;
        // On disk the list is an entry of its folder like any other.
        if (!it->hidden.isEmpty())
            entries.append(FolderEntry{QString::fromLatin1(HiddenFiles::listName), false});
        return true;
    }

    QSet<QString> hiddenNames(const QString &folder) const override
    {
        const auto it = served.constFind(folder);
        if (it != served.constEnd())
            return it->hidden;
        return readDisk ? m_disk.hiddenNames(folder) : QSet<QString>();
    }

    void hideFile(const QString &folder, const QString &name) override
    {
        hides.append({folder, name});
        const auto it = served.find(folder);
        if (it != served.end())
            it->hidden.insert(name);
        else if (readDisk)
            m_disk.hideFile(folder, name);
    }

private:
    LinuxFolders m_disk;
};
