/*
 * Sorts a file name into one of the list's kinds by its extension alone, without touching the
 * disk. fileKind() takes the extension from fileExtension() and looks it up in three fixed sets,
 * each built on first use and then shared by reference. A name that matches none stays KindOther.
 * isWebAddress() stands apart and searches a whole command string for a web scheme.
 */
#include "browser/FileKinds.h"

#include "core/Extension.h"

const QStringList &web_exts()
{
    static const QStringList exts{QStringLiteral(".htm"), QStringLiteral(".html"), QStringLiteral(".asp")};
    return exts;
}

const QStringList &program_exts()
{
    static const QStringList exts{QStringLiteral(".exe"), QStringLiteral(".com"), QStringLiteral(".lnk"),
                                  QStringLiteral(".pif"), QStringLiteral(".desktop")};
    return exts;
}

const QStringList &picture_exts()
{
    static const QStringList exts{QStringLiteral(".bmp"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                  QStringLiteral(".jpe"), QStringLiteral(".ico"), QStringLiteral(".wmf"),
                                  QStringLiteral(".jif"), QStringLiteral(".emf"), QStringLiteral(".gif"),
                                  QStringLiteral(".dib"), QStringLiteral(".rle"), QStringLiteral(".pcx"),
                                  QStringLiteral(".tga")};
    return exts;
}

// Exact comparison: fileExtension() has already lower-cased A-Z and nothing else.
bool isWebExt(const QString &ext)
{
    return web_exts().contains(ext);
}

bool isProgramExt(const QString &ext)
{
    return program_exts().contains(ext);
}

bool isPictureExt(const QString &ext)
{
    return picture_exts().contains(ext);
}

bool isWebAddress(const QString &command)
{
    return command.contains(QLatin1String("http:")) || command.contains(QLatin1String("https:"));
}

// As the sets are disjoint, at most one test overrides KindOther: "desk.jpg" gives ".jpg" and so
// KindPicture, 2.
int fileKind(const QString &name)
{
    const QString ext = fileExtension(name);
    int kind = KindOther;
    if (isWebExt(ext))
        kind = KindWebPage;
    if (isProgramExt(ext))
        kind = KindProgram;
    if (isPictureExt(ext))
        kind = KindPicture;
    return kind;
}
