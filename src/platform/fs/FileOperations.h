#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Whether `name` can name an entry of a folder: not empty, not "." or "..", and
// without "/" or a NUL character.
bool isEntryName(const QString &name);

// A file's identity on this machine: two paths name the same file exactly when
// their identities are equal, whatever their texts.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// Copying, moving, renaming and deleting single entries without ever losing data:
// nothing here replaces an entry unless asked to, and a failure leaves every file
// as it was (or, where a step cannot be undone, says what was left). Failures
// throw GlimError naming the file and the system's reason.
class FileOperations
{
public:
    enum class Trashed { Yes, NoTrash };

    virtual ~FileOperations() = default;

    // The entry itself (a symbolic link, not what it points to); nothing when there is none.
    virtual std::optional<FileIdentity> entryIdentity(const QString &path) const = 0;
    // What the path resolves to; nothing when it does not resolve.
    virtual std::optional<FileIdentity> fileIdentity(const QString &path) const = 0;
    bool exists(const QString &path) const { return entryIdentity(path).has_value(); }
    // Whether the entry itself is a folder (a link to a folder is not).
    virtual bool isFolderEntry(const QString &path) const = 0;

    // Copies the contents of what `source` resolves to into `target`, through a
    // temporary file in the target's folder that is renamed into place, keeping
    // permissions and modification time. With `replace` an entry of that name is
    // replaced; without, an entry that appears meanwhile is never replaced. A copy
    // onto the source itself is refused before anything is written.
    virtual void copyFile(const QString &source, const QString &target, bool replace) = 0;
    // Moves the entry (a link as a link) to `target`, never replacing an entry of
    // that name. Across file systems: a copy flushed to disk and checked for size,
    // then the source is removed.
    virtual void moveFile(const QString &source, const QString &target) = 0;
    // Gives the entry the name `newName` in its own folder, never replacing another
    // entry; a change of case only works on file systems that ignore case too.
    virtual void renameFile(const QString &source, const QString &newName) = 0;
    // Moves the entry to the desktop's trash. NoTrash (and nothing done) when no
    // trash can exist for the entry's volume; any other failure throws.
    virtual Trashed moveToTrash(const QString &path) = 0;
    // Removes a file (not a folder) for good.
    virtual void removeFile(const QString &path) = 0;
};
