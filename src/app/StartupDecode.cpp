/*
 * Picks the file to decode early: a plain run with no recorded option (Qt's own are not recorded)
 * and an existing regular file, links followed.
 */
#include "app/StartupDecode.h"

#include <QFileInfo>

QString startupDecodeFile(const CommandLine::Parsed &commandLine)
{
    if (commandLine.outcome != CommandLine::Parsed::Outcome::Run || commandLine.file.isEmpty() ||
        !commandLine.options.isEmpty())
        return QString();
    const QFileInfo info(commandLine.file);
    if (!info.isFile())
        return QString();
    return info.absoluteFilePath();
}

QString startupDecodeFile(int argc, const char *const *argv)
{
    return startupDecodeFile(CommandLine::parse(CommandLine::fromArgv(argc, argv)));
}
