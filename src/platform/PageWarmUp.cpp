#include "platform/PageWarmUp.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14; older C libraries lack the name
#endif

namespace {

// Each call holds the address space's lock for reading: small pieces let a thread that
// maps or unmaps meanwhile (an allocation, a library) wait at most one piece.
constexpr std::uintptr_t pieceBytes = 64 * 1024;

} // namespace

bool PageWarmUp::start(const void *data, std::size_t bytes)
{
    if (m_worker.joinable() || !data)
        return false;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto first = (std::uintptr_t(data) + page - 1) & ~(page - 1);
    const auto end = (std::uintptr_t(data) + bytes) & ~(page - 1);
    if (end <= first)
        return false;
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof usable, &usable) != 0 || CPU_COUNT(&usable) < 2)
        return false;
    // The caller is the thread about to write: the worker keeps off its processor, where
    // the scheduler would otherwise start it and leave the two taking turns.
    const int here = sched_getcpu();
    if (here >= 0 && here < CPU_SETSIZE)
        CPU_CLR(here, &usable);
    m_stop = false;
    m_worker = std::thread([this, first, end, usable] {
        sched_setaffinity(0, sizeof usable, &usable);
        for (std::uintptr_t top = end; top > first && !m_stop.load(std::memory_order_relaxed);) {
            const std::uintptr_t bottom = top - std::min(pieceBytes, top - first);
            // Unsupported, or the range is gone: stop, nothing is lost.
            if (madvise(reinterpret_cast<void *>(bottom), top - bottom, MADV_POPULATE_WRITE) != 0)
                break;
            top = bottom;
        }
    });
    return true;
}

void PageWarmUp::wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

PageWarmUp::~PageWarmUp()
{
    m_stop = true;
    wait();
}
