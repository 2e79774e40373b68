#pragma once

#include "core/GlimError.h"
#include "shell/Dialogs.h"

#include <QObject>

#include <exception>
#include <type_traits>
#include <utility>

// Runs one handler; an error it raises ends the handler and is shown in the
// standard error box. No exception ever crosses the Qt event loop.
template <class F>
void guarded(Dialogs &dialogs, F &&handler)
{
    try {
        std::forward<F>(handler)();
    } catch (const GlimError &e) {
        dialogs.showError(e.message());
    } catch (const std::exception &e) {
        dialogs.showError(QString::fromLocal8Bit(e.what()));
    }
}

// The one way a user event reaches a handler: `signal` of `sender` runs `handler`
// inside the error guard, for as long as `receiver` lives. `handler` is a member
// function of the receiver taking no arguments, or any callable taking none.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Receiver *receiver, Dialogs &dialogs,
                                       Handler handler)
{
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        return QObject::connect(sender, signal, receiver, [receiver, handler, &dialogs] {
            guarded(dialogs, [receiver, handler] { (receiver->*handler)(); });
        });
    } else {
        return QObject::connect(sender, signal, receiver,
                                [handler = std::move(handler), &dialogs] { guarded(dialogs, handler); });
    }
}
