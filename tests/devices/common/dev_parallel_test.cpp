// The thread policy of the parallel instance loops: a count set is used
// whatever the work; without one, a load runs on one thread until it has
// been measured, on several once the serial work of a load reaches 20 us
// (and back on one below 12 us), one thread more for every 12.5 us of
// work up to 8 and the processors there are, and on one again when
// parallel loads turn out no shorter than serial ones, with several
// threads tried anew every 100th load. And the pool runs every share once, on as many
// threads as asked.
#include "devices/common/dev_parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

class ParallelPolicy : public ::testing::Test {
protected:
    void TearDown() override { DEVparallelSetThreads(0); }
    // n threads, or as many as the machine and the policy allow.
    static int upTo(int n)
    {
        const int processors = DEVpoolProcessors();
        return processors >= 2 ? std::min({ n, processors, DEV_AUTOMATIC_THREADS }) : 1;
    }
    static int most() { return upTo(DEV_MOST_THREADS); }
};

TEST_F(ParallelPolicy, AutomaticCountFollowsTheMeasuredWork)
{
    struct Case {
        const char* what;
        double nsPerInstance;
        int lastThreads;
        int count;
        int expected;  // at most this many, as upTo() gives it
    };
    const Case cases[] = {
        { "not measured yet", 0.0, 0, 100000, 1 },
        { "1000 instances of 1 us: 1 ms, the most there are", 1000.0, 1, 1000, 8 },
        { "10 instances of 1 us: 10 us", 1000.0, 1, 10, 1 },
        { "15 us on one thread stays on one", 1000.0, 1, 15, 1 },
        { "15 us on two threads stays on two", 1000.0, 2, 15, 2 },
        { "11 us on two threads goes back to one", 1000.0, 2, 11, 1 },
        { "exactly 20 us starts a second thread", 1000.0, 1, 20, 2 },
        { "25 us: a thread more for each 12.5 us", 500.0, 1, 50, 3 },
        { "50 us: five threads", 250.0, 1, 200, 5 },
        { "87.5 us: eight", 87.5, 1, 1000, 8 },
        { "10 ms: no more than eight", 1000.0, 4, 10000, 8 },
    };
    for (const Case& c : cases) {
        DEVparallelCost cost {};
        cost.nsPerInstance = c.nsPerInstance;
        cost.threads = c.lastThreads;
        EXPECT_EQ(DEVparallelThreadsFor(&cost, c.count), c.expected == 1 ? 1 : upTo(c.expected)) << c.what;
    }
}

TEST_F(ParallelPolicy, ParallelLoadsThatDoNotPayFallBackToOneThread)
{
    if (most() < 2)
        GTEST_SKIP() << "one processor";
    const int n = most();
    DEVparallelCost cost {};
    // A serial load of 1000 instances in 1 ms, then parallel ones in which
    // the calling thread's share took 1 / n of it but the whole 0.95 ms:
    // the workers came late. The first of them woke the workers and does
    // not decide; the second does.
    DEVparallelMeasured(&cost, 1000, 1, 1e6, 0.0);
    EXPECT_DOUBLE_EQ(cost.nsPerInstance, 1000.0);
    ASSERT_EQ(DEVparallelThreadsFor(&cost, 1000), n);
    DEVparallelMeasured(&cost, 1000, n, 0.95e6, 1e6 / n);
    ASSERT_EQ(DEVparallelThreadsFor(&cost, 1000), n);
    DEVparallelMeasured(&cost, 1000, n, 0.95e6, 1e6 / n);
    EXPECT_NEAR(cost.parallelShare, 0.95, 1e-12);
    for (int load = 0; load < 100; load++) {
        ASSERT_EQ(DEVparallelThreadsFor(&cost, 1000), 1) << load;
        DEVparallelMeasured(&cost, 1000, 1, 1e6, 0.0);
    }
    // The 101st load tries several threads again. It wakes the sleeping
    // workers and is slow (0.95), which must not send the loads back to
    // one thread: the next one pays (0.55 of the serial time), and the
    // loads stay on several.
    ASSERT_EQ(DEVparallelThreadsFor(&cost, 1000), n);
    DEVparallelMeasured(&cost, 1000, n, 0.95e6, 1e6 / n);
    ASSERT_EQ(DEVparallelThreadsFor(&cost, 1000), n);
    DEVparallelMeasured(&cost, 1000, n, 0.55e6, 1e6 / n);
    EXPECT_NEAR(cost.parallelShare, 0.55, 1e-12);
    EXPECT_EQ(DEVparallelThreadsFor(&cost, 1000), n);
    // Parallel loads that turn slow again move the running share up to
    // the bound (0.55 -> 0.66 -> 0.75 -> 0.81 -> 0.85 -> 0.89): one thread.
    for (int load = 0; load < 5; load++)
        DEVparallelMeasured(&cost, 1000, n, 0.99e6, 1e6 / n);
    EXPECT_EQ(DEVparallelThreadsFor(&cost, 1000), 1);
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

// The stamped loop: at every thread count and size (the chunks grow past
// 2048 instances), every instance is evaluated once and stamped once, on
// the calling thread, in array order, each stamp after its instance's
// evaluation; the lowest failing index is the result and every instance
// is still stamped.
TEST(ParallelStampedLoop, StampsInArrayOrderOnTheCallingThreadAfterEachEvaluation)
{
    struct Item {
        int index;
        int evaluations;
        long long value;  // what the evaluation leaves for the stamp
    };
    const std::thread::id caller = std::this_thread::get_id();
    for (int threads : { 1, 2, 3, 8 }) {
        for (int count : { 1, 5, 203, 5000 }) {
            DEVparallelSetThreads(threads);
            std::vector<Item> items(count);
            std::vector<Item*> array;
            for (int i = 0; i < count; i++) {
                items[i] = { i, 0, -1 };
                array.push_back(&items[i]);
            }
            CircuitRecord circuit {};
            DEVparallelCost cost {};
            std::vector<int> stamped;
            stamped.reserve(count);
            bool everyStampAfterItsEvaluation = true;
            bool everyStampOnTheCaller = true;
            int reports = 0;
            const ErrorCode code = DEVparallelStampedLoop(
                &cost, array.data(), count, &circuit,
                [](Item* item, CircuitRecord*) -> ErrorCode {
                    item->evaluations++;
                    item->value = 3LL * item->index + 7;
                    if (item->index == 150 || item->index == 4000)
                        return ERR_BAD_ORDER;
                    return item->index == 170 ? ERR_BAD_METHOD : ERR_OK;
                },
                [&](Item* item, CircuitRecord*) {
                    everyStampAfterItsEvaluation &= item->value == 3LL * item->index + 7;
                    everyStampOnTheCaller &= std::this_thread::get_id() == caller;
                    stamped.push_back(item->index);
                },
                [&](CircuitRecord*, ErrorCode) { reports++; });
            const std::string what = std::to_string(threads) + " threads, " + std::to_string(count) + " instances";
            EXPECT_EQ(code, count > 150 ? ERR_BAD_ORDER : ERR_OK) << what;
            EXPECT_EQ(reports, count > 150 ? 1 : 0) << what;
            EXPECT_TRUE(everyStampAfterItsEvaluation) << what;
            EXPECT_TRUE(everyStampOnTheCaller) << what;
            ASSERT_EQ(static_cast<int>(stamped.size()), count) << what;
            for (int i = 0; i < count; i++) {
                ASSERT_EQ(stamped[i], i) << what;
                ASSERT_EQ(items[i].evaluations, 1) << what << ", instance " << i;
            }
        }
    }
    DEVparallelSetThreads(0);
}

} // namespace
