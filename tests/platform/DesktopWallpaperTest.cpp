// The wallpaper backends against real settings programs in private places: GSettings
// with its keyfile backend in a private config folder, a fake xfconf-query on PATH
// and a fake plasmashell on the private session bus this test runs on. The
// machine's own desktop is never reached.
#include "core/GlimError.h"
#include "platform/DesktopWallpaper.h"
#include "platform/LinuxPlatform.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <functional>

using DesktopWallpaper::Desktop;
using Style = Platform::WallpaperStyle;

namespace
{

TEST(DesktopWallpaper, TheFirstKnownNameOfTheDesktopListDecides)
{
    // The list is read from left to right and unknown names are skipped, so "Sway:XFCE" is Xfce
    // and "xfce:GNOME" is Xfce too. The session name counts only when the list yields nothing:
    // "Hyprland" with session "gnome" is Gnome, and without one it is Unknown.
    const struct {
        const char *current;
        const char *session;
        Desktop expected;
    } cases[] = {
        {"GNOME", "", Desktop::Gnome},
        {"ubuntu:GNOME", "", Desktop::Gnome},
        {"Budgie:GNOME", "", Desktop::Gnome},
        {"X-Cinnamon", "", Desktop::Cinnamon},
        {"MATE", "", Desktop::Mate},
        {"KDE", "", Desktop::Plasma},
        {"XFCE", "", Desktop::Xfce},
        {"Sway:XFCE", "", Desktop::Xfce},
        {"xfce:GNOME", "", Desktop::Xfce},
        {"", "plasma", Desktop::Plasma},
        {"", "mate", Desktop::Mate},
        {"Hyprland", "gnome", Desktop::Gnome},
        {"Hyprland", "", Desktop::Unknown},
        {"", "", Desktop::Unknown},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopWallpaper::desktopFrom(QString::fromUtf8(c.current), QString::fromUtf8(c.session)),
                  c.expected)
            << c.current << " / " << c.session;
}

// The script's file is one string literal that gives back exactly the URL, whatever
// the URL holds; it never ends early and lets the rest run as script.
TEST(DesktopWallpaper, PlasmaScriptHoldsTheFileAsOneLiteral)
{
    const QString urls[] = {
        QStringLiteral("file:///home/u/~wallpap.bmp"),
        QStringLiteral("file:///a\"; desktops()[0].wallpaperPlugin = \"x\"; var z = \"/b.bmp"),
        QStringLiteral("file:///back\\slash/it's/new\nline/\u2028sep/\U0001F600.bmp"),
    };
    for (const QString &url : urls) {
        for (const Style style : {Style::Centred, Style::Tiled}) {
            const QString script = DesktopWallpaper::plasmaScript(url, style);
            // A raw newline in the literal would cut this line short before its semicolon, so the
            // third URL, which holds one, fails the next check unless it is escaped.
            const QString first = script.section(u'\n', 0, 0);
            ASSERT_TRUE(first.startsWith(QStringLiteral("var file = ")) && first.endsWith(u';')) << first.toStdString();
            // The prefix "var file = " has 11 characters and the semicolon is one more, hence 12.
            // For `var file = "a";`, 15 characters long, mid(11, 3) leaves `"a"` with its quotes.
            const QString literal = first.mid(11, first.size() - 12);
            // The brackets make the literal a JSON array, since the parser wants an array or
            // object at the top. A literal that ended early would leave stray text behind it, and
            // the parse would fail.
            const QJsonDocument doc = QJsonDocument::fromJson(("[" + literal + "]").toUtf8());
            ASSERT_TRUE(doc.isArray()) << literal.toStdString();
            EXPECT_EQ(doc.array().at(0).toString(), url);
            EXPECT_EQ(script.count(u'\n'), 9) << "nothing of the URL reaches another line";
            EXPECT_TRUE(script.contains(style == Style::Tiled ? QStringLiteral("writeConfig(\"FillMode\", 3)")
                                                              : QStringLiteral("writeConfig(\"FillMode\", 6)")));
        }
    }
}

// A plasmashell stand-in on its own connection and thread, so the platform's
// blocking call is answered. It records every call and answers with `reply`.
class FakePlasmaShell : public QDBusVirtualObject
{
public:
    // No introspection data is offered; callers have to send their method calls without asking for
    // it.
    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        QMutexLocker lock(&mutex);
        calls.append(message);
        connection.send(refusal.isEmpty()
                            ? message.createReply()
                            : message.createErrorReply(QStringLiteral("org.kde.plasmashell.Error"), refusal));
        // True tells QtDBus that the message has been dealt with; false would have it treated as
        // unhandled.
        return true;
    }

    QMutex mutex;
    QList<QDBusMessage> calls;
    // Empty means an ordinary reply without arguments; any other text is sent back as the message
    // of a D-Bus error.
    QString refusal;
};

class PlasmaShellThread : public QThread
{
public:
    FakePlasmaShell shell;
    bool ready = false;

    // A QThread object belongs to the thread that created it, and so would its member. Moving the
    // shell makes its calls run in the event loop of run() rather than on the test thread, which
    // is blocked while it waits for the answer.
    PlasmaShellThread() { shell.moveToThread(this); }
    ~PlasmaShellThread() override
    {
        // The event loop must have ended and run() returned before `shell` and the thread object
        // are destroyed, so wait() cannot be left out.
        quit();
        wait();
    }

protected:
    void run() override
    {
        {
            // The inner block drops this handle before the event loop starts. The connection
            // itself stays open under its name until disconnectFromBus, which should find no
            // handle still in use.
            QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fakeplasma"));
            ready = bus.registerService(QStringLiteral("org.kde.plasmashell")) &&
                    bus.registerVirtualObject(QStringLiteral("/PlasmaShell"), &shell);
        }
        exec();
        QDBusConnection::disconnectFromBus(QStringLiteral("fakeplasma"));
    }
};

// Gives each test its own temporary folder for data, settings, fake programs and logs. The
// initialisers build on one another, so the declaration order matters: `tmp` before `dataHome`,
// and `dataHome` before `file`.
struct WallpaperBackendTest : ::testing::Test {
    QTemporaryDir tmp;
    // The single quote, double quotes, backslash and spaces are there on purpose: a backend that
    // pastes the path into a command, script or setting without proper quoting fails its test.
    QString dataHome = tmp.path() + QStringLiteral("/it's a \"back\\slash\" home");
    QString file = dataHome + QStringLiteral("/Kestrova/Glimmerdeck/~wallpap.bmp");
    QString bin = tmp.path() + QStringLiteral("/bin");
    QString callLog = tmp.path() + QStringLiteral("/calls.log");
    // Taken while the fixture is constructed, before SetUp puts `bin` in front, so TearDown can
    // restore the real value.
    QByteArray oldPath = qgetenv("PATH");
    const QByteArray bitmap = QByteArray("BM") + QByteArray(60, '\x11');

    void SetUp() override
    {
        QDir().mkpath(bin);
        // Child processes inherit these variables, so the gsettings tool run by the tests stores
        // and reads its values below `tmp` as well.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.path() + QStringLiteral("/config")));
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qunsetenv("GSETTINGS_SCHEMA_DIR");
        // The session name is the fallback for an unknown desktop list; one left over from the
        // machine would turn "Hyprland" into a known desktop.
        qunsetenv("DESKTOP_SESSION");
        qputenv("FAKE_LOG", QFile::encodeName(callLog));
        // The private folder comes first so that a fake xfconf-query wins over an installed one.
        // The old entries stay because gsettings, glib-compile-schemas and the tools of the fake
        // script are still needed.
        qputenv("PATH", QFile::encodeName(bin) + ":" + oldPath);
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        // This may point into the temporary folder, which disappears with the fixture.
        qunsetenv("GSETTINGS_SCHEMA_DIR");
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    // Empty `bytes` stands for the default `bitmap`. A new platform object is made after the
    // variable is set, so one test can go through several desktops in turn.
    void setWallpaper(const char *desktop, Style style, const QByteArray &bytes = QByteArray())
    {
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        LinuxPlatform().setWallpaper(bytes.isEmpty() ? bitmap : bytes, style);
    }

    // Catches GlimError alone; any other exception reaches gtest and fails the test. If nothing is
    // thrown, the failure is recorded and the empty string returned makes the caller's check for a
    // text fail too.
    QString setWallpaperError(const char *desktop, Style style)
    {
        try {
            setWallpaper(desktop, style);
        } catch (const GlimError &e) {
            return e.message();
        }
        ADD_FAILURE() << "no error for " << desktop;
        return QString();
    }

    static QString gsettings(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral("gsettings"), args);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot be used in a function that returns a string.
        EXPECT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // The string gsettings prints, without its quotes and escapes.
    static QString getString(const QString &schema, const QString &key)
    {
        const QString printed = gsettings({QStringLiteral("get"), schema, key});
        QString out;
        // The outer quotes go by position, since GVariant text uses double quotes instead of
        // single ones when the string contains a single quote. A backslash is skipped and the
        // character after it taken as it is: `"it's \"x\""` becomes `it's "x"`. This suits escapes
        // of quotes and backslashes, not ones such as \n.
        for (int i = 1; i + 1 < printed.size(); ++i) {
            if (printed.at(i) == u'\\')
                ++i;
            out += printed.at(i);
        }
        return out;
    }

    // Schemas of the desktops this machine does not have, with the keys they share
    // with the real ones, in a folder that GSettings reads before the system's.
    void installSchemas(const QString &xml)
    {
        const QString dir = tmp.path() + QStringLiteral("/schemas");
        QDir().mkpath(dir);
        writeFileBytes(dir + QStringLiteral("/test.gschema.xml"), xml.toUtf8());
        // GSettings reads the compiled file that this tool writes into the folder, not the XML, so
        // the variable is set only after compiling has worked.
        ASSERT_EQ(QProcess::execute(QStringLiteral("glib-compile-schemas"), {dir}), 0);
        qputenv("GSETTINGS_SCHEMA_DIR", QFile::encodeName(dir));
    }

    // The exact text a URI setting must hold: in `dataHome` a space becomes %20 and a double quote
    // %22. MATE's setting is compared with the plain `file` instead.
    QString uri() const { return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded); }

    // The place where the keyfile backend stores its values below XDG_CONFIG_HOME. It holds only
    // keys that were written, not schema defaults, so it shows exactly what was changed.
    QString keyfile() const
    {
        return QString::fromUtf8(readFileBytes(tmp.path() + QStringLiteral("/config/glib-2.0/settings/keyfile")));
    }

    // A stand-in for xfconf-query: logs each call's arguments, one per line and a
    // blank line after each call, and lists `properties` for "-l".
    void fakeXfconf(const QString &properties, const QString &failure = QString())
    {
        // The listing call is `-c xfce4-desktop -l`, which makes "-l" the third argument. It exits
        // before the failure part, so a given `failure` hits only the calls that set something.
        // Both texts end up inside single quotes in the script and must not contain one.
        const QString script =
            QStringLiteral("#!/bin/sh\n"
                           "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$FAKE_LOG\"; done\n"
                           "echo >> \"$FAKE_LOG\"\n"
                           "if [ \"$3\" = -l ]; then printf '%s' '") +
            properties + QStringLiteral("'; exit 0; fi\n") +
            (failure.isEmpty() ? QString() : QStringLiteral("echo '%1' >&2; exit 1\n").arg(failure));
        const QString path = bin + QStringLiteral("/xfconf-query");
        writeFileBytes(path, script.toUtf8());
        // Without the execute permission the search along PATH would pass over the script.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QList<QStringList> xfconfCalls() const
    {
        QList<QStringList> calls;
        // The script creates the log on its first call, so a missing file means that it was never
        // run.
        if (!QFile::exists(callLog))
            return calls;
        for (const QString &call : QString::fromUtf8(readFileBytes(callLog)).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
            calls.append(call.split(u'\n', Qt::SkipEmptyParts));
        return calls;
    }
};

TEST_F(WallpaperBackendTest, GnomeTakesStyleAndPictureAndNothingElse)
{
    // A value the user might have chosen, written before the wallpaper is set; it has to come
    // through both commands unchanged.
    gsettings({QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"), QStringLiteral("primary-color"),
               QStringLiteral("'#102030'")});
    setWallpaper("ubuntu:GNOME", Style::Tiled);
    EXPECT_EQ(readFileBytes(file), bitmap);
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    EXPECT_EQ(getString(schema, QStringLiteral("picture-options")), QStringLiteral("wallpaper"));
    EXPECT_EQ(getString(schema, QStringLiteral("picture-uri")), uri());
    EXPECT_EQ(getString(schema, QStringLiteral("picture-uri-dark")), uri());

    // Different in length (82 bytes against 62) and in content, so a file left over from the first
    // command cannot pass for it.
    const QByteArray second = QByteArray("BM") + QByteArray(80, '\x22');
    setWallpaper("GNOME", Style::Centred, second);
    EXPECT_EQ(readFileBytes(file), second) << "the file is written again at every command";
    EXPECT_EQ(getString(schema, QStringLiteral("picture-options")), QStringLiteral("centered"));
    EXPECT_EQ(getString(schema, QStringLiteral("primary-color")), QStringLiteral("#102030"));

    // Collects the key names and leaves out the group headers in brackets. Three keys come from
    // the backend and primary-color from the call above; a further key written by the backend
    // would make the list longer. Sorting makes the order in the file irrelevant.
    QStringList keys;
    for (const QString &line : keyfile().split(u'\n', Qt::SkipEmptyParts))
        if (!line.startsWith(u'['))
            keys.append(line.section(u'=', 0, 0));
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("picture-options"), QStringLiteral("picture-uri"),
                                 QStringLiteral("picture-uri-dark"), QStringLiteral("primary-color")}));
}

TEST_F(WallpaperBackendTest, GsettingsDesktopsEachByTheirOwnSchema)
{
    // The default 'zoom' is neither of the expected options, so a value that was never written
    // cannot pass. The GNOME schema here replaces an installed one and has no picture-uri-dark,
    // and setting the wallpaper must still succeed.
    installSchemas(QStringLiteral(R"(<schemalist>
  <schema id="org.gnome.desktop.background" path="/org/gnome/desktop/background/">
    <key name="picture-uri" type="s"><default>''</default></key>
    <key name="picture-options" type="s"><default>'zoom'</default></key>
  </schema>
  <schema id="org.cinnamon.desktop.background" path="/org/cinnamon/desktop/background/">
    <key name="picture-uri" type="s"><default>''</default></key>
    <key name="picture-options" type="s"><default>'zoom'</default></key>
  </schema>
  <schema id="org.mate.background" path="/org/mate/desktop/background/">
    <key name="picture-filename" type="s"><default>''</default></key>
    <key name="picture-options" type="s"><default>'zoom'</default></key>
  </schema>
</schemalist>)"));
    const struct {
        const char *desktop;
        const char *schema;
        const char *pictureKey;
        bool asUri;
    } cases[] = {
        {"Budgie:GNOME", "org.gnome.desktop.background", "picture-uri", true}, // a schema without the dark key
        {"X-Cinnamon", "org.cinnamon.desktop.background", "picture-uri", true},
        {"MATE", "org.mate.background", "picture-filename", false},
    };
    for (const auto &c : cases) {
        const QString schema = QString::fromLatin1(c.schema);
        setWallpaper(c.desktop, Style::Tiled);
        EXPECT_EQ(getString(schema, QLatin1String(c.pictureKey)), c.asUri ? uri() : file) << c.desktop;
        EXPECT_EQ(getString(schema, QStringLiteral("picture-options")), QStringLiteral("wallpaper")) << c.desktop;
        // The second style shows that the option follows each command instead of being set once.
        setWallpaper(c.desktop, Style::Centred);
        EXPECT_EQ(getString(schema, QStringLiteral("picture-options")), QStringLiteral("centered")) << c.desktop;
    }
}

TEST_F(WallpaperBackendTest, AMissingSchemaIsNamedAndTheFileIsKept)
{
    // No schemas are installed for this test, so it needs a machine without MATE's own. The bitmap
    // is expected on disk although the setting fails, which means that it is written first.
    const QString error = setWallpaperError("MATE", Style::Centred);
    EXPECT_TRUE(error.contains(QStringLiteral("org.mate.background"))) << error.toStdString();
    EXPECT_EQ(readFileBytes(file), bitmap);
}

TEST_F(WallpaperBackendTest, XfceSetsEveryMonitorsAndWorkspacesBackdrop)
{
    // Three of the six properties end in exactly "/last-image", and each stands for one backdrop.
    // The color-style entry must not count its backdrop twice, last-image-old must not pass for
    // last-image, and the icon setting is no backdrop at all.
    fakeXfconf(QStringLiteral("/backdrop/screen0/monitor0/workspace0/color-style\n"
                              "/backdrop/screen0/monitor0/workspace0/last-image\n"
                              "/backdrop/screen0/monitor0/workspace1/last-image\n"
                              "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                              "/backdrop/screen0/monitorHDMI-1/workspace0/last-image-old\n"
                              "/desktop-icons/style\n"));
    setWallpaper("XFCE", Style::Tiled);
    const QList<QStringList> calls = xfconfCalls();
    // One listing and two settings for each of three backdrops: 1 + 3 * 2 = 7.
    ASSERT_EQ(calls.size(), 7);
    EXPECT_EQ(calls.at(0), (QStringList{"-c", "xfce4-desktop", "-l"}));
    const QString backdrops[] = {QStringLiteral("/backdrop/screen0/monitor0/workspace0"),
                                 QStringLiteral("/backdrop/screen0/monitor0/workspace1"),
                                 QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0")};
    // Backdrop i has its style at 1 + 2 * i and its picture right after it, so the last one (i =
    // 2) uses calls 5 and 6.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls.at(1 + 2 * i), (QStringList{"-c", "xfce4-desktop", "-p", backdrops[i] + "/image-style", "-n",
                                                    "-t", "int", "-s", "2"}));
        EXPECT_EQ(calls.at(2 + 2 * i), (QStringList{"-c", "xfce4-desktop", "-p", backdrops[i] + "/last-image", "-n",
                                                    "-t", "string", "-s", file}))
            << "the path is one argument, quotes and all";
    }
    // The script appends to its log. Without a fresh one, index 1 would still be the first setting
    // of the tiled run, whose value is "2".
    QFile::remove(callLog);
    setWallpaper("XFCE", Style::Centred);
    EXPECT_EQ(xfconfCalls().at(1).last(), QStringLiteral("1"));
}

TEST_F(WallpaperBackendTest, XfceFailuresAreReported)
{
    // The listing succeeds and the first setting fails, so the error has to carry what the program
    // printed on its error output.
    fakeXfconf(QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image\n"),
               QStringLiteral("Property cannot be set"));
    EXPECT_TRUE(setWallpaperError("XFCE", Style::Tiled).contains(QStringLiteral("Property cannot be set")));
    // Replaces the script by one that fails at nothing; the error can now come only from a listing
    // without a last-image property.
    fakeXfconf(QStringLiteral("/desktop-icons/style\n"));
    EXPECT_TRUE(setWallpaperError("XFCE", Style::Tiled).contains(QStringLiteral("no backdrop")));
}

TEST_F(WallpaperBackendTest, PlasmaGetsOneScriptOverTheSessionBus)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "the test runs on a private session bus";
    ASSERT_FALSE(bus.interface()->isServiceRegistered(QStringLiteral("org.kde.plasmashell")))
        << "the private bus has no plasmashell of its own";
    EXPECT_TRUE(setWallpaperError("KDE", Style::Tiled).contains(QStringLiteral("evaluateScript")))
        << "no plasmashell: the failed call is reported";

    PlasmaShellThread plasma;
    plasma.start();
    // Waits at most 200 * 10 ms, about two seconds, for the other thread to claim the name; the
    // assertion after the loop tells success from running out of time.
    for (int i = 0; i < 200 && !bus.interface()->isServiceRegistered(QStringLiteral("org.kde.plasmashell")); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(bus.interface()->isServiceRegistered(QStringLiteral("org.kde.plasmashell")));

    setWallpaper("KDE", Style::Tiled);
    {
        // The block ends before the next command on purpose: if the lock were still held,
        // handleMessage would wait for it and the platform's blocking call would get no answer.
        QMutexLocker lock(&plasma.shell.mutex);
        // Only the tiled command is counted, since the earlier failed one was sent before this
        // object existed.
        ASSERT_EQ(plasma.shell.calls.size(), 1);
        const QDBusMessage call = plasma.shell.calls.at(0);
        EXPECT_EQ(call.path(), QStringLiteral("/PlasmaShell"));
        EXPECT_EQ(call.interface(), QStringLiteral("org.kde.PlasmaShell"));
        EXPECT_EQ(call.member(), QStringLiteral("evaluateScript"));
        ASSERT_EQ(call.arguments().size(), 1);
        EXPECT_EQ(call.arguments().at(0).toString(), DesktopWallpaper::plasmaScript(uri(), Style::Tiled));
        plasma.shell.refusal = QStringLiteral("Widgets are locked");
    }
    EXPECT_TRUE(setWallpaperError("KDE", Style::Centred).contains(QStringLiteral("Widgets are locked")));
}

TEST_F(WallpaperBackendTest, AnUnknownDesktopIsToldWhatWasTried)
{
    // The script is installed only so that a call would leave a trace in the log; its listing is
    // empty.
    fakeXfconf(QString());
    const QString error = setWallpaperError("Hyprland", Style::Tiled);
    for (const char *part : {"Hyprland", "GNOME", "Cinnamon", "MATE", "KDE Plasma", "Xfce", "~wallpap.bmp"})
        EXPECT_TRUE(error.contains(QLatin1String(part))) << part << " in " << error.toStdString();
    // The picture is written even though no desktop could be told about it, and the message
    // checked above names the file.
    EXPECT_EQ(readFileBytes(file), bitmap);
    EXPECT_TRUE(xfconfCalls().isEmpty()) << "no desktop's setting is guessed at";
}

TEST_F(WallpaperBackendTest, AFileThatCannotBeWrittenLeavesTheDesktopAlone)
{
    // A usable backdrop is on offer, so the empty log at the end shows that the failed write
    // stopped the command, not a lack of something to set.
    fakeXfconf(QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image\n"));
    QDir().mkpath(dataHome + QStringLiteral("/Kestrova"));
    // A regular file in the folder's place makes creating the folder fail for every user, root
    // included, which taking away write permission would not.
    writeFileBytes(dataHome + QStringLiteral("/Kestrova/Glimmerdeck"), "a file where the folder goes");
    const QString error = setWallpaperError("XFCE", Style::Tiled);
    EXPECT_TRUE(error.contains(QStringLiteral("~wallpap.bmp"))) << error.toStdString();
    EXPECT_TRUE(xfconfCalls().isEmpty());
}

} // namespace
