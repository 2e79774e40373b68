/*
 * Judges a desktop entry from facts already gathered, without touching the file system, and words
 * the refusal; the first test that applies decides.
 */
#include "platform/DesktopTrust.h"

#include <sys/stat.h>

EntryTrust judgeDesktopEntry(const EntryFacts &facts, unsigned user, const QStringList &applicationFolders)
{
    if (!facts.regular || facts.realPath.isEmpty())
        return EntryTrust::Unreadable;
    // Comes before the folder test, so lying in an applications folder does not excuse this.
    if (facts.mode & S_IWOTH)
        return EntryTrust::WritableByAll;
    for (const QString &folder : applicationFolders) {
        // The ending slash keeps "/usr/share/applications-old/a.desktop" from matching
        // "/usr/share/applications"; a folder given without it is skipped.
        if (folder.endsWith(u'/') && facts.realPath.startsWith(folder))
            return EntryTrust::Trusted;
    }
    if (facts.owner != user)
        return EntryTrust::NotYours;
    if (!(facts.mode & S_IXUSR))
        return EntryTrust::NotExecutable;
    return EntryTrust::Trusted;
}

QString notStartedReason(EntryTrust trust)
{
    switch (trust) {
    case EntryTrust::Trusted:
        return QString();
    case EntryTrust::Unreadable:
        return QStringLiteral("Cannot be read");
    case EntryTrust::WritableByAll:
        return QStringLiteral("Writable by all");
    case EntryTrust::NotYours:
        return QStringLiteral("Not your file");
    case EntryTrust::NotExecutable:
        return QStringLiteral("Not executable");
    }
    return QString();
}
