// Points in memory, the stop test, plot endings and error reports.
#include "support/vector_plots.h"

#include "frontend/breaks/breakpoints.h"
#include "frontend/output/output.h"
#include "frontend/startup/startup.h"

#include "circuit/task.h"

#include <gtest/gtest.h>

namespace {

// Each test opens a run with begin(), which stores the handle in run; point() and plotEnd() then
// work on that handle, so begin() has to come first.
class OutData : public ::testing::Test {
protected:
    VectorSession session;
    JobHeader tran { ANALYSIS_TRAN, nullptr, nullptr };
    void* run = nullptr;

    // The breakpoint list and both stop flags are global, so a stop left pending by one test would
    // otherwise show up in the next test's stopRequested().
    void TearDown() override
    {
        db_reset();
        ft_stop_request = 0;
        ft_interrupt_pending = 0;
    }
    void begin(std::vector<std::string> names, int dataType = IF_REAL)
    {
        std::vector<char*> pointers;
        // The loop variable must be a reference: data() of a copy would dangle before plotBegin
        // reads it. The pointers reach into names, so they last only until begin() returns.
        for (std::string& name : names)
            pointers.push_back(name.data());
        ASSERT_EQ(plotBegin(nullptr, &tran, "Transient Analysis", "time", IF_REAL,
                            static_cast<int>(pointers.size()), pointers.data(), dataType, &run),
                  ERR_OK);
    }
    void point(double t, std::vector<double> values)
    {
        ParamValue reference {};
        reference.rValue = t;
        ParamValue data {};
        data.v.numValue = static_cast<int>(values.size());
        data.v.vec.rVec = values.data();
        ASSERT_EQ(OUTpData(run, &reference, &data), ERR_OK);
    }
};

TEST_F(OutData, PointsAppendToTheVectorsOfTheSavedNames)
{
    // Saving only node 2 before the run opens filters its three names: "1" and "v1#branch" get no
    // vector, while the time scale is kept without being asked for.
    WordListNode* words = cp_lex_line("2");
    com_save(words);
    wordlist_free(words);
    begin({ "1", "2", "v1#branch" });
    // The last pass, i = 2, gives t = 2e-3 and the values 12, 22 and -2.
    for (int i = 0; i < 3; i++)
        point(i * 1e-3, { 10.0 + i, 20.0 + i, -1.0 * i });
    EXPECT_EQ(values_of(vec_get("time")), (std::vector<double> { 0, 1e-3, 2e-3 }));
    EXPECT_EQ(values_of(vec_get("V(2)")), (std::vector<double> { 20, 21, 22 }));
    EXPECT_EQ(vec_get("V(1)"), nullptr);
    EXPECT_EQ(vec_get("v1#branch"), nullptr);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(plotEnd(run), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nNo. of Data Rows : 3\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n");
    // The plot and its vectors outlive the run.
    EXPECT_EQ(vec_get("V(2)")->vr_length, 3);
}

TEST_F(OutData, AComplexPointKeepsBothParts)
{
    begin({ "out" }, IF_COMPLEX);
    ParamValue frequency {};
    // The reference is passed as a real number, yet in a complex run its vector is complex too, so
    // 1e3 is read back from vr_complex[0].real.
    frequency.rValue = 1e3;
    ComplexValue value { 0.5, -0.25 };
    ParamValue data {};
    data.v.numValue = 1;
    data.v.vec.cVec = &value;
    ASSERT_EQ(OUTpData(run, &frequency, &data), ERR_OK);
    vec_record* out = vec_get("out");
    // This has to be fatal, because the next lines read vr_complex, which is meaningful only for a
    // complex vector.
    ASSERT_TRUE(out->vr_flags & VF_COMPLEX);
    EXPECT_EQ(out->vr_complex[0].real, 0.5);
    EXPECT_EQ(out->vr_complex[0].imag, -0.25);
    EXPECT_EQ(vec_get("time")->vr_complex[0].real, 1e3);
    testing::internal::CaptureStdout();
    plotEnd(run);
    testing::internal::GetCapturedStdout();
}

TEST_F(OutData, ABreakpointMetAtAPointRequestsAStop)
{
    WordListNode* words = cp_lex_line("when v(out) gt 1");
    com_stop(words);
    wordlist_free(words);
    begin({ "out" });
    testing::internal::CaptureStderr();
    // 0.5 is not above 1, so no stop is requested; 1.5 at the next point meets the condition.
    point(0, { 0.5 });
    EXPECT_EQ(stopRequested(), 0);
    point(1, { 1.5 });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "1 : condition met: stop  when v(out) > 1\n");
    EXPECT_EQ(stopRequested(), 1);
    EXPECT_EQ(stopRequested(), 0);  // consumed

    // Resuming re-attaches the open run to the same plot.
    void* same = run;
    // PLOT_REOPEN stands in both the count and the data type, with no names given; the run is
    // found through the handle already in same.
    ASSERT_EQ(plotBegin(nullptr, nullptr, nullptr, nullptr, IF_REAL, PLOT_REOPEN, nullptr, PLOT_REOPEN, &same),
              ERR_OK);
    EXPECT_EQ(same, run);
    // Without this the next value, 2.5, would meet the condition again. The length of 3 below is
    // two points from before the stop plus this one.
    db_clear();
    point(2, { 2.5 });
    EXPECT_EQ(vec_get("out")->vr_length, 3);
    testing::internal::CaptureStdout();
    plotEnd(run);
    testing::internal::GetCapturedStdout();
}

TEST_F(OutData, TheStopTestConsumesAnInterruptToo)
{
    ft_interrupt_pending = 1;
    EXPECT_EQ(stopRequested(), 1);
    EXPECT_EQ(ft_interrupt_pending, 0);
    EXPECT_EQ(stopRequested(), 0);
}

TEST_F(OutData, ReportErrorFillsTheNames)
{
    const char* names[] = { "v1", nullptr };
    testing::internal::CaptureStderr();
    // Each %s takes the next entry of names, and a null entry prints as (null). The %% is copied
    // unchanged and the s after it takes no name.
    reportError(ERR_WARNING, "source %s drives %s; 100%%s", names);
    // Severity bits combine: each one set adds its own prefix, the warning first.
    reportError(ERR_WARNING | ERR_FATAL, "stop", nullptr);
    // Information messages stay silent until printinfo is set, as the second half shows.
    reportError(ERR_INFO, "hidden", nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: source v1 drives (null); 100%%s\nWarning: Fatal error: stop\n");
    int32_t on = 1;
    cp_vset(&on, "printinfo", CP_BOOL);
    testing::internal::CaptureStderr();
    reportError(ERR_INFO, "shown", nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Note: shown\n");
}

TEST_F(OutData, TheRecordHasFifteenSlots)
{
    out_install();
    EXPECT_EQ(activeFrontEnd, &ft_frontend_interface);
    EXPECT_EQ(activeFrontEnd->plotBegin, plotBegin);
    EXPECT_EQ(activeFrontEnd->OUTpData, OUTpData);
    EXPECT_EQ(activeFrontEnd->plotEnd, plotEnd);
    EXPECT_EQ(activeFrontEnd->stopRequested, stopRequested);
    EXPECT_EQ(activeFrontEnd->secondaryData, frontEndNoop);
    EXPECT_EQ(activeFrontEnd->plotAttributes, plotAttributes);
    // TearDown() does not reset this pointer, so the test clears it itself.
    activeFrontEnd = nullptr;
}

} // namespace
