// The pool of the parallel instance loops: workers that sleep on a word of
// their own until a run gives them a share.
#include "devices/common/dev_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sched.h>
#include <thread>

namespace {

// A worker's wake-up word on a line of its own.
struct alignas(64) DEVpoolSlot {
    std::atomic<unsigned> generation { 0 };
};

struct DEVpool;
void DEVpoolWake(DEVpool* pool, int worker);

struct DEVpool {
    DEVpoolSlot slots[DEV_POOL_MOST_SHARES];
    std::thread threads[DEV_POOL_MOST_SHARES];
    int started = 0;  // workers 1 .. started are running
    // The run under way; written before the workers are woken.
    DEVpoolBody body = nullptr;
    void* context = nullptr;
    int shares = 0;
    bool stopping = false;
    alignas(64) std::atomic<int> remaining { 0 };

    DEVpool() = default;
    DEVpool(const DEVpool&) = delete;
    DEVpool& operator=(const DEVpool&) = delete;
    ~DEVpool()
    {
        stopping = true;
        for (int w = 1; w <= started; w++)
            DEVpoolWake(this, w);
        for (int w = 1; w <= started; w++)
            threads[w].join();
    }
};

DEVpool& DEVpoolInstance()
{
    static DEVpool pool;
    return pool;
}

// Gives the run's share to a worker: a new generation, and a wake-up if it
// sleeps.
void DEVpoolWake(DEVpool* pool, int worker)
{
    pool->slots[worker].generation.fetch_add(1, std::memory_order_release);
    pool->slots[worker].generation.notify_one();
}

// The workers of a run are woken as a tree: share s wakes 2s + 1 and 2s + 2,
// so the calling thread makes two wake-up calls, not one per worker, and
// the calls of a run proceed side by side.
void DEVpoolWakeChildren(DEVpool* pool, int share, int shares)
{
    for (int child = 2 * share + 1; child <= 2 * share + 2 && child < shares; child++)
        DEVpoolWake(pool, child);
}

// How long a worker that finished its share watches its word before it
// sleeps: a Newton iteration's next load usually follows within this
// time (the factor and solve between two loads of a small circuit), and
// a worker still awake starts it without a wake-up call's delay.
constexpr std::chrono::microseconds DEV_POOL_WATCH { 30 };

void DEVpoolWorker(DEVpool* pool, int share)
{
    std::atomic<unsigned>& word = pool->slots[share].generation;
    unsigned seen = 0;
    for (;;) {
        if (word.load(std::memory_order_acquire) == seen) {
            const auto until = std::chrono::steady_clock::now() + DEV_POOL_WATCH;
            while (word.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
        }
        word.wait(seen, std::memory_order_acquire);
        seen = word.load(std::memory_order_acquire);
        if (pool->stopping)
            return;
        const int shares = pool->shares;
        DEVpoolWakeChildren(pool, share, shares);
        pool->body(pool->context, share, shares);
        if (pool->remaining.fetch_sub(1, std::memory_order_acq_rel) == 1)
            pool->remaining.notify_one();
    }
}

} // namespace

void DEVpoolReserve(int shares)
{
    DEVpool& pool = DEVpoolInstance();
    const int workers = std::clamp(shares, 1, DEV_POOL_MOST_SHARES) - 1;
    for (int w = pool.started + 1; w <= workers; w++) {
        pool.threads[w] = std::thread(DEVpoolWorker, &pool, w);
        pool.started = w;
    }
}

void DEVpoolRun(int shares, DEVpoolBody body, void* context)
{
    shares = std::clamp(shares, 1, DEV_POOL_MOST_SHARES);
    if (shares == 1) {
        body(context, 0, 1);
        return;
    }
    DEVpool& pool = DEVpoolInstance();
    DEVpoolReserve(shares);
    pool.body = body;
    pool.context = context;
    pool.shares = shares;
    pool.remaining.store(shares - 1, std::memory_order_relaxed);
    DEVpoolWakeChildren(&pool, 0, shares);
    body(context, 0, shares);
    for (int left = pool.remaining.load(std::memory_order_acquire); left != 0;
         left = pool.remaining.load(std::memory_order_acquire))
        pool.remaining.wait(left, std::memory_order_acquire);
}

int DEVpoolProcessors()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}
