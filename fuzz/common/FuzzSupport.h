#pragma once
// What the targets share: the application some Qt classes need, and a message handler that drops
// Qt's warnings. Damaged input makes Qt warn on nearly every run (libpng errors through the image
// readers, font fallbacks); writing those to the terminal cost more than the parsing itself.

#include <QGuiApplication>
#include <QtGlobal>
#include <cstdlib>

namespace fuzzsupport
{

inline void quietQt()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

// A QGuiApplication on the offscreen platform, made once; fonts and documents need it.
inline void guiApplication(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    quietQt();
}

} // namespace fuzzsupport
