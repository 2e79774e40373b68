#include "platform/LinuxPlatform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>

Platform::~Platform() = default;

QString LinuxPlatform::settingsFile() const
{
    // $XDG_CONFIG_HOME/Kestrova/Glimmerdeck.json, the per-user "software\Kestrova\Glimmerdeck" key.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Kestrova/Glimmerdeck.json");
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

void LinuxPlatform::endSession(SessionEnd how)
{
    // Filled in with the zone commands (logind over D-Bus, then systemctl).
    (void)how;
}
