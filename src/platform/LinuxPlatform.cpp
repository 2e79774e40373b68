#include "platform/LinuxPlatform.h"

#include "core/FileName.h"
#include "platform/DesktopEntry.h"
#include "platform/SettingsKey.h"
#include "platform/icons/AssociatedIcon.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <algorithm>

Platform::~Platform() = default;

LinuxPlatform::LinuxPlatform()
{
    AssociatedIcon::ensureIconEnvironment();
}

QString LinuxPlatform::settingsFile() const
{
    // $XDG_CONFIG_HOME/Kestrova/Glimmerdeck.json, the per-user "software\Kestrova\Glimmerdeck" key.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Kestrova/Glimmerdeck.json");
}

SettingsKey LinuxPlatform::openSettings() const
{
    return SettingsKey(settingsFile());
}

QString LinuxPlatform::programFolder() const
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

bool LinuxPlatform::clientPlacementAllowed() const
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void LinuxPlatform::openDocument(const QString &target)
{
    // A name that is not UTF-8 goes as its own bytes, percent-encoded, or the handler gets another name.
    if (FileName::hasRawBytes(target)) {
        const QByteArray bytes = FileName::toBytes(QFileInfo(target).absoluteFilePath());
        QDesktopServices::openUrl(QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/")));
        return;
    }
    // An existing file is always a file, even when its name holds "#" or "?".
    const QUrl url = QFileInfo::exists(target)
                         ? QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath())
                         : QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
    QDesktopServices::openUrl(url);
}

void LinuxPlatform::startFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) {
        const DesktopEntry entry = DesktopEntry::fromFile(path);
        if (entry.valid) {
            const QString dir = entry.path.isEmpty() ? info.absolutePath() : entry.path;
            QProcess::startDetached(entry.argv.first(), entry.argv.mid(1), dir);
        }
        return;
    }
    if (info.isFile() && info.isExecutable()) {
        QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
        return;
    }
    openDocument(path);
}

QList<Platform::Volume> LinuxPlatform::volumes() const
{
    // Real file systems: those on a block device, and network file systems;
    // kernel, memory and container mounts are left out.
    static const QStringList network = {QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"),
                                        QStringLiteral("smb3"), QStringLiteral("sshfs"), QStringLiteral("fuse.sshfs")};
    QList<Volume> out;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady())
            continue;
        const QString type = QString::fromUtf8(v.fileSystemType());
        if (!v.device().startsWith("/dev/") && !network.contains(type))
            continue;
        QString path = v.rootPath();
        if (!path.endsWith(u'/'))
            path += u'/';
        QString caption = v.rootPath();
        caption += QStringLiteral(" [") + v.name().toLower() + u']';
        out.append({path, caption});
    }
    std::sort(out.begin(), out.end(), [](const Volume &a, const Volume &b) { return a.path < b.path; });
    return out;
}

static QString existingFolder(QStandardPaths::StandardLocation where)
{
    const QString dir = QStandardPaths::writableLocation(where);
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return QString();
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

QString LinuxPlatform::desktopFolder() const
{
    return existingFolder(QStandardPaths::DesktopLocation);
}

QString LinuxPlatform::programsFolder() const
{
    return existingFolder(QStandardPaths::ApplicationsLocation);
}

void LinuxPlatform::openControlPanel()
{
    // The settings program of whichever desktop is installed.
    for (const char *program : {"gnome-control-center", "systemsettings", "systemsettings5", "xfce4-settings-manager",
                                "mate-control-center", "cinnamon-settings", "lxqt-config"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!found.isEmpty()) {
            QProcess::startDetached(found, {});
            return;
        }
    }
}
