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

// Errors that say logind is not on this bus. A refusal (by the user or the
// policy) or an unanswered authentication is final: systemctl asks the same
// authority and would be refused the same way.
bool logindMissing(QDBusError::ErrorType type)
{
    switch (type) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
        return true;
    default:
        return false;
    }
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
    // password, which takes as long as the user likes, so the call never blocks
    // and waits longer than the bus's usual 25 seconds before giving up.
    call << true;
    constexpr int answerTimeoutMs = 10 * 60 * 1000;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, answerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [powerOff](QDBusPendingCallWatcher *w) {
                         if (w->isError() && logindMissing(w->error().type()))
                             startSystemctl(powerOff);
                         w->deleteLater();
                     });
}
