#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/stat.h>

// A file system of its own for a test: a tmpfs mounted on `dir` when the test may
// mount (as root in a container), else nothing (see reason).
class ScratchVolume
{
public:
    // options as for mount -o, e.g. "size=64k".
    ScratchVolume(const QString &dir, const char *options = "size=4m") : m_dir(dir)
    {
        QDir().mkpath(dir);
        const QByteArray path = QFile::encodeName(dir);
        if (::mount("tmpfs", path.constData(), "tmpfs", 0, options) == 0)
            m_mounted = true;
        else
            m_reason = QStringLiteral("cannot mount a tmpfs here (%1)").arg(qt_error_string(errno));
    }
    ~ScratchVolume()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir).constData(), MNT_DETACH);
    }
    ScratchVolume(const ScratchVolume &) = delete;
    ScratchVolume &operator=(const ScratchVolume &) = delete;

    bool mounted() const { return m_mounted; }
    std::string reason() const { return m_reason.toStdString(); }
    // Makes the volume read-only from now on.
    bool makeReadOnly()
    {
        return m_mounted && ::mount(nullptr, QFile::encodeName(m_dir).constData(), nullptr,
                                    MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    QString path() const { return m_dir.endsWith(u'/') ? m_dir : m_dir + u'/'; }

private:
    QString m_dir;
    bool m_mounted = false;
    QString m_reason;
};
