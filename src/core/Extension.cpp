/*
 * Cuts names and paths at their last dot or slash by plain string search, without looking at the
 * disk.
 */
#include "core/Extension.h"

QString asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + (u'a' - u'A')));
    }
    return out;
}

QString fileExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    // "a.tar.GZ" gives ".gz", and "name." gives just ".".
    return asciiLower(name.mid(dot));
}

QString folderPart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // The slash stays with the folder, so both parts joined give the path again: "/a/b.him" is
    // "/a/" and "b.him".
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString namePart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}
