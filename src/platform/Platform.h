#pragma once

#include "platform/DesktopTrust.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/FolderAccess.h"
#include "platform/icons/IconLookup.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class SettingsKey;

// Everything the program needs from the desktop it runs on. The Linux
// implementation is LinuxPlatform; tests use a fake that records what was asked.
// Logic code takes only the part it needs: FolderSource to list folders, FileHider
// to hide a saved map, IconLookup to draw icon zones, FileOperations to copy, move,
// rename and delete.
class Platform : public FolderSource, public FileHider, public IconLookup, public FileOperations
{
public:
    virtual ~Platform();

    // The typed per-user settings store (stand-in for the registry key).
    virtual QString settingsFile() const = 0;
    // Opens that store; close() the key to write back what changed.
    virtual SettingsKey openSettings() const = 0;
    // The folder of the program file, ending with "/".
    virtual QString programFolder() const = 0;
    // The folders the program's own files (the default logo) are looked up in, in order:
    // the program's folder, then its installed data folder (ProgramFolders::dataFolders).
    virtual QStringList dataFolders() const = 0;
    // The folder a start lists when no last folder is stored (ProgramFolders::firstFolder).
    virtual QString firstFolder() const = 0;
    // False where the window system refuses client-side window placement
    // (Wayland): moving and resizing then go through the system's own requests.
    virtual bool clientPlacementAllowed() const = 0;
    // Opens a document, folder or web address with the desktop's default handler.
    virtual void openDocument(const QString &target) = 0;
    // Starts a file the way the desktop would: an executable program directly, a
    // .desktop shortcut by its Exec line, never through a command shell (the path
    // is one argument whatever it holds); anything else by the default handler.
    // A .desktop shortcut is started only when desktopEntryTrust() trusts it.
    virtual void startFile(const QString &path) = 0;
    // Whether the .desktop shortcut at `path` may be started (judgeDesktopEntry).
    virtual EntryTrust desktopEntryTrust(const QString &path) const = 0;
    // The mounted volumes the top-level view offers (real file systems only), in
    // mount-point order: the folder to list and the caption to show for each.
    struct Volume {
        QString path;    // ends with "/"
        QString caption; // the mount point with its label: "/media/usb [photos]"
    };
    virtual QList<Volume> volumes() const = 0;
    // The user's desktop and applications folders (ending with "/"), empty when missing.
    virtual QString desktopFolder() const = 0;
    virtual QString programsFolder() const = 0;
    // Starts the desktop's settings program; false when none was found or it failed to start.
    virtual bool openControlPanel() = 0;

    // Ends the user's session by powering the machine off or restarting it.
    enum class SessionEnd { PowerOff, Reboot };
    virtual void endSession(SessionEnd how) = 0;

    // Writes bitmapFile (the bytes of a BMP file) as "~wallpap.bmp" in the per-user
    // data folder, replacing the previous one atomically, then makes it the
    // desktop's wallpaper, centred or tiled, through the desktop's own setting.
    // Nothing else of the desktop's settings changes. Throws GlimError naming the
    // file when it cannot be written (the desktop is then not touched), and naming
    // the setting when the desktop refuses it or is none whose setting is known.
    enum class WallpaperStyle { Centred, Tiled };
    virtual void setWallpaper(const QByteArray &bitmapFile, WallpaperStyle style) = 0;
};
