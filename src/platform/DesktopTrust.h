#pragma once

#include <QString>
#include <QStringList>

// Whether a desktop entry (a `.desktop` file) may be started. Starting one runs its Exec
// line, so only entries the user made runnable, or that were installed as programs, are
// started: a file that a download or an archive left in a folder is not.
enum class EntryTrust {
    Trusted,
    Unreadable,    // missing, unreadable, or not a regular file
    WritableByAll, // anyone could change what it runs
    NotYours,      // owned by someone else and outside the applications folders
    NotExecutable, // the user's own, but not marked executable
};

// What the file system says about an entry, read from the opened file.
struct EntryFacts {
    bool regular = false;
    unsigned mode = 0;  // permission bits, as in st_mode & 07777
    unsigned owner = 0; // the owner's user id
    QString realPath;   // the file's own path, links resolved
};

// The rule: never an entry anyone may write to; any other entry that lies in (or below) one
// of `applicationFolders` (resolved, each ending with "/"); else one that `user` owns and
// may execute.
EntryTrust judgeDesktopEntry(const EntryFacts &facts, unsigned user, const QStringList &applicationFolders);

// Why an entry was not started, short enough for the status line; empty for a trusted one.
QString notStartedReason(EntryTrust trust);
