#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

// Faults a range of the process's memory in on a worker while another thread is about to
// write it. A window's first frame writes every pixel of a new shared-memory backing store,
// and the first write to each of its pages is a page fault: some two thousand for a
// screen-sized window, several milliseconds of the first frame on the GUI thread. Warmed
// from its end backwards on another processor, the pages are present where the painting
// reaches them, and the two meet somewhere in between. What the memory holds is not
// changed. Nothing happens with a single usable processor, or where the kernel cannot fault
// a range in without writing it (before Linux 5.14).
class PageWarmUp
{
public:
    PageWarmUp() = default;
    ~PageWarmUp(); // stops the warming and waits for it
    PageWarmUp(const PageWarmUp &) = delete;
    PageWarmUp &operator=(const PageWarmUp &) = delete;

    // Begins warming the whole pages inside [data, data + bytes), off the calling thread's
    // processor. False when nothing was started (one processor, no whole page, or a warming
    // already under way). A range unmapped meanwhile only ends the warming.
    bool start(const void *data, std::size_t bytes);
    void wait();

private:
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};
