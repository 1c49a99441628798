// The parallel instance loop of the device kit as the BSIM3 load runs it,
// on 8 threads: every index evaluated once, the code of the lowest failing
// index whatever the order in which the threads finish, the text left once
// after the join, nothing for an empty array, and the non-convergence
// count summed without loss; on 2, the work of a thread held up is taken
// by the other.
#include "devices/common/dev_parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>


namespace {

struct Item {
    int index;
    int evaluations;
};

class ParallelLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        DEVparallelSetThreads(8);
        for (int i = 0; i < 1000; i++)
            items_.push_back({ i, 0 });
        for (Item& item : items_)
            array_.push_back(&item);
    }
    void TearDown() override { DEVparallelSetThreads(0); }
    std::vector<Item> items_;
    std::vector<Item*> array_;
    CircuitRecord circuit_ {};
    DEVparallelCost cost_ {};
};

TEST_F(ParallelLoop, LowestFailingIndexWins)
{
    int reports = 0;
    ErrorCode reported = ERR_OK;
    // Index 300 fails with 105, 700 and 900 with 104, whichever threads
    // take them; 300 wins.
    const ErrorCode code = DEVparallelInstanceLoop(
        &cost_, array_.data(), 1000, &circuit_,
        [](Item* item, CircuitRecord* circuit) -> ErrorCode {
            item->evaluations++;
            DEVcountNonConverged(circuit);
            if (item->index == 700 || item->index == 900)
                return ERR_BAD_ORDER;
            return item->index == 300 ? ERR_BAD_METHOD : ERR_OK;
        },
        [&](CircuitRecord*, ErrorCode c) {
            reports++;
            reported = c;
        });
    EXPECT_EQ(code, ERR_BAD_METHOD);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reported, ERR_BAD_METHOD);
    EXPECT_EQ(circuit_.nonConverged, 1000);
    for (const Item& item : items_)
        EXPECT_EQ(item.evaluations, 1) << item.index;
}

TEST_F(ParallelLoop, SuccessAndEmptyArrays)
{
    int reports = 0;
    auto report = [&](CircuitRecord*, ErrorCode) { reports++; };
    auto fine = [](Item* item, CircuitRecord*) -> ErrorCode {
        item->evaluations++;
        return ERR_OK;
    };
    EXPECT_EQ(DEVparallelInstanceLoop(&cost_, array_.data(), 1000, &circuit_, fine, report), ERR_OK);
    EXPECT_EQ(DEVparallelInstanceLoop(&cost_, array_.data(), 0, &circuit_, fine, report), ERR_OK);
    // More threads than instances: the surplus ones have empty blocks.
    EXPECT_EQ(DEVparallelInstanceLoop(&cost_, array_.data(), 3, &circuit_, fine, report), ERR_OK);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(items_[0].evaluations, 2);
    EXPECT_EQ(items_[3].evaluations, 1);
}

TEST_F(ParallelLoop, AThreadHeldUpLeavesItsWorkToTheOther)
{
    // The thread that takes index 0 is held there until every index outside
    // its own run is done (or 10 s pass): the other thread has taken the
    // runs that follow, far more than the half of an even split.
    DEVparallelSetThreads(2);
    const int outside = 1000 - DEV_PARALLEL_CHUNK;
    std::atomic<int> others { 0 };
    bool othersDoneFirst = false;
    const ErrorCode code = DEVparallelInstanceLoop(
        &cost_, array_.data(), 1000, &circuit_,
        [&](Item* item, CircuitRecord*) -> ErrorCode {
            item->evaluations++;
            if (item->index != 0) {
                others.fetch_add(1);
                return ERR_OK;
            }
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (others.load() < outside && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            othersDoneFirst = others.load() == outside;
            return ERR_OK;
        },
        [](CircuitRecord*, ErrorCode) {});
    EXPECT_EQ(code, ERR_OK);
    EXPECT_TRUE(othersDoneFirst);
    for (const Item& item : items_)
        EXPECT_EQ(item.evaluations, 1) << item.index;
}

} // namespace
