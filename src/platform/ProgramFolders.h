#pragma once

#include <QString>
#include <QStringList>

// Where the program's own files are and which folder a first start lists. A build or a copy
// of the program in a folder of the user's keeps its files beside it; an installed program
// keeps them in its data folder (<prefix>/share/glimmerdeck/), and its own folder (/usr/bin)
// is nothing a user wants listed.
namespace ProgramFolders
{

// A folder where installed programs live: under one of the system's program prefixes, or one
// the user cannot write to.
bool isSystemFolder(const QString &folder, bool writable);

// The folder listed when no last folder is stored: the program's folder when it is not a
// system folder, else the user's Pictures folder when it exists, else home. Each given
// folder ends with "/" (or is empty when missing); so does the result.
QString firstFolder(const QString &programFolder, bool programFolderWritable, const QString &pictures,
                    const QString &home);

// The folders the program's own files are looked up in, in order, each ending with "/":
// the program's folder, the installed data folder relative to it (`relativeDataFolder`, e.g.
// "../share/glimmerdeck"), then "glimmerdeck/" in each of the desktop's data folders.
QStringList dataFolders(const QString &programFolder, const QString &relativeDataFolder,
                        const QStringList &desktopDataFolders);

} // namespace ProgramFolders
