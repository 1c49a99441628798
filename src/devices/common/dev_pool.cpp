// The pool of the parallel instance loops: workers that sleep on a word of
// their own until a run gives them a share.
#include "devices/common/dev_pool.h"

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <thread>

namespace {

// A worker's wake-up word on a line of its own.
struct alignas(64) DEVpoolSlot {
    std::atomic<unsigned> generation { 0 };
};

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
        for (int w = 1; w <= started; w++) {
            slots[w].generation.fetch_add(1, std::memory_order_release);
            slots[w].generation.notify_one();
        }
        for (int w = 1; w <= started; w++)
            threads[w].join();
    }
};

DEVpool& DEVpoolInstance()
{
    static DEVpool pool;
    return pool;
}

void DEVpoolWorker(DEVpool* pool, int share)
{
    std::atomic<unsigned>& word = pool->slots[share].generation;
    unsigned seen = 0;
    for (;;) {
        word.wait(seen, std::memory_order_acquire);
        seen = word.load(std::memory_order_acquire);
        if (pool->stopping)
            return;
        pool->body(pool->context, share, pool->shares);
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
    for (int w = 1; w < shares; w++) {
        pool.slots[w].generation.fetch_add(1, std::memory_order_release);
        pool.slots[w].generation.notify_one();
    }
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
