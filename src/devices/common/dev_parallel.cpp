// The thread policy of the parallel instance loops (dev_parallel.h): the
// count "num_threads" sets, or the automatic choice from what a kind's
// loads cost.
#include "devices/common/dev_parallel.h"

#include "circuit/frontend_interface.h"
#include "frontend/vars/variables.h"

#include <cstdio>
#include <string>

namespace {

// 0: automatic; else the count of every loop.
int devParallelThreads = 0;

// The weight of the newest load in the running estimates.
constexpr double DEV_COST_WEIGHT = 0.25;
// A parallel load that takes this share of its serial estimate or more
// did not pay (the worker was not on a core when woken: a busy machine);
// the loads then run on one thread, and every DEV_PARALLEL_PROBE_LOADS-th
// tries again.
constexpr double DEV_PARALLEL_NO_GAIN = 0.85;
constexpr int DEV_PARALLEL_PROBE_LOADS = 100;

void DEVwarnThreadRange(const std::string& asked, int used)
{
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    const std::string usedText = std::to_string(used);
    const std::string most = std::to_string(DEV_MOST_THREADS);
    const char* names[] = { asked.c_str(), most.c_str(), usedText.c_str() };
    activeFrontEnd->reportError(ERR_WARNING, "num_threads %s is out of range (1 to %s): %s used", names);
}

double DEVblend(double old, double newest)
{
    return old > 0.0 ? (1.0 - DEV_COST_WEIGHT) * old + DEV_COST_WEIGHT * newest : newest;
}

} // namespace

void DEVparallelSetThreads(int threads)
{
    devParallelThreads = std::clamp(threads, 0, DEV_MOST_THREADS);
}

int DEVparallelThreads()
{
    return devParallelThreads;
}

int DEVparallelThreadsFor(DEVparallelCost* cost, int count)
{
    if (devParallelThreads > 0)
        return devParallelThreads;
    // The first load after setup runs on one thread and is measured.
    if (!cost || !(cost->nsPerInstance > 0.0))
        return 1;
    static const int processors = DEVpoolProcessors();
    const double work = cost->nsPerInstance * count;
    const double bound = cost->threads >= 2 ? DEV_PARALLEL_STOP_NS : DEV_PARALLEL_START_NS;
    if (processors < 2 || work < bound)
        return 1;
    if (cost->parallelShare >= DEV_PARALLEL_NO_GAIN && cost->serialLoads < DEV_PARALLEL_PROBE_LOADS)
        return 1;
    const int most = std::min(DEV_AUTOMATIC_THREADS, processors);
    const double shares = 1.0 + work / DEV_PARALLEL_SHARE_NS;
    return shares >= most ? most : std::max(2, static_cast<int>(shares));
}

void DEVparallelMeasured(DEVparallelCost* cost, int count, int threads, double elapsedNs, double firstShareNs)
{
    if (!cost || devParallelThreads > 0 || count < 1)
        return;
    if (threads < 2) {
        cost->nsPerInstance = DEVblend(cost->nsPerInstance, elapsedNs / count);
        cost->serialLoads++;
    } else {
        // The calling thread's block, a share of the instances as large as
        // any other, times the threads is the serial estimate; against it
        // the elapsed time says whether the other threads took part.
        const double serial = firstShareNs * threads;
        cost->nsPerInstance = DEVblend(cost->nsPerInstance, serial / count);
        const double share = serial > 0.0 ? elapsedNs / serial : 1.0;
        if (cost->serialLoads > 0) {
            // The first parallel load after loads on one thread woke workers
            // that had gone to sleep: its time is mostly their waking, so it
            // does not decide. The next load runs on several threads again
            // and its share stands alone. (Judged on this one, a run could
            // stay on one thread for good on a quiet machine.)
            cost->parallelShare = 0.0;
            cost->serialLoads = 0;
        } else {
            cost->parallelShare = DEVblend(cost->parallelShare, share);
        }
    }
    cost->threads = threads;
}

int DEVparallelThreadCount(const char* kindName)
{
    double asked = 0.0;
    int threads = 0;
    if (cp_getvar("num_threads", CP_DOUBLE, &asked)) {
        // As an integer variable would give it: toward zero, but first
        // into the range, so that no count beyond it ever reaches the pool.
        const bool inRange = asked >= 1.0 && asked < DEV_MOST_THREADS + 1.0;
        threads = inRange ? static_cast<int>(asked) : asked >= 1.0 ? DEV_MOST_THREADS : 1;
        if (!inRange) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", asked);
            DEVwarnThreadRange(text, threads);
        }
    }
    DEVparallelSetThreads(threads);
    const int shown = threads > 0 ? threads : DEV_DEFAULT_THREADS;
    // The workers start here, not in a load: as many as the loads may use.
    static const int processors = DEVpoolProcessors();
    DEVpoolReserve(threads > 0 ? threads : std::min(DEV_AUTOMATIC_THREADS, processors));
    if (shown == 1)
        std::printf("OpenMP: %d thread is requested in %s\n", shown, kindName);
    else
        std::printf("OpenMP: %d threads are requested in %s\n", shown, kindName);
    return shown;
}
