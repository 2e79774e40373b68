#pragma once

#include <thread>

// Reads the system's font configuration on a worker thread. Qt's font database reads it on
// the GUI thread when the window's first text is measured: several milliseconds of parsing
// configuration files and opening caches, right on the path to the first frame. Begun at
// the top of main, the reading overlaps the application's start, and the GUI thread later
// finds it done (the library keeps one configuration per process and builds it once). The
// worker is a start-up worker (StartupPlacement). Where the font library is not part of
// the process, nothing happens.
class FontWarmUp
{
public:
    FontWarmUp();
    // `readConfiguration` in place of the font library's own; nothing is started when it
    // is null.
    explicit FontWarmUp(int (*readConfiguration)());
    ~FontWarmUp(); // waits for the reading
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    bool started() const { return m_worker.joinable(); }

private:
    std::thread m_worker;
};
