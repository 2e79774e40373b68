#include "platform/LinuxPlatform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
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
    const QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
    QDesktopServices::openUrl(url);
}
