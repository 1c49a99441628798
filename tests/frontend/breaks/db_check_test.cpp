// The tests output collection makes after every point (breakpoints, step
// counts) and when a plot begins (save requests).
#include "support/vector_plots.h"

#include "frontend/breaks/breakpoints.h"
#include "frontend/output/output.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Each test records conditions with com_stop, or sets the step counters, then appends points to a
// transient plot with two vectors and asks ft_bpcheck about the newest one. The answer 0 means the
// run should stop there and 1 that it goes on. The breakpoints sit in a list outside the fixture,
// so TearDown empties it with db_reset to keep one test's conditions out of the next. The save
// test adds no points and checks the array that db_collect_saves builds from the same list.
class DbCheck : public ::testing::Test {
protected:
    VectorSession session;
    plot_record* plot = add_plot("Transient Analysis");
    vec_record* time = add_vector(plot, "time", {}, SV_TIME);
    vec_record* out = add_vector(plot, "v(out)", {});

    void TearDown() override { db_reset(); }

    void stop(const char* text)
    {
        WordListNode* words = cp_lex_line(text);
        com_stop(words);
        wordlist_free(words);
    }
    // Appends a point and tests it; the point number counts from 1.
    int point(double t, double v)
    {
        // Both vectors must grow before the check: a when condition reads the last value, and the
        // length of time serves as the point number.
        vec_append_real(time, t);
        vec_append_real(out, v);
        return ft_bpcheck(time->vr_length, plot);
    }
};

TEST_F(DbCheck, AnAfterConditionHoldsAtExactlyOnePoint)
{
    stop("after 3");
    std::vector<int> answers;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; i++)
        answers.push_back(point(i, 0));
    // The leading 1 is the number of the breakpoint, not of the point.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "1 : condition met: stop  after 3\n");
    // The third answer, for i = 2, is 0 and the later ones are 1 again, so the count is compared
    // for equality and not as a lower limit.
    EXPECT_EQ(answers, (std::vector<int> { 1, 1, 0, 1, 1 }));
}

TEST_F(DbCheck, AWhenConditionReadsTheLastValue)
{
    stop("when v(out) gt 1");
    testing::internal::CaptureStderr();
    EXPECT_EQ(point(0, 0.5), 1);
    EXPECT_EQ(point(1, 1.5), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "1 : condition met: stop  when v(out) > 1\n");
}

TEST_F(DbCheck, EqualityAllowsThreeUnitsInTheLastPlace)
{
    stop("when time = 1m");
    testing::internal::CaptureStderr();
    EXPECT_EQ(point(std::nextafter(1e-3, 0.0), 0), 0);  // one unit below: equal
    // The offset is 1e-15, while one unit in the last place near 1e-3 is about 2.2e-19, so the two
    // values lie some 4600 units apart.
    EXPECT_EQ(point(1e-3 * (1 + 1e-12), 0), 1);        // far more than three units
    testing::internal::GetCapturedStderr();
}

TEST_F(DbCheck, AllConditionsOfOneBreakpointMustHold)
{
    stop("after 2 when v(out) lt 0");
    EXPECT_EQ(point(0, -1), 1);  // v(out) < 0 but not the second point
    EXPECT_EQ(point(1, 1), 1);   // the second point, v(out) not < 0
    // v(out) is below 0 again, but this is the third point. A condition that held at an earlier
    // point is not remembered.
    EXPECT_EQ(point(2, -1), 1);
}

TEST_F(DbCheck, AMissingVectorNeverHoldsAndSaysSoEachTime)
{
    stop("when v(nosuch) gt 0");
    testing::internal::CaptureStderr();
    EXPECT_EQ(point(0, 1), 1);
    EXPECT_EQ(point(1, 1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: v(nosuch): no such node\nError: v(nosuch): no such node\n");
    // A run written to a file has no plot.
    testing::internal::CaptureStderr();
    // The lookup must cope with a null plot and report the name just as it does for a plot without
    // that vector.
    EXPECT_EQ(ft_bpcheck(3, nullptr), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: v(nosuch): no such node\n");
}

TEST_F(DbCheck, StepsCountDown)
{
    ft_step_count = ft_step_left = 3;
    testing::internal::CaptureStderr();
    EXPECT_EQ(point(0, 0), 1);
    EXPECT_EQ(point(1, 0), 1);
    EXPECT_EQ(point(2, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Stopped after 3 steps.\n");
    EXPECT_EQ(point(3, 0), 1);  // no limit now

    ft_step_count = ft_step_left = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(point(4, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // one step: no message
}

TEST_F(DbCheck, SaveRequestsAreCollectedInListOrder)
{
    WordListNode* words = cp_lex_line("v(out) all");
    // The words are freed before the entries are read, so the entries must not point into them.
    db_append_entries(words, db_analysis_text("AC"), DB_SAVE);
    wordlist_free(words);
    words = cp_lex_line("x");
    com_trace(words);
    wordlist_free(words);
    save_entry* saves = nullptr;
    int count = db_collect_saves(&saves);
    // The trace of x is in the list too but gives no save entry, hence two.
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(saves[0].se_name, "v(out)");
    EXPECT_STREQ(saves[0].se_analysis, "AC");
    EXPECT_STREQ(saves[1].se_name, "all");
    EXPECT_EQ(saves[1].se_used, 0);
    db_free_saves(saves, count);
    db_clear();
    // An empty list must give null as the array, so the caller has nothing to free.
    EXPECT_EQ(db_collect_saves(&saves), 0);
    EXPECT_EQ(saves, nullptr);
}

} // namespace
