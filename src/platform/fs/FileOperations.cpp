/*
 * Tells a single entry's name from a path, by text alone.
 */
#include "platform/fs/FileOperations.h"

bool isEntryName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(QChar(0));
}
