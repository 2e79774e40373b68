#include "platform/StartupPlacement.h"

#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace StartupPlacement
{
namespace
{

// Weight 335 against the others' 1024: about a quarter of the shared processor while they run.
constexpr int afterOthersNice = 5;

struct State {
    std::mutex lock;
    bool active = false;
    int guiProcessor = -1;
    cpu_set_t processSet;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

void begin()
{
    State &s = state();
    const std::lock_guard<std::mutex> hold(s.lock);
    CPU_ZERO(&s.processSet);
    if (sched_getaffinity(0, sizeof s.processSet, &s.processSet) != 0)
        return;
    const int here = sched_getcpu();
    s.guiProcessor = here;
    s.active = here >= 0 && here < CPU_SETSIZE && CPU_ISSET(here, &s.processSet) && CPU_COUNT(&s.processSet) > 1;
}

bool enterWorker(Turn turn)
{
    State &s = state();
    const std::lock_guard<std::mutex> hold(s.lock);
    if (!s.active)
        return false;
    cpu_set_t others = s.processSet;
    CPU_CLR(s.guiProcessor, &others);
    if (sched_setaffinity(0, sizeof others, &others) != 0)
        return false;
    // A thread's own nice value: Linux applies it to the one thread.
    if (turn == Turn::AfterOthers)
        setpriority(PRIO_PROCESS, id_t(gettid()), getpriority(PRIO_PROCESS, id_t(gettid())) + afterOthersNice);
    return true;
}

void end()
{
    State &s = state();
    const std::lock_guard<std::mutex> hold(s.lock);
    if (!s.active)
        return;
    s.active = false;
    // Every thread, not only those that entered: a worker's own threads (the decoder's
    // parts) inherited its set when they were made.
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks)
        return;
    while (const dirent *e = readdir(tasks)) {
        const pid_t tid = pid_t(std::atol(e->d_name));
        if (tid <= 0)
            continue;
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(tid, sizeof set, &set) == 0 && !CPU_EQUAL(&set, &s.processSet))
            sched_setaffinity(tid, sizeof s.processSet, &s.processSet);
    }
    closedir(tasks);
}

bool active()
{
    State &s = state();
    const std::lock_guard<std::mutex> hold(s.lock);
    return s.active;
}

} // namespace StartupPlacement
