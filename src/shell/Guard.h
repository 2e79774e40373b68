#pragma once

#include "core/GlimError.h"
#include "shell/Dialogs.h"

#include <exception>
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
