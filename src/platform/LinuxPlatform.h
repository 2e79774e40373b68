/*
 * Declares the Linux side of the Platform interface. Session matters such as standard folders,
 * starting files and the wallpaper are handled by the class itself, while work on folders, files
 * and icons is forwarded unchanged to three member objects. Callers use it through Platform, so a
 * change to a forwarded call belongs in the helper and not here.
 */
#pragma once

#include "platform/Platform.h"
#include "platform/fs/LinuxFileOps.h"
#include "platform/fs/LinuxFolders.h"
#include "platform/icons/LinuxIcons.h"

class LinuxPlatform final : public Platform {
public:
    // Prepares the icon theme and MIME database (AssociatedIcon::ensureIconEnvironment), so
    // the program's platform is best made early in main(), before anything reads them.
    LinuxPlatform();

    QString settingsFile() const override;
    SettingsKey openSettings() const override;
    QString programFolder() const override;
    QStringList dataFolders() const override;
    QString firstFolder() const override;
    bool clientPlacementAllowed() const override;
    void openDocument(const QString &target) override;
    // Gives no result: a desktop entry that is refused or not valid is left alone without a
    // message. Ask desktopEntryTrust when the user should be told why.
    void startFile(const QString &path) override;
    EntryTrust desktopEntryTrust(const QString &path) const override;
    void endSession(SessionEnd how) override;
    QList<Volume> volumes() const override;
    // This and programsFolder return an empty string when the folder does not exist.
    QString desktopFolder() const override;
    QString programsFolder() const override;
    bool openControlPanel() override;
    // Throws GlimError when the folder cannot be made or the desktop's setting fails; in the
    // second case the picture file is already written and stays.
    void setWallpaper(const QByteArray &bitmapFile, WallpaperStyle style) override;
    // $XDG_DATA_HOME/Kestrova/Glimmerdeck/~wallpap.bmp, beside nothing the user keeps.
    static QString wallpaperFile();

    bool readFolder(const QString &folder, QList<FolderEntry> &entries) const override
    {
        return m_folders.readFolder(folder, entries);
    }
    QSet<QString> hiddenNames(const QString &folder) const override { return m_folders.hiddenNames(folder); }
    void hideFile(const QString &folder, const QString &name) override { m_folders.hideFile(folder, name); }
    QImage associatedIcon(const QString &path) const override { return m_icons.associatedIcon(path); }
    QImage associatedIconAt(const QString &path, qreal devicePixelRatio) const override
    {
        return m_icons.associatedIconAt(path, devicePixelRatio);
    }

    std::optional<FileIdentity> entryIdentity(const QString &path) const override
    {
        return m_files.entryIdentity(path);
    }
    std::optional<FileIdentity> fileIdentity(const QString &path) const override { return m_files.fileIdentity(path); }
    bool isFolderEntry(const QString &path) const override { return m_files.isFolderEntry(path); }
    void copyFile(const QString &source, const QString &target, bool replace) override
    {
        m_files.copyFile(source, target, replace);
    }
    void moveFile(const QString &source, const QString &target) override { m_files.moveFile(source, target); }
    void renameFile(const QString &source, const QString &newName) override { m_files.renameFile(source, newName); }
    Trashed moveToTrash(const QString &path) override { return m_files.moveToTrash(path); }
    void removeFile(const QString &path) override { m_files.removeFile(path); }

private:
    // These members are built before the constructor's body calls ensureIconEnvironment, so their
    // own constructors must not count on the icon theme or MIME database being ready.
    LinuxFolders m_folders;
    LinuxFileOps m_files;
    LinuxIcons m_icons;
};
