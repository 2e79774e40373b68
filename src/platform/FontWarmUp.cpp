#include "platform/FontWarmUp.h"

#include <dlfcn.h>
#include <sched.h>

namespace {

// The font library is loaded with Qt's GUI library; its entry point is looked up rather
// than linked, so that a Qt without it costs nothing and needs no headers here.
int (*fontLibraryInit())()
{
    return reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "FcInit"));
}

// The scheduler puts a new thread on its creator's processor and, with few processors, can
// leave the two taking turns there for ten milliseconds and more while another one idles:
// the reading keeps off the processor the application is being built on, when the process
// may use another.
void keepOffProcessor(int processor)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (processor < 0 || processor >= CPU_SETSIZE || sched_getaffinity(0, sizeof set, &set) != 0 ||
        !CPU_ISSET(processor, &set) || CPU_COUNT(&set) < 2)
        return;
    CPU_CLR(processor, &set);
    sched_setaffinity(0, sizeof set, &set);
}

} // namespace

FontWarmUp::FontWarmUp() : FontWarmUp(fontLibraryInit()) {}

FontWarmUp::FontWarmUp(int (*readConfiguration)())
{
    if (readConfiguration)
        m_worker = std::thread([readConfiguration, creator = sched_getcpu()] {
            keepOffProcessor(creator);
            readConfiguration();
        });
}

FontWarmUp::~FontWarmUp()
{
    if (m_worker.joinable())
        m_worker.join();
}
