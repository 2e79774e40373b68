#include "platform/StartupPlacement.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

cpu_set_t processorsOf(pid_t tid = 0)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(tid, sizeof set, &set);
    return set;
}

bool within(const cpu_set_t &part, const cpu_set_t &whole)
{
    cpu_set_t both;
    CPU_AND(&both, &part, &whole);
    return CPU_EQUAL(&both, &part);
}

// A worker that enters, makes a thread of its own while kept off, and holds both alive
// until told to finish, so that their sets can be read after `end()`.
struct HeldWorker {
    std::mutex lock;
    std::condition_variable changed;
    bool ready = false, finish = false;
    bool entered = false;
    pid_t workerTid = 0, childTid = 0;
    cpu_set_t workerSet, childSet;
    std::thread thread;

    void start()
    {
        thread = std::thread([this] {
            entered = StartupPlacement::enterWorker();
            workerSet = processorsOf();
            std::thread child([this] {
                childSet = processorsOf();
                std::unique_lock<std::mutex> hold(lock);
                childTid = gettid();
                changed.notify_all();
                changed.wait(hold, [this] { return finish; });
            });
            {
                std::unique_lock<std::mutex> hold(lock);
                workerTid = gettid();
                changed.wait(hold, [this] { return childTid != 0; });
                ready = true;
                changed.notify_all();
                changed.wait(hold, [this] { return finish; });
            }
            child.join();
        });
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [this] { return ready; });
    }
    void stop()
    {
        {
            const std::lock_guard<std::mutex> hold(lock);
            finish = true;
        }
        changed.notify_all();
        thread.join();
    }
};

} // namespace

TEST(StartupPlacement, WithoutBeginAWorkerKeepsItsProcessors)
{
    ASSERT_FALSE(StartupPlacement::active());
    const cpu_set_t mine = processorsOf();
    HeldWorker w;
    w.start();
    EXPECT_FALSE(w.entered);
    EXPECT_TRUE(CPU_EQUAL(&w.workerSet, &mine));
    w.stop();
}

TEST(StartupPlacement, WorkersKeepOffTheGuiProcessorUntilTheEnd)
{
    const cpu_set_t all = processorsOf();
    if (CPU_COUNT(&all) < 2)
        GTEST_SKIP() << "this process may use one processor only";
    StartupPlacement::begin();
    ASSERT_TRUE(StartupPlacement::active());
    HeldWorker w;
    w.start();
    // One processor fewer (the one this thread was on), none it may not use; a thread the
    // worker makes inherits that.
    EXPECT_TRUE(w.entered);
    EXPECT_EQ(CPU_COUNT(&w.workerSet), CPU_COUNT(&all) - 1);
    EXPECT_TRUE(within(w.workerSet, all));
    EXPECT_TRUE(CPU_EQUAL(&w.childSet, &w.workerSet));

    StartupPlacement::end();
    EXPECT_FALSE(StartupPlacement::active());
    // Both have every processor back, the worker's own thread too.
    const cpu_set_t workerAfter = processorsOf(w.workerTid), childAfter = processorsOf(w.childTid);
    EXPECT_TRUE(CPU_EQUAL(&workerAfter, &all));
    EXPECT_TRUE(CPU_EQUAL(&childAfter, &all));
    w.stop();

    // A worker that comes after the end keeps its processors.
    HeldWorker late;
    late.start();
    EXPECT_FALSE(late.entered);
    EXPECT_TRUE(CPU_EQUAL(&late.workerSet, &all));
    late.stop();
}

// A worker whose result is wanted last runs behind the others; the others and the thread
// that began keep their priority.
TEST(StartupPlacement, AWorkerThatComesAfterTheOthersYieldsToThem)
{
    const cpu_set_t all = processorsOf();
    if (CPU_COUNT(&all) < 2)
        GTEST_SKIP() << "this process may use one processor only";
    const int gui = getpriority(PRIO_PROCESS, id_t(gettid()));
    StartupPlacement::begin();
    for (const auto turn : {StartupPlacement::Turn::Shared, StartupPlacement::Turn::AfterOthers}) {
        int before = 0, after = 0;
        std::thread([&] {
            before = getpriority(PRIO_PROCESS, id_t(gettid()));
            EXPECT_TRUE(StartupPlacement::enterWorker(turn));
            after = getpriority(PRIO_PROCESS, id_t(gettid()));
        }).join();
        if (turn == StartupPlacement::Turn::Shared)
            EXPECT_EQ(after, before);
        else
            EXPECT_GT(after, before);
    }
    StartupPlacement::end();
    EXPECT_EQ(getpriority(PRIO_PROCESS, id_t(gettid())), gui);
}

TEST(StartupPlacement, NothingChangesWithASingleProcessor)
{
    // Begun on a thread bound to one processor: there is nowhere else to put a worker.
    std::thread([] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        StartupPlacement::begin();
        EXPECT_FALSE(StartupPlacement::active());
        HeldWorker w;
        w.start();
        EXPECT_FALSE(w.entered);
        EXPECT_TRUE(CPU_EQUAL(&w.workerSet, &one));
        w.stop();
        StartupPlacement::end();
    }).join();
}
