#include "platform/FontWarmUp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <dlfcn.h>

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
