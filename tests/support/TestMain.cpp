#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#ifdef GLIMMER_TEST_WIDGETS
#include <QApplication>
using TestApp = QApplication;
#else
#include <QGuiApplication>
using TestApp = QGuiApplication;
#endif

// Tests never touch the user's real settings or data: HOME and the XDG folders
// point into a temporary folder for the whole run. The environment is set here,
// not through CTest, because this CMake keeps only the first ENVIRONMENT entry.
int main(int argc, char **argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/glimmer-test-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QByteArray h = home.path().toLocal8Bit();
    setenv("HOME", h.constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (h + "/cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", h.constData(), 1);
    if (!std::getenv("XDG_DATA_DIRS") || !*std::getenv("XDG_DATA_DIRS"))
        setenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "en_US.UTF-8", 0);

    ::testing::InitGoogleTest(&argc, argv);
    // The offscreen platform has no OpenGL to share later: the web view tests need
    // the engine's shared contexts asked for before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TestApp app(argc, argv);
    return RUN_ALL_TESTS();
}
