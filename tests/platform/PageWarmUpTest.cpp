/*
 * Checks that warming a range of shared memory brings in its whole pages without changing a byte.
 * A memory file gets every second page written and the others left as holes, then the presence of
 * its pages is read before and after the warm-up. The order matters: the warm-up has to be waited
 * for before presence is read, and the contents are compared last because reading them brings
 * pages in too. The second test covers the cases where a start must be refused.
 */
#include "platform/PageWarmUp.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#ifndef MADV_POPULATE_WRITE
// Lets the test build with older system headers. Whether the running kernel knows the advice is a
// separate question, which kernelPopulates() answers.
#define MADV_POPULATE_WRITE 23
#endif

namespace
{

const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));

// Shared memory like a window's backing store: a memory file of `pages` pages, mapped
// shared, with the odd pages written through the file and the even ones never touched.
struct SharedPages {
    int fd = -1;
    // Stays null when any step of the constructor fails, so the tests assert on it before use.
    unsigned char *bytes = nullptr;
    std::size_t pages;

    explicit SharedPages(std::size_t n) : pages(n)
    {
        fd = memfd_create("warm-up-test", 0);
        if (fd < 0 || ftruncate(fd, off_t(n * page)) != 0)
            return;
        const std::vector<char> pattern(page, char(0x5a));
        for (std::size_t i = 1; i < n; i += 2)
            if (pwrite(fd, pattern.data(), page, off_t(i * page)) != ssize_t(page))
                return;
        void *m = mmap(nullptr, n * page, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        bytes = m == MAP_FAILED ? nullptr : static_cast<unsigned char *>(m);
    }
    ~SharedPages()
    {
        if (bytes)
            munmap(bytes, pages * page);
        if (fd >= 0)
            close(fd);
    }
    // For a shared file mapping mincore() tells whether a page is in the page cache, so the odd
    // pages count as present although nothing touched them through the mapping. An empty result
    // means the call failed.
    std::vector<bool> present() const
    {
        std::vector<unsigned char> v(pages);
        if (mincore(bytes, pages * page, v.data()) != 0)
            return {};
        std::vector<bool> out;
        for (unsigned char c : v)
            out.push_back(c & 1);
        return out;
    }
    bool holdsWhatWasWritten() const
    {
        for (std::size_t i = 0; i < pages; ++i)
            for (std::size_t b = 0; b < page; b += 97)
                if (bytes[i * page + b] != (i % 2 ? 0x5a : 0))
                    return false;
        return true;
    }
};

bool severalProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
}

// EINVAL is how a kernel refuses advice it does not know; other errors count as support. On
// success the page passed in is populated, so the caller gives page 7, which was already written.
bool kernelPopulates(unsigned char *somewhere)
{
    return madvise(somewhere, page, MADV_POPULATE_WRITE) == 0 || errno != EINVAL;
}

} // namespace

TEST(PageWarmUp, FaultsInTheWholePagesOfTheRangeAndChangesNothingInThem)
{
    if (!severalProcessors())
        GTEST_SKIP() << "one usable processor: nothing is warmed";
    struct Row {
        std::size_t from, bytes; // in bytes from the start of the mapping
        std::vector<bool> warmed; // the even (untouched) pages 0, 2, 4, 6 afterwards
    };
    // In the second row the range runs from byte 1 to just before 6 * page - 1. Its whole pages
    // are 1 to 4, so of the even ones 2 and 4 are warmed. The third row spans parts of pages 1 and
    // 2 and no whole page, so start() returns false.
    const Row rows[] = {
        {0, 8 * page, {true, true, true, true}},
        // Part of a page at either end is left alone: it may be shared with other data.
        {1, 6 * page - 2, {false, true, true, false}},
        {page + 1, page, {false, false, false, false}},
    };
    for (const Row &row : rows) {
        SharedPages shared(8);
        ASSERT_NE(shared.bytes, nullptr);
        if (!kernelPopulates(shared.bytes + 7 * page))
            GTEST_SKIP() << "the kernel cannot fault a range in without writing it";
        const std::vector<bool> before = shared.present();
        ASSERT_EQ(before.size(), 8u);
        EXPECT_FALSE(before[0] || before[2] || before[4]) << "untouched pages are not there yet";

        PageWarmUp warmUp;
        const bool started = warmUp.start(shared.bytes + row.from, row.bytes);
        warmUp.wait();
        const std::vector<bool> after = shared.present();
        EXPECT_EQ(started, row.warmed != std::vector<bool>(4, false)) << row.from;
        EXPECT_EQ((std::vector<bool>{after[0], after[2], after[4], after[6]}), row.warmed) << row.from;
        EXPECT_TRUE(shared.holdsWhatWasWritten()) << row.from;
    }
}

TEST(PageWarmUp, NothingIsWarmedOnOneProcessorOrTwiceAtOnce)
{
    SharedPages shared(4);
    ASSERT_NE(shared.bytes, nullptr);
    cpu_set_t all, one;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    PageWarmUp alone;
    const bool startedAlone = alone.start(shared.bytes, 4 * page);
    // Restored before the checks, so the later steps and tests are not left on one processor.
    sched_setaffinity(0, sizeof all, &all);
    EXPECT_FALSE(startedAlone);
    EXPECT_FALSE(shared.present()[0]);

    if (!severalProcessors())
        return;
    PageWarmUp busy;
    EXPECT_TRUE(busy.start(shared.bytes, 4 * page));
    // No wait() comes between the two calls, so the second must be refused even if the first has
    // already done its work.
    EXPECT_FALSE(busy.start(shared.bytes, 4 * page));
}
