#include "platform/FontWarmUp.h"

#include "platform/StartupPlacement.h"

#include <dlfcn.h>

namespace {

// The font library is loaded with Qt's GUI library; its entry point is looked up rather
// than linked, so that a Qt without it costs nothing and needs no headers here.
int (*fontLibraryInit())()
{
    return reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "FcInit"));
}

} // namespace

FontWarmUp::FontWarmUp() : FontWarmUp(fontLibraryInit()) {}

FontWarmUp::FontWarmUp(int (*readConfiguration)())
{
    if (readConfiguration)
        m_worker = std::thread([readConfiguration] {
            StartupPlacement::enterWorker();
            readConfiguration();
        });
}

FontWarmUp::~FontWarmUp()
{
    if (m_worker.joinable())
        m_worker.join();
}
