#include "platform/ProcessMemory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
#else
constexpr bool underAddressSanitizer = false;
#endif

long residentKb()
{
    long size = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

TEST(ProcessMemory, TheFreedPagesOfAnEndedWorkerGoBackToTheSystem)
{
    if (underAddressSanitizer)
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
    // A worker fills its arena with 8 MB of small blocks and frees all but the last, which
    // keeps the arena's top, and so the pages below it, from going back by themselves.
    void *last = nullptr;
    long sum = 0; // read back, so that the blocks are really made
    std::thread([&last, &sum] {
        std::vector<char *> blocks;
        for (int i = 0; i < 2048; ++i) {
            auto *b = static_cast<char *>(std::malloc(4000));
            std::memset(b, 1, 4000);
            blocks.push_back(b);
            sum += b[i % 4000];
        }
        last = blocks.back();
        blocks.pop_back();
        for (char *b : blocks)
            std::free(b);
    }).join();
    const long before = residentKb();
    ProcessMemory::returnFreedPages();
    const long after = residentKb();
    std::free(last);
    EXPECT_EQ(sum, 2048);
    EXPECT_GT(before - after, 6000) << before << " kB resident before, " << after << " after";
}

TEST(ProcessMemory, ABigBufferGoesBackToTheSystemEveryTimeItIsFreed)
{
    if (underAddressSanitizer)
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
    ProcessMemory::returnLargeBuffersWhenFreed();
    // Left to itself the allocator raises its threshold to a freed buffer's size, and keeps
    // the next one of that size resident after it is freed.
    const long start = residentKb();
    long most = 0;
    for (int round = 0; round < 3; ++round) {
        auto *b = static_cast<char *>(std::malloc(3 << 20));
        ASSERT_NE(b, nullptr);
        std::memset(b, 1, 3 << 20);
        EXPECT_EQ(b[12345], 1);
        std::free(b);
        most = std::max(most, residentKb() - start);
    }
    EXPECT_LT(most, 1024) << "kB still resident after a 3 MB buffer was freed";
}
