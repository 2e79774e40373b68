#include "app/StartupDecode.h"

#include <QFileInfo>

QString startupDecodeFile(int argc, const char *const *argv)
{
    if (argc < 2 || !argv[1] || argv[1][0] == '\0' || argv[1][0] == '-')
        return QString();
    const QFileInfo info(QString::fromLocal8Bit(argv[1]));
    if (!info.isFile())
        return QString();
    return info.absoluteFilePath();
}
