// The load balancer's shares: the first batch (every worker counted as one
// vector in one second), workers timed slower or faster, failed vectors,
// and the two ways of making a share whole.
#include "optimizer_testing.h"

#include "optimizer/de36_balance.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The records before the first batch: every worker has 35 doubles (one
// vector), replied at second 1 of a batch sent at second 0.
struct Balance {
    WorkDistribution work {};
    BatchTiming timing {};
    int size;
    explicit Balance(int workers) : size(workers + 1)
    {
        LoadBalancerReset();
        for (int i = 1; i < size; i++) {
            work.sendcount[i] = MAXDIM;
            timing.replyTime[i] = 1;
        }
    }
    // The vectors per worker, 1..size-1.
    std::vector<int> vectors() const
    {
        std::vector<int> counts;
        for (int i = 1; i < size; i++)
            counts.push_back(work.sendcount[i] / MAXDIM);
        return counts;
    }
};

struct FirstBatchCase {
    int workers;
    int NP;
    ShareRounding rounding;
    std::vector<int> expected;
};

class FirstBatch : public ::testing::TestWithParam<FirstBatchCase> {};

TEST_P(FirstBatch, SharesOfEqualWorkers)
{
    const FirstBatchCase& c = GetParam();
    LoadBalancerRounding = c.rounding;
    Balance b(c.workers);
    LoadBalancer(b.work, b.timing, b.size, c.NP, nullptr);
    EXPECT_EQ(b.vectors(), c.expected);
    EXPECT_EQ(b.work.sendcount[0], 0);
    // Each rank's vectors follow those of the ranks before it.
    int offset = 0;
    for (int i = 1; i < b.size; i++) {
        EXPECT_EQ(b.work.displacement[i], offset) << "rank " << i;
        offset += b.work.sendcount[i];
    }
}

INSTANTIATE_TEST_SUITE_P(LoadBalancer, FirstBatch,
    ::testing::Values(
        // 10 / 4 = 2.5 makes 2 each either way; ranks 1 and 2 take the rest.
        FirstBatchCase { 4, 10, ShareRounding::HalfToEven, { 3, 3, 2, 2 } },
        FirstBatchCase { 4, 10, ShareRounding::Truncate, { 3, 3, 2, 2 } },
        // 11 / 4 = 2.75: rounded to 3 (sum 12, rank 1 gives one back), or
        // truncated to 2 (sum 8, ranks 1 to 3 get one more).
        FirstBatchCase { 4, 11, ShareRounding::HalfToEven, { 2, 3, 3, 3 } },
        FirstBatchCase { 4, 11, ShareRounding::Truncate, { 3, 3, 3, 2 } },
        // 14 / 4 = 3.5 rounds to the even 4 (sum 16, ranks 1 and 2 give one
        // back); 18 / 4 = 4.5 to the even 4 (sum 16, ranks 1 and 2 take one).
        FirstBatchCase { 4, 14, ShareRounding::HalfToEven, { 3, 3, 4, 4 } },
        FirstBatchCase { 4, 18, ShareRounding::HalfToEven, { 5, 5, 4, 4 } },
        // As many workers as vectors: one each.
        FirstBatchCase { 7, 7, ShareRounding::HalfToEven, { 1, 1, 1, 1, 1, 1, 1 } },
        FirstBatchCase { 500, 500, ShareRounding::Truncate, std::vector<int>(500, 1) },
        // One worker takes the whole batch.
        FirstBatchCase { 1, 20, ShareRounding::Truncate, { 20 } }));

// One batch of the given layout timed: worker i replied at replies[i - 1]
// seconds after the batch was sent at second 100.
void timed_batch(Balance& b, const std::vector<int>& vectors, const std::vector<long>& replies)
{
    for (int i = 1; i < b.size; i++) {
        b.work.sendcount[i] = vectors[static_cast<size_t>(i - 1)] * MAXDIM;
        b.timing.replyTime[i] = 100 + replies[static_cast<size_t>(i - 1)];
    }
    int offset = 0;
    for (int i = 1; i < b.size; i++) {
        b.work.displacement[i] = offset;
        offset += b.work.sendcount[i];
    }
    b.timing.batchStart = 100;
}

TEST(LoadBalancer, ASlowWorkerGetsItsShareOfTheSpeed)
{
    LoadBalancerRounding = ShareRounding::HalfToEven;
    Balance b(3);
    LoadBalancer(b.work, b.timing, b.size, 6, nullptr);
    // Worker 1 took 10 s for 2 vectors (5 s each), workers 2 and 3 took
    // 1 s for 2 (0.5 s each): vmin / v is 0.1, 1 and 1, total 2.1, so of 21
    // vectors worker 1 gets 21 / 2.1 * 0.1 = 1 and the others 10 each.
    timed_batch(b, { 2, 2, 2 }, { 10, 1, 1 });
    std::vector<double> costs(6, 1.0);
    LoadBalancer(b.work, b.timing, b.size, 21, costs.data());
    EXPECT_EQ(b.vectors(), (std::vector<int> { 1, 10, 10 }));
}

TEST(LoadBalancer, AReplyWithinTheSameSecondCountsAsOneSecond)
{
    LoadBalancerRounding = ShareRounding::HalfToEven;
    Balance b(2);
    LoadBalancer(b.work, b.timing, b.size, 8, nullptr);
    // Both replied in second 0, counted as 1 s: 4 vectors make 0.25 s each
    // for worker 1; worker 2's 2 vectors 0.5 s each, half the speed: of 12
    // vectors 8 and 4.
    timed_batch(b, { 4, 2 }, { 0, 0 });
    std::vector<double> costs(6, 1.0);
    LoadBalancer(b.work, b.timing, b.size, 12, costs.data());
    EXPECT_EQ(b.vectors(), (std::vector<int> { 8, 4 }));
}

TEST(LoadBalancer, FailedVectorsAreNotTimed)
{
    LoadBalancerRounding = ShareRounding::HalfToEven;
    Balance b(2);
    LoadBalancer(b.work, b.timing, b.size, 4, nullptr);
    // 4 s for 2 vectors each, but one of worker 1's failed (a cost above
    // 1e50): 4 s per good vector against 2 s, so of 9 vectors 3 and 6.
    timed_batch(b, { 2, 2 }, { 4, 4 });
    std::vector<double> costs = { 1, 9e99, 1, 1 };
    LoadBalancer(b.work, b.timing, b.size, 9, costs.data());
    EXPECT_EQ(b.vectors(), (std::vector<int> { 3, 6 }));
}

TEST(LoadBalancer, AWorkerWithoutAGoodVectorIsSizedByItsRunningMean)
{
    LoadBalancerRounding = ShareRounding::HalfToEven;
    Balance b(2);
    // The first batch counts each worker at 1 s per vector: the means start there.
    LoadBalancer(b.work, b.timing, b.size, 4, nullptr);
    // Worker 1: 2 vectors in 6 s, its mean (3 + 1) / 2 = 2 s; worker 2: 2 in 2 s.
    timed_batch(b, { 2, 2 }, { 6, 2 });
    std::vector<double> good(4, 1.0);
    LoadBalancer(b.work, b.timing, b.size, 4, good.data());
    EXPECT_EQ(b.vectors(), (std::vector<int> { 1, 3 }));
    // Now every vector of worker 1 fails: it is sized by its mean of 2 s
    // per vector against worker 2's 1 s, so of 6 vectors 2 and 4.
    timed_batch(b, { 1, 3 }, { 30, 3 });
    std::vector<double> failed = { 1e60, 1, 1, 1 };
    LoadBalancer(b.work, b.timing, b.size, 6, failed.data());
    EXPECT_EQ(b.vectors(), (std::vector<int> { 2, 4 }));
}

TEST(LoadBalancer, TheRemainderGoesToTheFastestWorkers)
{
    LoadBalancerRounding = ShareRounding::Truncate;
    Balance b(4);
    LoadBalancer(b.work, b.timing, b.size, 8, nullptr);
    // 2 vectors each; workers 3 and 4 took 2 s (1 s each), workers 1 and 2
    // 4 s. Shares of 7: 7 / 3 * 0.5 = 1.17 and 7 / 3 = 2.33, truncated to
    // 1, 1, 2, 2 (sum 6): the one left goes to worker 3, the first of the
    // fastest.
    timed_batch(b, { 2, 2, 2, 2 }, { 4, 4, 2, 2 });
    std::vector<double> costs(8, 1.0);
    LoadBalancer(b.work, b.timing, b.size, 7, costs.data());
    EXPECT_EQ(b.vectors(), (std::vector<int> { 1, 1, 3, 2 }));
}

TEST(LoadBalancer, ProcessorCountWeightIsHalfOverTheProcessors)
{
    double weight = ProcessorCountWeight();
    EXPECT_GT(weight, 0);
    EXPECT_LE(weight, 0.5);
    // 0.5 / n for a whole n.
    double processors = 0.5 / weight;
    EXPECT_NEAR(processors, std::round(processors), 1e-9);
}

} // namespace
