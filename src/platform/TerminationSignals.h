#pragma once

#include <functional>

// Calls onSignal on the event loop when the process receives SIGTERM, SIGINT or
// SIGHUP (a session logging out, a terminal closing), so that the program closes
// its window the normal way and keeps its settings. A second signal while the
// first is being handled ends the process at once.
void onTerminationSignals(std::function<void()> onSignal);
