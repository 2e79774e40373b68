#pragma once

#include <QByteArray>
#include <QString>

// The one way a user's file is opened for reading (pictures, texts, maps, metafiles, desktop
// entries). Only regular files are read: the file is opened without blocking, so a FIFO or a
// device named like a picture cannot stall the window in open(), and its type is checked on
// the opened descriptor, so nothing can be swapped in between a check and the open. Paths are
// opened by their bytes on disk (core/FileName.h).
class UserFile
{
public:
    explicit UserFile(const QString &path);
    ~UserFile();
    UserFile(const UserFile &) = delete;
    UserFile &operator=(const UserFile &) = delete;

    // Open and a regular file.
    bool isOpen() const { return m_fd >= 0; }
    // The path names something that is not a regular file (a FIFO, a folder, a device).
    bool notRegular() const { return m_notRegular; }
    // The system's reason for the last failure ("No such file or directory").
    const QString &errorString() const { return m_error; }
    qint64 size() const { return m_size; }
    // The open descriptor, for a reader that takes one (QFile::open(int, ...)); stays ours.
    int handle() const { return m_fd; }

    // Throws GlimError when the file is not open: "<shown path> is not a regular file" for
    // anything but a regular file, cannotOpen otherwise.
    void requireOpen(const QString &cannotOpen) const;

    // Reads from the start to the end of the file, but never more than limit + 1 bytes, so a
    // file that grew past the caller's limit after size() shows as longer than it. False on a
    // read error (errorString() says which).
    bool readAll(QByteArray &out, qint64 limit);

    // "<shown path> is not a regular file".
    static QString notRegularMessage(const QString &path);

    // A regular file is at path (following links); never opens it.
    static bool isRegularFile(const QString &path);
    // A folder is at path (following links).
    static bool isFolder(const QString &path);

private:
    int m_fd = -1;
    bool m_notRegular = false;
    qint64 m_size = 0;
    QString m_error;
    QString m_path;
};
