// Powering the machine off or restarting it: logind first, systemctl when logind
// cannot be reached. Neither result is reported: a refused shutdown leaves the
// program as it was.
#include "platform/LinuxPlatform.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QProcess>

namespace
{

void startSystemctl(bool powerOff)
{
    // An argument list, never a command line through a shell.
    QProcess::startDetached(QStringLiteral("systemctl"),
                            {powerOff ? QStringLiteral("poweroff") : QStringLiteral("reboot")});
}

} // namespace

void LinuxPlatform::endSession(SessionEnd how)
{
    const bool powerOff = how == SessionEnd::PowerOff;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        startSystemctl(powerOff);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"),
        powerOff ? QStringLiteral("PowerOff") : QStringLiteral("Reboot"));
    // interactive: the desktop's authentication agent may ask the user for a
    // password, which can take as long as the user likes, so the call never blocks.
    call << true;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [powerOff](QDBusPendingCallWatcher *w) {
        const QDBusError error = w->error();
        // A refusal by the user or the policy is final; systemctl would only be
        // refused the same way. Any other failure means logind is not there.
        if (w->isError() && error.type() != QDBusError::AccessDenied)
            startSystemctl(powerOff);
        w->deleteLater();
    });
}
