#pragma once

#include "core/GlimError.h"
#include "platform/Platform.h"
#include "platform/SettingsKey.h"
#include "platform/fs/LinuxFileOps.h"
#include "support/FakeFolders.h"
#include "support/FakeIcons.h"

#include <QMap>
#include <QSet>
#include <QStringList>

// A platform that starts nothing and records what it was asked to do. Settings live in
// the file the test names; folders and icons come from the fakes below (see their notes:
// folders the test does not serve are read from disk).
class FakePlatform final : public Platform {
public:
    FakePlatform(QString settingsFile, QString programFolder)
        : m_settings(std::move(settingsFile)), m_program(std::move(programFolder))
    {
    }

    QString settingsFile() const override { return m_settings; }
    SettingsKey openSettings() const override { return SettingsKey(m_settings); }
    QString programFolder() const override { return m_program; }
    QStringList dataFolders() const override { return data.isEmpty() ? QStringList{m_program} : data; }
    QString firstFolder() const override { return first.isEmpty() ? m_program : first; }
    bool clientPlacementAllowed() const override { return clientPlacement; }
    void openDocument(const QString &target) override { opened.append(target); }
    void startFile(const QString &path) override { started.append(path); }
    EntryTrust desktopEntryTrust(const QString &path) const override
    {
        return entryTrust.value(path, EntryTrust::Trusted);
    }
    void endSession(SessionEnd how) override { sessionEnds.append(how); }
    QList<Volume> volumes() const override { return fakeVolumes; }
    QString desktopFolder() const override { return desktop; }
    QString programsFolder() const override { return programs; }
    bool openControlPanel() override
    {
        ++controlPanelOpened;
        return controlPanelFound;
    }
    void setWallpaper(const QByteArray &bitmapFile, WallpaperStyle style) override
    {
        wallpapers.append({bitmapFile, style});
        if (!wallpaperRefusal.isEmpty())
            throw GlimError(wallpaperRefusal);
    }
    bool readFolder(const QString &folder, QList<FolderEntry> &entries) const override
    {
        return folders.readFolder(folder, entries);
    }
    QSet<QString> hiddenNames(const QString &folder) const override { return folders.hiddenNames(folder); }
    void hideFile(const QString &folder, const QString &name) override { folders.hideFile(folder, name); }
    QImage associatedIcon(const QString &path) const override { return icons.associatedIcon(path); }
    QImage associatedIconAt(const QString &path, qreal devicePixelRatio) const override
    {
        return icons.associatedIconAt(path, devicePixelRatio);
    }

    // File operations act on the disk (window tests build real folders); trashing
    // in a folder of `trashless` finds no trash, as on a volume without one.
    std::optional<FileIdentity> entryIdentity(const QString &path) const override { return files.entryIdentity(path); }
    std::optional<FileIdentity> fileIdentity(const QString &path) const override { return files.fileIdentity(path); }
    bool isFolderEntry(const QString &path) const override { return files.isFolderEntry(path); }
    void copyFile(const QString &source, const QString &target, bool replace) override
    {
        files.copyFile(source, target, replace);
    }
    void moveFile(const QString &source, const QString &target) override { files.moveFile(source, target); }
    void renameFile(const QString &source, const QString &newName) override { files.renameFile(source, newName); }
    Trashed moveToTrash(const QString &path) override
    {
        if (trashless.contains(path.left(path.lastIndexOf(u'/') + 1)))
            return Trashed::NoTrash;
        return files.moveToTrash(path);
    }
    void removeFile(const QString &path) override { files.removeFile(path); }

    bool clientPlacement = true;
    QStringList data;   // dataFolders(); the program folder alone when empty
    QString first;      // firstFolder(); the program folder when empty
    QStringList opened;
    QStringList started;
    QList<SessionEnd> sessionEnds;
    QList<Volume> fakeVolumes;
    QString desktop;
    QString programs;
    int controlPanelOpened = 0;
    bool controlPanelFound = true;
    struct Wallpaper {
        QByteArray bitmapFile;
        WallpaperStyle style;
    };
    QList<Wallpaper> wallpapers;
    QString wallpaperRefusal; // when set, setWallpaper fails with this message
    QMap<QString, EntryTrust> entryTrust; // by path; entries not named are trusted
    FakeFolders folders;
    FakeIcons icons;
    LinuxFileOps files;
    QSet<QString> trashless; // folders ending with "/"

private:
    QString m_settings;
    QString m_program;
};
