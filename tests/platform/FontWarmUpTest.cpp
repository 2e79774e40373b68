#include "platform/FontWarmUp.h"
#include "platform/StartupPlacement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <dlfcn.h>
#include <sched.h>

namespace
{

std::atomic<int> g_calls{0};
std::atomic<bool> g_finished{false};
std::thread::id g_readingThread;

int slowReading()
{
    g_readingThread = std::this_thread::get_id();
    ++g_calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    g_finished = true;
    return 1;
}

cpu_set_t g_readingSet;

int recordProcessors()
{
    CPU_ZERO(&g_readingSet);
    sched_getaffinity(0, sizeof g_readingSet, &g_readingSet);
    return 1;
}

cpu_set_t ownProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}

} // namespace

TEST(FontWarmUp, ReadsOnceOnAnotherThreadAndIsWaitedFor)
{
    g_calls = 0;
    g_finished = false;
    {
        FontWarmUp warmUp(&slowReading);
        EXPECT_TRUE(warmUp.started());
    }
    // The destructor waited: the reading is over when the scope ends.
    EXPECT_TRUE(g_finished);
    EXPECT_EQ(g_calls, 1);
    EXPECT_NE(g_readingThread, std::this_thread::get_id());
}

TEST(FontWarmUp, StartsNothingWithoutAReadingFunction)
{
    FontWarmUp warmUp(nullptr);
    EXPECT_FALSE(warmUp.started());
}

TEST(FontWarmUp, FindsTheFontLibraryQtLoaded)
{
    // This test program runs Qt's GUI library; where that brought the font library into the
    // process, the warm-up must find its entry point (a misspelt name would make it a
    // silent no-op), and reading the configuration beside Qt's own use is harmless.
    void *library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        GTEST_SKIP() << "Qt's GUI library here does not use the font library";
    FontWarmUp warmUp;
    EXPECT_TRUE(warmUp.started());
    dlclose(library);
}

TEST(FontWarmUp, ReadsAsAStartupWorker)
{
    const cpu_set_t mine = ownProcessors();
    if (CPU_COUNT(&mine) < 2)
        GTEST_SKIP() << "this process may use one processor only";
    StartupPlacement::begin();
    {
        FontWarmUp warmUp(&recordProcessors);
    }
    StartupPlacement::end();
    // Off the processor the placement began on, and on none its creator may not use.
    cpu_set_t both;
    CPU_AND(&both, &g_readingSet, &mine);
    EXPECT_EQ(CPU_COUNT(&g_readingSet), CPU_COUNT(&mine) - 1);
    EXPECT_TRUE(CPU_EQUAL(&both, &g_readingSet));
}
