/*
 * Carries a signal into the event loop: the handler only writes a byte to a socket pair, and a
 * notifier on the other end runs the callback as ordinary code.
 */
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_pending = 0;

void handler(int sig)
{
    // g_pending is never cleared, so any later signal takes its default action, once this handler
    // returns and unblocks it.
    if (g_pending) {
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    g_pending = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

} // namespace

void onTerminationSignals(std::function<void()> onSignal)
{
    // A repeated call keeps the first callback.
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal = std::move(onSignal)] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_pipe[0], &byte, 1);
        onSignal();
    });
    // Installed last, when the sockets are ready for the handler.
    struct sigaction sa = {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &sa, nullptr);
}
