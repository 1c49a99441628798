// The thread policy of the parallel instance loops: a count set is used
// whatever the work; without one, a load runs on one thread until it has
// been measured, on two once the serial work of a load reaches 300 us
// (and back on one below 150 us), and on one again when parallel loads
// turn out no shorter than serial ones, with a second thread tried anew
// every 100th load. And the pool runs every share once, on as many
// threads as asked.
#include "devices/common/dev_parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

class ParallelPolicy : public ::testing::Test {
protected:
    void TearDown() override { DEVparallelSetThreads(0); }
    // Two threads when the machine has two processors, else one.
    static int two() { return DEVpoolProcessors() >= 2 ? 2 : 1; }
};

TEST_F(ParallelPolicy, AutomaticCountFollowsTheMeasuredWork)
{
    struct Case {
        const char* what;
        double nsPerInstance;
        int lastThreads;
        int count;
        int expected;  // 2 stands for two(): one where there is one processor
    };
    const Case cases[] = {
        { "not measured yet", 0.0, 0, 100000, 1 },
        { "1000 instances of 1 us: 1 ms", 1000.0, 1, 1000, 2 },
        { "100 instances of 1 us: 100 us", 1000.0, 1, 100, 1 },
        { "200 us on one thread stays on one", 1000.0, 1, 200, 1 },
        { "200 us on two threads stays on two", 1000.0, 2, 200, 2 },
        { "140 us on two threads goes back to one", 1000.0, 2, 140, 1 },
        { "exactly 300 us starts a second thread", 1000.0, 1, 300, 2 },
    };
    for (const Case& c : cases) {
        DEVparallelCost cost {};
        cost.nsPerInstance = c.nsPerInstance;
        cost.threads = c.lastThreads;
        EXPECT_EQ(DEVparallelThreadsFor(&cost, c.count), c.expected == 2 ? two() : 1) << c.what;
    }
}

TEST_F(ParallelPolicy, ParallelLoadsThatDoNotPayFallBackToOneThread)
{
    if (two() < 2)
        GTEST_SKIP() << "one processor";
    DEVparallelCost cost {};
    // A serial load of 1000 instances in 1 ms, then a parallel one in
    // which the calling thread's half took 0.5 ms but the whole 0.95 ms:
    // the worker came late.
    DEVparallelMeasured(&cost, 1000, 1, 1e6, 0.0);
    EXPECT_DOUBLE_EQ(cost.nsPerInstance, 1000.0);
    ASSERT_EQ(DEVparallelThreadsFor(&cost, 1000), 2);
    DEVparallelMeasured(&cost, 1000, 2, 0.95e6, 0.5e6);
    EXPECT_DOUBLE_EQ(cost.parallelShare, 0.95);
    for (int load = 0; load < 100; load++) {
        ASSERT_EQ(DEVparallelThreadsFor(&cost, 1000), 1) << load;
        DEVparallelMeasured(&cost, 1000, 1, 1e6, 0.0);
    }
    // The 101st load tries two threads again; this time they pay (0.55 of
    // the serial time), and the loads stay on two.
    ASSERT_EQ(DEVparallelThreadsFor(&cost, 1000), 2);
    DEVparallelMeasured(&cost, 1000, 2, 0.55e6, 0.5e6);
    EXPECT_DOUBLE_EQ(cost.parallelShare, 0.55);
    EXPECT_EQ(DEVparallelThreadsFor(&cost, 1000), 2);
}

TEST_F(ParallelPolicy, ASetCountIsUsedWhateverTheWork)
{
    DEVparallelCost cost {};
    for (int threads : { 1, 3, 8, DEV_MOST_THREADS }) {
        DEVparallelSetThreads(threads);
        EXPECT_EQ(DEVparallelThreadsFor(&cost, 5), threads);
        EXPECT_EQ(DEVparallelThreadsFor(&cost, 100000), threads);
    }
    // The setter keeps the count within what the pool has.
    DEVparallelSetThreads(100000);
    EXPECT_EQ(DEVparallelThreads(), DEV_MOST_THREADS);
    DEVparallelSetThreads(-5);
    EXPECT_EQ(DEVparallelThreads(), 0);
    // A set count is not measured: the automatic policy starts afresh.
    DEVparallelSetThreads(4);
    DEVparallelMeasured(&cost, 1000, 4, 1e6, 0.3e6);
    EXPECT_EQ(cost.nsPerInstance, 0.0);
}

// Every share runs once, share 0 on the calling thread and the others on
// as many other threads, run after run.
TEST(ParallelPool, EveryShareRunsOnceOnAThreadOfItsOwn)
{
    struct Record {
        std::atomic<int> runs[DEV_POOL_MOST_SHARES];
        std::thread::id ids[DEV_POOL_MOST_SHARES];
    };
    for (int shares : { 1, 2, 5, 17, DEV_POOL_MOST_SHARES, 3 }) {
        for (int repeat = 0; repeat < 3; repeat++) {
            Record record {};
            DEVpoolRun(
                shares,
                [](void* context, int share, int) {
                    auto* r = static_cast<Record*>(context);
                    r->runs[share]++;
                    r->ids[share] = std::this_thread::get_id();
                },
                &record);
            std::set<std::thread::id> threads;
            for (int s = 0; s < shares; s++) {
                EXPECT_EQ(record.runs[s].load(), 1) << shares << " shares, share " << s;
                threads.insert(record.ids[s]);
            }
            EXPECT_EQ(record.ids[0], std::this_thread::get_id());
            EXPECT_EQ(static_cast<int>(threads.size()), shares);
        }
    }
}

} // namespace
