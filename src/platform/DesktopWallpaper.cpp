/*
 * Sets a picture file as the wallpaper by working out the running desktop and changing that
 * desktop's own setting. apply is the way in: desktopFrom picks the desktop, then one setter runs
 * gsettings or xfconf-query through run, or calls plasmashell over D-Bus. A failed step throws
 * GlimError and ends the work there, so steps already done stay done. No state is kept between
 * calls.
 */
#include "platform/DesktopWallpaper.h"

#include "core/GlimError.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace DesktopWallpaper
{

namespace
{

using Style = Platform::WallpaperStyle;

// Compares the whole name after trimming and lowering it, so " GNOME" matches but "gnome-xorg"
// gives Unknown.
Desktop desktopNamed(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n == u"gnome" || n == u"gnome-classic" || n == u"gnome-flashback" || n == u"budgie" ||
        n == u"budgie-desktop")
        return Desktop::Gnome;
    if (n == u"x-cinnamon" || n == u"cinnamon")
        return Desktop::Cinnamon;
    if (n == u"mate")
        return Desktop::Mate;
    if (n == u"kde" || n == u"plasma" || n == u"plasmawayland")
        return Desktop::Plasma;
    if (n == u"xfce" || n == u"xfce4" || n == u"xubuntu")
        return Desktop::Xfce;
    return Desktop::Unknown;
}

// Unknown names are stepped over rather than ending the search: "ubuntu:GNOME" gives Gnome. A
// value without a colon is simply a list of one.
Desktop firstKnown(const QString &list)
{
    for (const QString &name : list.split(u':', Qt::SkipEmptyParts)) {
        const Desktop d = desktopNamed(name);
        if (d != Desktop::Unknown)
            return d;
    }
    return Desktop::Unknown;
}

// For error messages only. The joined text loses the borders between arguments that hold spaces,
// so it must not be used to start anything.
QString shownCommand(const QString &program, const QStringList &args)
{
    return (QStringList{program} + args).join(u' ');
}

// Runs a short settings program to its end. The wait is bounded so a hung
// settings daemon cannot hold the window for good.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.start();
    // Up to five seconds to start, then up to fifteen to finish; both waits block the calling
    // thread.
    if (!p.waitForStarted(5000))
        throw GlimError(QStringLiteral("The wallpaper could not be set: %1 could not be started (%2).")
                            .arg(program, p.errorString()));
    if (!p.waitForFinished(15000)) {
        p.kill();
        // kill() only asks for the end; this short wait lets the process be collected before `p`
        // is destroyed.
        p.waitForFinished(1000);
        throw GlimError(QStringLiteral("The wallpaper could not be set: \"%1\" did not finish.")
                            .arg(shownCommand(program, args)));
    }
    // The exit code means something only after a normal exit, so a crash is tested for first.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        // Both values go in with one arg() call, so a "%2" inside the command text is not taken
        // for a placeholder.
        throw GlimError(QStringLiteral("The wallpaper could not be set: \"%1\" failed%2")
                            .arg(shownCommand(program, args),
                                 err.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + err));
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The style first, then the picture: the desktop redraws once with both.
void setGSettings(const QString &schema, const QString &optionsKey, Style style, const QStringList &pictureKeys,
                  const QString &picture)
{
    const QString gsettings = QStringLiteral("gsettings");
    // Also serves as a check: gsettings fails for a schema that is not installed, and run then
    // throws before any setting has changed.
    const QStringList keys =
        run(gsettings, {QStringLiteral("list-keys"), schema}).split(u'\n', Qt::SkipEmptyParts);
    run(gsettings, {QStringLiteral("set"), schema, optionsKey,
                    gvariantString(style == Style::Tiled ? QStringLiteral("wallpaper") : QStringLiteral("centered"))});
    for (const QString &key : pictureKeys) {
        // A schema need not have "picture-uri-dark". Setting a key it lacks would make gsettings
        // fail, and run would throw although the main picture was set.
        if (keys.contains(key))
            run(gsettings, {QStringLiteral("set"), schema, key, gvariantString(picture)});
    }
}

void setPlasma(const QString &path, Style style)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        throw GlimError(QStringLiteral("The wallpaper could not be set: there is no session bus to reach "
                                       "plasmashell."));
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.plasmashell"),
                                                       QStringLiteral("/PlasmaShell"),
                                                       QStringLiteral("org.kde.PlasmaShell"),
                                                       QStringLiteral("evaluateScript"));
    // Plasma gets a file URL inside a script, not a plain path, so both the URL encoding and the
    // script's own escaping apply.
    call << plasmaScript(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), style);
    // Blocks for at most 15 seconds. A timeout, or no plasmashell on the bus, comes back as an
    // error message too, so the one test below covers them.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 15000);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw GlimError(QStringLiteral("The wallpaper could not be set: plasmashell's evaluateScript failed: %1")
                            .arg(reply.errorMessage()));
}

// Every monitor's and workspace's backdrop that xfdesktop keeps.
void setXfce(const QString &path, Style style)
{
    const QString xfconf = QStringLiteral("xfconf-query");
    const QString channel = QStringLiteral("xfce4-desktop");
    // Captures the part before "/last-image", so that the sibling property can be addressed too:
    // "/backdrop/screen0/monitorHDMI-1/workspace0/last-image" gives
    // "/backdrop/screen0/monitorHDMI-1/workspace0".
    static const QRegularExpression lastImage(QStringLiteral("^(/backdrop/screen\\d+/[^/]+/workspace\\d+)/last-image$"));
    QStringList backdrops;
    for (const QString &line : run(xfconf, {QStringLiteral("-c"), channel, QStringLiteral("-l")}).split(u'\n')) {
        const QRegularExpressionMatch m = lastImage.match(line.trimmed());
        if (m.hasMatch())
            backdrops.append(m.captured(1));
    }
    // Without this the loop below would do nothing and the call would look like a success.
    if (backdrops.isEmpty())
        throw GlimError(QStringLiteral("The wallpaper could not be set: xfconf-query lists no backdrop "
                                       "(\"last-image\") in the channel xfce4-desktop."));
    const QString styleValue = style == Style::Tiled ? QStringLiteral("2") : QStringLiteral("1");
    for (const QString &b : backdrops) {
        // "-n" creates the property where it does not exist yet, and creating needs the type given
        // with "-t". The style goes before the picture, as in setGSettings.
        run(xfconf, {QStringLiteral("-c"), channel, QStringLiteral("-p"), b + QStringLiteral("/image-style"),
                     QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("int"), QStringLiteral("-s"),
                     styleValue});
        run(xfconf, {QStringLiteral("-c"), channel, QStringLiteral("-p"), b + QStringLiteral("/last-image"),
                     QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("string"), QStringLiteral("-s"),
                     path});
    }
}

} // namespace

// The session name is consulted whenever the first list holds no known name, not only when it is
// empty: "sway" with "xfce" gives Xfce.
Desktop desktopFrom(const QString &currentDesktop, const QString &desktopSession)
{
    const Desktop d = firstKnown(currentDesktop);
    return d != Desktop::Unknown ? d : firstKnown(desktopSession);
}

QString gvariantString(const QString &s)
{
    QString out = QStringLiteral("'");
    for (const QChar c : s) {
        if (c == u'\\' || c == u'\'') {
            out += u'\\';
            out += c;
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out + u'\'';
}

QString plasmaScript(const QString &fileUrl, Platform::WallpaperStyle style)
{
    // A double-quoted literal with everything outside printable ASCII, and the
    // quote and backslash themselves, as \u escapes: nothing in the URL can end it.
    QString literal = QStringLiteral("\"");
    for (const QChar c : fileUrl) {
        const ushort u = c.unicode();
        if (u < 0x20 || u > 0x7e || c == u'"' || c == u'\\' || c == u'\'')
            literal += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            literal += c;
    }
    literal += u'"';
    // Plasma's image wallpaper takes Qt's Image fill modes: 6 pads (centred), 3 tiles.
    const int fillMode = style == Style::Tiled ? 3 : 6;
    return QStringLiteral("var file = %1;\n"
                          "var all = desktops();\n"
                          "for (var i = 0; i < all.length; i++) {\n"
                          "    var d = all[i];\n"
                          "    d.wallpaperPlugin = \"org.kde.image\";\n"
                          "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                          "    d.writeConfig(\"FillMode\", %2);\n"
                          "    d.writeConfig(\"Image\", file);\n"
                          "}\n")
        .arg(literal)
        .arg(fillMode);
}

void apply(const QString &path, Platform::WallpaperStyle style, const QString &currentDesktop,
           const QString &desktopSession)
{
    // GNOME and Cinnamon store a URI, in which a space is "%20"; MATE and Xfce take the plain
    // path, and setPlasma builds its own URL from it.
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    const QStringList uriKeys = {QStringLiteral("picture-uri"), QStringLiteral("picture-uri-dark")};
    switch (desktopFrom(currentDesktop, desktopSession)) {
    case Desktop::Gnome:
        setGSettings(QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-options"), style,
                     uriKeys, uri);
        return;
    case Desktop::Cinnamon:
        setGSettings(QStringLiteral("org.cinnamon.desktop.background"), QStringLiteral("picture-options"), style,
                     uriKeys, uri);
        return;
    case Desktop::Mate:
        setGSettings(QStringLiteral("org.mate.background"), QStringLiteral("picture-options"), style,
                     {QStringLiteral("picture-filename")}, path);
        return;
    case Desktop::Plasma:
        setPlasma(path, style);
        return;
    case Desktop::Xfce:
        setXfce(path, style);
        return;
    // Leaves the switch for the error below; the other cases return once their setter is through.
    case Desktop::Unknown:
        break;
    }
    // Tells "nothing was named" apart from "something was named but is not supported", so the
    // message shows the values that were looked at.
    const QString named = currentDesktop.isEmpty() && desktopSession.isEmpty()
                              ? QStringLiteral("no desktop is named (XDG_CURRENT_DESKTOP and DESKTOP_SESSION are empty)")
                              : QStringLiteral("the desktop \"%1\" (XDG_CURRENT_DESKTOP, DESKTOP_SESSION \"%2\") is "
                                               "not one of them")
                                    .arg(currentDesktop, desktopSession);
    // Says that the picture was saved because the caller writes the file before calling apply, and
    // the file stays there after this throw.
    throw GlimError(QStringLiteral("The picture was saved as %1, but it could not be made the wallpaper: "
                                   "Glimmerdeck sets the wallpaper of GNOME and Budgie "
                                   "(GSettings org.gnome.desktop.background), Cinnamon (org.cinnamon.desktop.background), "
                                   "MATE (org.mate.background), KDE Plasma (plasmashell over D-Bus) and Xfce "
                                   "(xfconf-query), and %2.")
                        .arg(path, named));
}

} // namespace DesktopWallpaper
