/*
 * Answers what the program asks about a Linux session (its standard folders, mounted volumes and
 * settings file) and starts things in it. startFile is the main path: a desktop entry is opened
 * once, judged and read through openEntry, then parsed and run, in a terminal if it asks for one,
 * or passed to openDocument if it is a link. Other files are run when executable and otherwise
 * opened by the desktop's handler. The wallpaper is written to a file first and then handed to
 * DesktopWallpaper.
 */
#include "platform/LinuxPlatform.h"

#include "core/AtomicWrite.h"
#include "core/FileName.h"
#include "core/GlimError.h"
#include "platform/DesktopEntry.h"
#include "platform/DesktopPrograms.h"
#include "platform/DesktopWallpaper.h"
#include "platform/ProgramFolders.h"
#include "platform/SettingsKey.h"
#include "platform/icons/AssociatedIcon.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <algorithm>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Platform::~Platform() = default;

LinuxPlatform::LinuxPlatform()
{
    AssociatedIcon::ensureIconEnvironment();
}

QString LinuxPlatform::settingsFile() const
{
    // $XDG_CONFIG_HOME/Kestrova/Glimmerdeck.json, the per-user "software\Kestrova\Glimmerdeck" key.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Kestrova/Glimmerdeck.json");
}

SettingsKey LinuxPlatform::openSettings() const
{
    return SettingsKey(settingsFile());
}

QString LinuxPlatform::programFolder() const
{
    QString dir = QCoreApplication::applicationDirPath();
    // applicationDirPath() has no slash at its end unless it is the root folder, so "/opt/app"
    // becomes "/opt/app/" and "/" stays as it is.
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QStringList LinuxPlatform::dataFolders() const
{
    QStringList desktop = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    return ProgramFolders::dataFolders(programFolder(), QStringLiteral(GLIMMER_DATA_RELATIVE), desktop);
}

QString LinuxPlatform::firstFolder() const
{
    const QString program = programFolder();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The pictures folder may be configured but not exist; it is then passed as an empty string.
    return ProgramFolders::firstFolder(program, QFileInfo(program).isWritable(),
                                       QFileInfo(pictures).isDir() ? pictures : QString(), QDir::homePath());
}

bool LinuxPlatform::clientPlacementAllowed() const
{
    // Wayland gives a client no way to place its own top-level windows. The prefix test also
    // covers variants such as "wayland-egl".
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void LinuxPlatform::openDocument(const QString &target)
{
    // A name that is not UTF-8 goes as its own bytes, percent-encoded, or the handler gets another name.
    if (FileName::hasRawBytes(target)) {
        const QByteArray bytes = FileName::toBytes(QFileInfo(target).absoluteFilePath());
        QDesktopServices::openUrl(QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/")));
        return;
    }
    // An existing file is always a file, even when its name holds "#" or "?".
    const QUrl url = QFileInfo::exists(target)
                         ? QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath())
                         : QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
    QDesktopServices::openUrl(url);
}

namespace {

// A desktop entry as opened for starting: the trust judged on the opened file itself, and
// (when wanted and trusted) its text read from that same file, so what is run is what was
// judged even if the name is switched to another file meanwhile.
struct OpenedEntry {
    // The starting value is the refusal, so an early return from openEntry never reads as trusted.
    EntryTrust trust = EntryTrust::Unreadable;
    QByteArray text;
};

QStringList applicationFolders()
{
    QStringList out;
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        // Links are resolved because judgeDesktopEntry compares these with a resolved path.
        const QString real = QFileInfo(dir).canonicalFilePath();
        // A folder that does not exist gives an empty path. Adding the slash to it would make "/",
        // and every file on the system would then count as lying in an applications folder.
        if (!real.isEmpty())
            out.append(real.endsWith(u'/') ? real : real + u'/');
    }
    return out;
}

OpenedEntry openEntry(const QString &path, bool readText)
{
    OpenedEntry out;
    // Non-blocking, so a FIFO named like an entry cannot hold the window.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return out;
    struct stat sb {};
    EntryFacts facts;
    // If fstat fails, `regular` stays false and the verdict is Unreadable.
    if (::fstat(fd, &sb) == 0) {
        facts.regular = S_ISREG(sb.st_mode);
        facts.mode = sb.st_mode & 07777;
        facts.owner = sb.st_uid;
        char link[PATH_MAX + 1];
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        // The link under /proc names the file behind the descriptor. readlink adds no ending zero,
        // so the length `n` marks the end of the name.
        const ssize_t n = ::readlink(self.constData(), link, PATH_MAX);
        facts.realPath = n > 0 ? QFile::decodeName(QByteArray(link, n)) : QFileInfo(path).canonicalFilePath();
    }
    out.trust = judgeDesktopEntry(facts, ::geteuid(), applicationFolders());
    if (out.trust == EntryTrust::Trusted && readText) {
        // One mebibyte, 1048576 bytes. A file of exactly that size fills 128 blocks, the next read
        // gives 0 and it is accepted; one byte more takes the text over the limit and it is
        // refused.
        constexpr qsizetype limit = 1 << 20;
        char buf[8192];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0 && out.text.size() <= limit)
            out.text.append(buf, n);
        // A read error refuses the entry as well, so that a text cut short is not run. `text` may
        // still hold that part, so callers must test `trust` first.
        if (n < 0 || out.text.size() > limit)
            out.trust = EntryTrust::Unreadable;
    }
    ::close(fd);
    return out;
}

QString firstOnPath(const QStringList &programs)
{
    for (const QString &p : programs) {
        const QString found = QStandardPaths::findExecutable(p);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

} // namespace

EntryTrust LinuxPlatform::desktopEntryTrust(const QString &path) const
{
    return openEntry(path, false).trust;
}

void LinuxPlatform::startFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) {
        // Judged afresh at each start, so an earlier answer from desktopEntryTrust is not relied
        // on.
        const OpenedEntry opened = openEntry(path, true);
        if (opened.trust != EntryTrust::Trusted)
            return;
        const DesktopEntry entry = DesktopEntry::fromText(QString::fromUtf8(opened.text), info.absoluteFilePath(),
                                                          QLocale::system().name());
        if (!entry.valid)
            return;
        if (entry.type == DesktopEntry::Type::Link) {
            // Goes to openDocument and not back into startFile, so a link that points to another
            // entry does not start it from here.
            openDocument(entry.url);
            return;
        }
        QStringList argv = entry.argv;
        if (entry.terminal) {
            const QString terminal = firstOnPath(terminalPrograms(qEnvironmentVariable("XDG_CURRENT_DESKTOP")));
            if (terminal.isEmpty())
                return;
            argv = DesktopEntry::inTerminal(terminal, argv);
        }
        // The entry's own working folder wins; without one the program starts in the folder that
        // holds the entry.
        const QString dir = entry.path.isEmpty() ? info.absolutePath() : entry.path;
        // The list must not be empty, as first() needs an element: {"prog", "a", "b"} runs "prog"
        // with "a" and "b". Detached, the program outlives this one.
        QProcess::startDetached(argv.first(), argv.mid(1), dir);
        return;
    }
    // Folders carry the execute bit too, so isFile() is needed to send them on to openDocument.
    if (info.isFile() && info.isExecutable()) {
        QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
        return;
    }
    openDocument(path);
}

QList<Platform::Volume> LinuxPlatform::volumes() const
{
    // Real file systems: those on a block device, and network file systems;
    // kernel, memory and container mounts are left out.
    static const QStringList network = {QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"),
                                        QStringLiteral("smb3"), QStringLiteral("sshfs"), QStringLiteral("fuse.sshfs")};
    QList<Volume> out;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady())
            continue;
        const QString type = QString::fromUtf8(v.fileSystemType());
        // "/dev/sda1" passes by its device, "server:/export" by its type "nfs4", and "tmpfs" by
        // neither.
        if (!v.device().startsWith("/dev/") && !network.contains(type))
            continue;
        QString path = v.rootPath();
        if (!path.endsWith(u'/'))
            path += u'/';
        QString caption = v.rootPath();
        // A volume named "Backup" mounted at "/mnt/Data" reads "/mnt/Data [backup]"; one without a
        // name ends in "[]".
        caption += QStringLiteral(" [") + v.name().toLower() + u']';
        out.append({path, caption});
    }
    // The system lists mounts in no useful order. By path, "/" comes first, being the start of
    // each other path.
    std::sort(out.begin(), out.end(), [](const Volume &a, const Volume &b) { return a.path < b.path; });
    return out;
}

// Empty when the folder is not set or does not exist, otherwise a path that ends with "/". Nothing
// is created.
static QString existingFolder(QStandardPaths::StandardLocation where)
{
    const QString dir = QStandardPaths::writableLocation(where);
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return QString();
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

QString LinuxPlatform::desktopFolder() const
{
    return existingFolder(QStandardPaths::DesktopLocation);
}

QString LinuxPlatform::programsFolder() const
{
    return existingFolder(QStandardPaths::ApplicationsLocation);
}

bool LinuxPlatform::openControlPanel()
{
    // The current desktop's own settings program first; one that fails to start gives way
    // to the next one installed.
    for (const QString &program : settingsPrograms(qEnvironmentVariable("XDG_CURRENT_DESKTOP"))) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty() && QProcess::startDetached(found, {}))
            return true;
    }
    return false;
}

QString LinuxPlatform::wallpaperFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Kestrova/Glimmerdeck/~wallpap.bmp");
}

void LinuxPlatform::setWallpaper(const QByteArray &bitmapFile, WallpaperStyle style)
{
    const QString path = wallpaperFile();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw GlimError(QStringLiteral("Cannot create the folder %1 for %2.").arg(folder, path));
    // The file must be complete before apply runs, since the desktop is given only its path and
    // goes on reading it from there later.
    writeFileAtomically(path, bitmapFile);
    DesktopWallpaper::apply(path, style, qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                            qEnvironmentVariable("DESKTOP_SESSION"));
}
