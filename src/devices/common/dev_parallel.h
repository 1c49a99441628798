// The parallel instance loop of the kinds whose load evaluates one array of
// all its instances on several threads and then stamps them on one.
//
//   ErrorCode code = DEVparallelInstanceLoop(&model->parallelCost, array, count, circuit,
//                                            evaluate, report);
//
//   1. the array is split into one block per thread; each thread takes the
//      indices of its own block in runs of DEV_PARALLEL_CHUNK, each run in
//      ascending order, calling evaluate(array[i], circuit), then takes
//      runs from the other blocks, so a thread that is on a core does the
//      work of one that is still waiting for one, and from one load to the
//      next a thread finds its instances in its own cache. An evaluation writes
//      only its own instance and its own state slots, so the results are
//      the same bits at any thread count and in any sharing;
//   2. a failing evaluation does not stop the loop; the result is the code
//      of the failing instance with the lowest index, so it is the same at
//      every thread count (a success never overwrites a failure);
//   3. after the join, on the calling thread, report(circuit, code) leaves
//      the text of that failure: no worker writes the program-wide pending
//      error (a race, and an allocation inside the region).
// The caller stamps afterwards, whatever the result. With count < 1
// nothing runs and the result is 0.
//
// How many threads: the count the variable "num_threads" sets, when it is
// set (every loop then uses that many); otherwise the loop decides for
// itself, from the instance count and the cost per instance it measures
// (the time of its own loads): one thread more for each share of work
// that pays for waking it, up to DEV_AUTOMATIC_THREADS and the processors
// there are, and one when a load is too short for a second thread to pay,
// or when parallel loads turn out no shorter than serial ones (a busy
// machine, where a woken worker waits for a core).
// The threads are the pool's (dev_pool.h), which sleep between loads.
//
// The kind's setup prepares the loop:
//   DEVparallelThreadCount(kindName)   reads "num_threads" and prints
//       "OpenMP: 1 thread is requested in <kind>" or "OpenMP: N threads are
//       requested in <kind>" (N the count set, or DEV_DEFAULT_THREADS,
//       2, when the automatic policy decides); a count outside
//       1 .. DEV_MOST_THREADS is brought into that range with a warning
//       before any load runs;
//   DEVbuildInstanceArray<Model, Instance>(head)   one array of every
//       instance of every model, whatever its owner, model by model in list
//       order, stored with its count in every model (instanceArray,
//       instanceCount), the cost measurements cleared; the array of the
//       previous setup is released.
#pragma once

#include "circuit/circuit.h"
#include "circuit/util/memory.h"
#include "devices/common/dev_count.h"
#include "devices/common/dev_parallel_cost.h"
#include "devices/common/dev_pool.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <type_traits>

// The most threads "num_threads" can ask for.
constexpr int DEV_MOST_THREADS = DEV_POOL_MOST_SHARES;
// The count the setup's message gives when "num_threads" is not set.
constexpr int DEV_DEFAULT_THREADS = 2;
// The most threads the automatic policy uses (and never more than the
// processors the process may run on).
constexpr int DEV_AUTOMATIC_THREADS = 8;
// The automatic policy goes to several threads when a load's serial work
// is estimated at DEV_PARALLEL_START_NS or more, and back to one below
// DEV_PARALLEL_STOP_NS: waking a worker and joining it costs a few
// microseconds while it still watches for the next load (dev_pool.h),
// more once it sleeps or on a busy machine. Above that it takes one thread
// more for every DEV_PARALLEL_SHARE_NS of work, so that each thread's
// share stays well above what waking it costs.
constexpr double DEV_PARALLEL_START_NS = 20e3;
constexpr double DEV_PARALLEL_STOP_NS = 12e3;
constexpr double DEV_PARALLEL_SHARE_NS = 12.5e3;
// The instances a thread takes at a time: few enough that the threads on
// a core share out the work of one that is not, enough that the shared
// counter is touched once per some microseconds of evaluations.
constexpr int DEV_PARALLEL_CHUNK = 16;

// The process-wide count of the loops: 0 for the automatic policy, else
// the count every loop uses. DEVparallelThreadCount sets it from
// "num_threads"; tests set it directly.
void DEVparallelSetThreads(int threads);
int DEVparallelThreads();

// The count a load of `count` instances runs on.
int DEVparallelThreadsFor(DEVparallelCost* cost, int count);
// Folds the times of a load of `count` instances on `threads` threads (the
// whole load and the calling thread's block) into the measurements.
void DEVparallelMeasured(DEVparallelCost* cost, int count, int threads, double elapsedNs, double firstShareNs);

// What a kind fetches into the cache ahead of an instance's evaluation,
// while the one before it runs: a kind whose evaluation waits on its
// records' memory specialises it with `enabled` true and a `fetch` that
// only reads (a prefetch changes no value).
template <typename Instance> struct DEVfetchAhead {
    static constexpr bool enabled = false;
    static void fetch(const Instance*, const CircuitRecord*) { }
};

// Asks for the cache lines of [p, p + bytes) to be read in (addresses
// only: the range may pass the end of its block).
inline void DEVprefetchBytes(const void* p, std::size_t bytes)
{
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(p);
    for (std::size_t at = 0; at < bytes; at += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(first + at));
}

namespace dev_detail {

// A thread's block of the work: the items from `next` up to `end` are not
// taken yet; on a line of its own.
struct alignas(64) DEVblock {
    std::atomic<int> next;
    int end;
};

// A thread's lowest failing index and its code, on a line of its own.
struct alignas(64) DEVfailure {
    int index;
    ErrorCode code;
};

// Items 0 .. items-1 in `shares` even blocks.
inline void DEVsplitBlocks(DEVblock* blocks, int items, int shares)
{
    for (int s = 0; s < shares; s++) {
        blocks[s].next.store(static_cast<int>(static_cast<long long>(items) * s / shares), std::memory_order_relaxed);
        blocks[s].end = static_cast<int>(static_cast<long long>(items) * (s + 1) / shares);
    }
}

// The code of the failure with the lowest index among the threads' own.
template <typename Failure> ErrorCode DEVlowestFailure(const Failure* failures, int threads)
{
    int firstIndex = INT_MAX;
    ErrorCode firstCode = ERR_OK;
    for (int s = 0; s < threads; s++) {
        if (failures[s].code != ERR_OK && failures[s].index < firstIndex) {
            firstIndex = failures[s].index;
            firstCode = failures[s].code;
        }
    }
    return firstCode;
}

template <typename Instance, typename Evaluate> struct DEVparallelRun {
    Instance* const* array;
    int count;
    CircuitRecord* circuit;
    Evaluate* evaluate;
    // The calling thread's time per instance evaluated, times count /
    // shares: what a block of an even split would take it.
    double firstShareNs;
    // Each thread's block of the array: the indices from `next` up to
    // `end` are not taken yet. A block is its thread's first, so from one
    // load to the next a thread evaluates the same instances and finds
    // their records in its own cache; a thread done with its own block
    // takes runs from the others', so one that is not on a core is not
    // waited for.
    using Block = DEVblock;
    Block blocks[DEV_MOST_THREADS];
    using Failure = DEVfailure;
    Failure failures[DEV_MOST_THREADS];

    void split(int shares) { DEVsplitBlocks(blocks, count, shares); }

    static void share(void* context, int share, int shares)
    {
        auto* run = static_cast<DEVparallelRun*>(context);
        // A thread takes its runs from its own block first, then from the
        // others' in turn; it keeps the lowest index that failed.
        Failure failure { INT_MAX, ERR_OK };
        int done = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < shares; k++) {
            Block& block = run->blocks[(share + k) % shares];
            for (;;) {
                const int first = block.next.fetch_add(DEV_PARALLEL_CHUNK, std::memory_order_relaxed);
                if (first >= block.end)
                    break;
                const int last = std::min(first + DEV_PARALLEL_CHUNK, block.end);
                for (int i = first; i < last; i++) {
                    if constexpr (DEVfetchAhead<Instance>::enabled) {
                        if (i + 1 < block.end)
                            DEVfetchAhead<Instance>::fetch(run->array[i + 1], run->circuit);
                    }
                    const ErrorCode r = (*run->evaluate)(run->array[i], run->circuit);
                    if (r != ERR_OK && i < failure.index)
                        failure = { i, r };
                }
                done += last - first;
            }
        }
        if (share == 0 && shares > 1 && done > 0) {
            const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            run->firstShareNs = ns / done * run->count / shares;
        }
        run->failures[share] = failure;
    }
};

} // namespace dev_detail

template <typename Instance, typename Evaluate, typename Report>
ErrorCode DEVparallelInstanceLoop(DEVparallelCost* cost, Instance* const* array, int count, CircuitRecord* circuit,
                                  Evaluate&& evaluate, Report&& report)
{
    if (count < 1)
        return ERR_OK;
    using Run = dev_detail::DEVparallelRun<Instance, std::remove_reference_t<Evaluate>>;
    const int threads = std::min(DEVparallelThreadsFor(cost, count), count);
    Run run;
    run.array = array;
    run.count = count;
    run.circuit = circuit;
    run.evaluate = &evaluate;
    run.firstShareNs = 0.0;
    run.split(threads);
    const auto start = std::chrono::steady_clock::now();
    DEVpoolRun(threads, &Run::share, &run);
    const auto stop = std::chrono::steady_clock::now();
    DEVparallelMeasured(cost, count, threads, std::chrono::duration<double, std::nano>(stop - start).count(),
                        run.firstShareNs);
    const ErrorCode firstCode = dev_detail::DEVlowestFailure(run.failures, threads);
    if (firstCode != ERR_OK)
        report(circuit, firstCode);
    return firstCode;
}

// As DEVparallelInstanceLoop, and stamp(array[i], circuit) on the calling
// thread for every instance in array order, each after its evaluation, so
// that the stamps add to the matrix in the same order at any thread count.
// On several threads the array is cut into chunks that each thread's block
// hands out in turn; a worker marks each chunk it has evaluated, and the
// calling thread, between its own chunks and then while the others finish,
// stamps the marked chunks in order: the serial stamps overlap the other
// threads' evaluations, and the workers that run out of their own chunks
// take the calling thread's, which has the stamps to do as well.
constexpr int DEV_STAMPED_CHUNK = 4;
constexpr int DEV_STAMPED_MOST_CHUNKS = 512;

namespace dev_detail {

template <typename Instance, typename Evaluate, typename Stamp> struct DEVstampedRun {
    Instance* const* array;
    int count;
    CircuitRecord* circuit;
    Evaluate* evaluate;
    Stamp* stamp;
    int chunk;   // instances in every chunk but perhaps the last
    int chunks;  // chunks in the array
    double firstShareNs;
    // Each thread's block of chunks.
    using Block = DEVblock;
    Block blocks[DEV_MOST_THREADS];
    using Failure = DEVfailure;
    Failure failures[DEV_MOST_THREADS];
    // 1 once a chunk's instances are evaluated (stored with release order,
    // so that their results are seen by the stamping thread).
    unsigned char evaluated[DEV_STAMPED_MOST_CHUNKS];

    void split(int shares)
    {
        DEVsplitBlocks(blocks, chunks, shares);
        std::fill(evaluated, evaluated + chunks, static_cast<unsigned char>(0));
    }

    // Evaluates chunk c; the count of instances in it.
    int evaluateChunk(int c, Failure& failure)
    {
        const int first = c * chunk;
        const int last = std::min(first + chunk, count);
        for (int i = first; i < last; i++) {
            if constexpr (DEVfetchAhead<Instance>::enabled) {
                if (i + 1 < count)
                    DEVfetchAhead<Instance>::fetch(array[i + 1], circuit);
            }
            const ErrorCode r = (*evaluate)(array[i], circuit);
            if (r != ERR_OK && i < failure.index)
                failure = { i, r };
        }
        std::atomic_ref<unsigned char>(evaluated[c]).store(1, std::memory_order_release);
        return last - first;
    }

    // Stamps the chunks from *stamped on that are evaluated, in order.
    void stampReady(int* stamped)
    {
        while (*stamped < chunks
               && std::atomic_ref<unsigned char>(evaluated[*stamped]).load(std::memory_order_acquire)) {
            const int first = *stamped * chunk;
            const int last = std::min(first + chunk, count);
            for (int i = first; i < last; i++)
                (*stamp)(array[i], circuit);
            ++*stamped;
        }
    }

    static void share(void* context, int share, int shares)
    {
        auto* run = static_cast<DEVstampedRun*>(context);
        Failure failure { INT_MAX, ERR_OK };
        const bool stamping = share == 0;
        int stamped = 0;
        int done = 0;
        double ns = 0.0;
        for (int k = 0; k < shares; k++) {
            Block& block = run->blocks[(share + k) % shares];
            for (;;) {
                const int c = block.next.fetch_add(1, std::memory_order_relaxed);
                if (c >= block.end)
                    break;
                if (!stamping) {
                    run->evaluateChunk(c, failure);
                    continue;
                }
                const auto start = std::chrono::steady_clock::now();
                done += run->evaluateChunk(c, failure);
                ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
                run->stampReady(&stamped);
            }
        }
        if (stamping) {
            // Every chunk is taken: stamp the rest as the others finish.
            for (int idle = 0; stamped < run->chunks;) {
                const int before = stamped;
                run->stampReady(&stamped);
                if (stamped != before) {
                    idle = 0;
                } else if (++idle < 64) {
#if defined(__x86_64__) || defined(__i386__)
                    __builtin_ia32_pause();
#endif
                } else {
                    std::this_thread::yield();
                }
            }
            if (shares > 1 && done > 0)
                run->firstShareNs = ns / done * run->count / shares;
        }
        run->failures[share] = failure;
    }
};

} // namespace dev_detail

template <typename Instance, typename Evaluate, typename Stamp, typename Report>
ErrorCode DEVparallelStampedLoop(DEVparallelCost* cost, Instance* const* array, int count, CircuitRecord* circuit,
                                 Evaluate&& evaluate, Stamp&& stamp, Report&& report)
{
    if (count < 1)
        return ERR_OK;
    using Run = dev_detail::DEVstampedRun<Instance, std::remove_reference_t<Evaluate>, std::remove_reference_t<Stamp>>;
    const int chunk = std::max(DEV_STAMPED_CHUNK, (count + DEV_STAMPED_MOST_CHUNKS - 1) / DEV_STAMPED_MOST_CHUNKS);
    const int chunks = (count + chunk - 1) / chunk;
    const int threads = std::min(DEVparallelThreadsFor(cost, count), chunks);
    if (threads < 2) {
        return DEVparallelInstanceLoop(
            cost, array, count, circuit,
            [&evaluate, &stamp](Instance* here, CircuitRecord* c) {
                const ErrorCode code = evaluate(here, c);
                stamp(here, c);
                return code;
            },
            report);
    }
    Run run;
    run.array = array;
    run.count = count;
    run.circuit = circuit;
    run.evaluate = &evaluate;
    run.stamp = &stamp;
    run.chunk = chunk;
    run.chunks = chunks;
    run.firstShareNs = 0.0;
    run.split(threads);
    const auto start = std::chrono::steady_clock::now();
    DEVpoolRun(threads, &Run::share, &run);
    const auto stop = std::chrono::steady_clock::now();
    DEVparallelMeasured(cost, count, threads, std::chrono::duration<double, std::nano>(stop - start).count(),
                        run.firstShareNs);
    const ErrorCode firstCode = dev_detail::DEVlowestFailure(run.failures, threads);
    if (firstCode != ERR_OK)
        report(circuit, firstCode);
    return firstCode;
}

// Reads "num_threads" for the kind's setup, applies it to the loops and
// prints the kind's line; the count printed.
int DEVparallelThreadCount(const char* kindName);

template <typename Model, typename Instance> void DEVbuildInstanceArray(ModelHeader* head)
{
    Instance** previous = nullptr;
    DEVvisitModels<Model>(head, [&previous](Model* model) {
        if (!previous)
            previous = static_cast<Instance**>(model->instanceArray);
    });
    mem_release(previous);
    int count = 0;
    DEVvisitAll<Model, Instance>(head, [&count](Model*, Instance*) { count++; });
    Instance** array = count > 0 ? mem_alloc_array<Instance*>(static_cast<std::size_t>(count)) : nullptr;
    int at = 0;
    DEVvisitAll<Model, Instance>(head, [&](Model*, Instance* here) { array[at++] = here; });
    DEVvisitModels<Model>(head, [&](Model* model) {
        model->instanceCount = count;
        model->instanceArray = array;
        // A kind that keeps an array but has no parallel load yet keeps no
        // measurements either.
        if constexpr (requires { model->parallelCost; })
            model->parallelCost = DEVparallelCost {};
    });
}
