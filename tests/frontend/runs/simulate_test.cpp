// The run driver inside the front end: decks sourced as the program sources
// them, the batch run's save requests, analysis commands, breakpoints with
// resume, special vectors, and the failures of a run.
#include "support/deck_session.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Every test gets a fresh fixture, so plot numbers begin again at op1 or tran1. A test loads a
// deck, drives it with command text or by calling the run functions inside capture, and then reads
// plots, vectors and the flags of current_circ. session.out and session.err hold the text of the
// latest call, so a message has to be checked before the next command replaces it. ci_running
// links many of the tests: it is 1 while a stopped run waits for resume, and 0 once a run has
// ended, failed or been given up.
class Simulate : public ::testing::Test {
protected:
    DeckSession session;
};

TEST_F(Simulate, DividerOperatingPoint)
{
    session.load(divider_deck);
    ASSERT_NE(current_circ, nullptr) << session.err;
    // The save requests have to be registered before ft_simulate, because they decide which
    // vectors the new plot receives.
    ASSERT_EQ(ft_deck_output_saves(), 1);
    session.capture([] { EXPECT_EQ(ft_simulate("run", nullptr), 0); });
    plot_record* op = plot_named("op1");
    ASSERT_NE(op, nullptr) << session.err;
    // 9 V over 2k + 7k: 7 V at the middle, 1 mA out of the source's +.
    EXPECT_EQ(values_of(vector_in(op, "V(1)")), std::vector<double> { 9.0 });
    ASSERT_EQ(vector_in(op, "V(2)")->vr_length, 1);
    EXPECT_NEAR(vector_in(op, "V(2)")->vr_real[0], 7.0, 1e-9);
    // A branch current counts as positive when it flows into the source's + terminal. A source
    // that delivers 9 V / 9k = 1 mA therefore shows -1e-3.
    EXPECT_NEAR(vector_in(op, "v1#branch")->vr_real[0], -1e-3, 1e-12);
    EXPECT_STREQ(op->pl_caption, "divider");
    EXPECT_STREQ(op->pl_label, "Operating Point");
    EXPECT_EQ(current_circ->ci_has_run, 1);
    // ci_has_run stays set after the run, while ci_running drops back to 0, which leaves nothing
    // for resume to continue.
    EXPECT_EQ(current_circ->ci_running, 0);
}

TEST_F(Simulate, BatchRunKeepsOnlyWhatThePrintLineNeeds)
{
    session.load(rc_deck);
    ASSERT_EQ(ft_deck_output_saves(), 1);
    session.capture([] { EXPECT_EQ(ft_simulate("run", nullptr), 0); });
    plot_record* tran = plot_named("tran1");
    ASSERT_NE(tran, nullptr) << session.err;
    // Only the time scale and V(2) are stored. The same deck run without save requests yields four
    // vectors, as AnAnalysisCommandRunsInItsOwnTask checks.
    EXPECT_EQ(vector_count(tran), 2);
    vec_record* time = vector_in(tran, "time");
    vec_record* v2 = vector_in(tran, "V(2)");
    ASSERT_NE(time, nullptr);
    ASSERT_NE(v2, nullptr);
    EXPECT_EQ(tran->pl_scalevec, time);
    ASSERT_EQ(time->vr_length, v2->vr_length);
    // The stop time of 5 ms is five time constants, so the next check expects 1 - e^-5, about
    // 0.9933. Its 1e-3 margin leaves room for the error of numerical integration.
    EXPECT_DOUBLE_EQ(time->vr_real[time->vr_length - 1], 5e-3);
    // The capacitor charges as 1 - e^(-t/RC), RC = 1 ms.
    EXPECT_NEAR(v2->vr_real[v2->vr_length - 1], 1 - std::exp(-5.0), 1e-3);
    EXPECT_NE(session.out.find("No. of Data Rows : "), std::string::npos);
}

TEST_F(Simulate, BreakpointStopsTheRunAndResumeFinishesIt)
{
    session.load(rc_deck);
    session.command("stop when time = 1m");
    session.command("run");
    // The leading 1 is the breakpoint's number, and the 1m from the command is printed as 0.001.
    EXPECT_NE(session.err.find("1 : condition met: stop  when time = 0.001\n"), std::string::npos) << session.err;
    EXPECT_NE(session.err.find("run simulation interrupted\n"), std::string::npos) << session.err;
    ASSERT_EQ(current_circ->ci_running, 1);
    plot_record* tran = plot_named("tran1");
    ASSERT_NE(tran, nullptr);
    vec_record* time = vector_in(tran, "time");
    // Exact equality is intended: the run must place a point on the breakpoint time itself, not
    // merely near it. The count after resume relies on the same exact value.
    EXPECT_EQ(time->vr_real[time->vr_length - 1], 1e-3);

    session.command("resume");
    EXPECT_EQ(current_circ->ci_running, 0);
    EXPECT_EQ(plot_named("tran2"), nullptr);  // the same plot went on
    // Counts the points at exactly 1 ms. Zero would mean that resume lost the breakpoint's point,
    // and two that it stored the point again.
    int atBreakpoint = 0;
    for (int i = 0; i < time->vr_length; i++) {
        // The first point has no predecessor. From the second on, time must strictly increase, so
        // a repeated or backward step at the seam between the two parts of the run fails here.
        if (i > 0) {
            ASSERT_LT(time->vr_real[i - 1], time->vr_real[i]) << i;
        }
        if (time->vr_real[i] == 1e-3)
            atBreakpoint++;
    }
    EXPECT_EQ(time->vr_real[0], 0.0);
    EXPECT_DOUBLE_EQ(time->vr_real[time->vr_length - 1], 5e-3);
    EXPECT_EQ(atBreakpoint, 1);
    // Every vector kept the scale's length.
    for (vec_record* v = tran->pl_dvecs; v; v = v->vr_next)
        EXPECT_EQ(v->vr_length, time->vr_length) << v->vr_name;
}

TEST_F(Simulate, StepContinuesForACountOfPoints)
{
    session.load(rc_deck);
    session.command("stop after 10");
    session.command("run");
    // The pointer is fetched once and reused after each step, because the continued run appends to
    // the same vector. Only vr_length and vr_real are read afresh.
    vec_record* time = vector_in(plot_named("tran1"), "time");
    ASSERT_EQ(time->vr_length, 10);
    session.command("step 5");
    EXPECT_NE(session.err.find("Stopped after 5 steps.\n"), std::string::npos) << session.err;
    EXPECT_EQ(time->vr_length, 15);
    // Without a count, step advances one point and prints no message: 10 + 5 + 1 = 16.
    session.command("step");
    EXPECT_EQ(session.err.find("Stopped after"), std::string::npos) << session.err;
    EXPECT_EQ(time->vr_length, 16);
    // The after condition held once, at point 10: the run now ends.
    session.command("resume");
    EXPECT_DOUBLE_EQ(time->vr_real[time->vr_length - 1], 5e-3);
}

TEST_F(Simulate, AMissingDeviceParameterIsZeroAtEveryPoint)
{
    session.load(rc_deck);
    // r9 does not exist in the deck and r1 does, so a single command covers both the warning and
    // its absence.
    session.command("save @r9[i] @r1[i]");
    session.command("tran 10u 1m");
    EXPECT_NE(session.err.find("Warning: unrecognized variable - @r9[i]\n"), std::string::npos) << session.err;
    EXPECT_EQ(session.err.find("unrecognized variable - @r1[i]"), std::string::npos) << session.err;
    plot_record* tran = plot_named("tran1");
    ASSERT_NE(tran, nullptr);
    vec_record* time = vector_in(tran, "time");
    vec_record* missing = vector_in(tran, "@r9[i]");
    vec_record* current = vector_in(tran, "@r1[i]");
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(current, nullptr);
    // The missing parameter still gets one value per time point, so its vector can be used against
    // the scale like the others.
    EXPECT_EQ(missing->vr_length, time->vr_length);
    for (int i = 0; i < missing->vr_length; i++)
        ASSERT_EQ(missing->vr_real[i], 0.0) << i;
    // The resistor carries the charging current e^(-t/RC) / R.
    ASSERT_EQ(current->vr_length, time->vr_length);
    EXPECT_DOUBLE_EQ(time->vr_real[time->vr_length - 1], 1e-3);
    // At 1 ms, one time constant, the expected current is e^-1 / 1000, about 0.368 mA.
    EXPECT_NEAR(current->vr_real[current->vr_length - 1], std::exp(-1.0) / 1e3, 1e-6);
}

TEST_F(Simulate, AnAnalysisCommandRunsInItsOwnTask)
{
    session.load(rc_deck);
    session.command("tran 10u 1m");
    session.command("tran 20u 2m");  // the first special task is deleted and replaced
    EXPECT_NE(current_circ->ci_special_task, nullptr);
    EXPECT_EQ(current_circ->ci_current_task, current_circ->ci_special_task);
    session.command("run");  // the deck's own .tran
    EXPECT_EQ(current_circ->ci_current_task, current_circ->ci_default_task);
    // Returns the final time of a plot, or -1 if it has no time vector. No expected stop time is
    // negative, so a missing vector fails the comparison.
    auto last = [](const char* id) {
        vec_record* t = vector_in(plot_named(id), "time");
        return t ? t->vr_real[t->vr_length - 1] : -1.0;
    };
    EXPECT_DOUBLE_EQ(last("tran1"), 1e-3);
    EXPECT_DOUBLE_EQ(last("tran2"), 2e-3);
    EXPECT_DOUBLE_EQ(last("tran3"), 5e-3);
    // Without save requests every node and branch is kept.
    EXPECT_EQ(vector_count(plot_named("tran1")), 4);
}

TEST_F(Simulate, FailuresOfARun)
{
    session.command("run");
    EXPECT_EQ(session.err, "Error: there aren't any circuits loaded.\n");

    // Two ideal sources of 1 V and 2 V across the same nodes contradict each other, so the
    // operating point has no solution.
    session.load("two sources\nV1 1 0 1\nV2 1 0 2\n.op\n.end\n");
    session.capture([] { EXPECT_EQ(ft_simulate("run", nullptr), 1); });
    size_t reason = session.err.find("doAnalyses: ");
    size_t aborted = session.err.find("run simulation(s) aborted\n");
    ASSERT_NE(reason, std::string::npos) << session.err;
    ASSERT_NE(aborted, std::string::npos) << session.err;
    // The reason must come before the general abort line.
    EXPECT_LT(reason, aborted);
    EXPECT_EQ(current_circ->ci_running, 0);

    // A bad analysis card runs nothing.
    session.command("tran abc");
    EXPECT_NE(session.err.find("Warning: "), std::string::npos) << session.err;
    EXPECT_NE(session.err.find("tran simulation(s) aborted\n"), std::string::npos) << session.err;

    // A raw file that cannot be opened stops the run before it starts.
    session.capture([] { EXPECT_EQ(ft_batch_run("no-such-directory/out.raw"), 1); });
    EXPECT_NE(session.err.find("no-such-directory/out.raw: No such file or directory"), std::string::npos)
        << session.err;
}

TEST_F(Simulate, ResumeWithNothingStoppedStartsARun)
{
    session.load(divider_deck);
    session.command("resume");
    EXPECT_NE(session.err.find("Note: run starting\n"), std::string::npos) << session.err;
    EXPECT_NE(plot_named("op1"), nullptr);
}

TEST_F(Simulate, AStoppedRunOfAnotherCircuitIsLost)
{
    session.load(rc_deck);
    session.command("stop after 3");
    session.command("run");
    // Loading the second deck changes current_circ, so the first record is kept here to check its
    // flag afterwards.
    circ_record* first = current_circ;
    ASSERT_EQ(first->ci_running, 1);
    session.load(divider_deck);
    session.command("run");
    EXPECT_NE(session.err.find("Warning: losing old state for circuit 'rc step'\n"), std::string::npos)
        << session.err;
    EXPECT_EQ(first->ci_running, 0);
}

TEST_F(Simulate, IfRunRefusesAnUnknownKind)
{
    session.load(divider_deck);
    testing::internal::CaptureStderr();
    // An unknown kind gives 2, distinct from the 1 that ft_simulate returns for a failed analysis.
    EXPECT_EQ(if_run(current_circ->ci_circuit, "bogus", nullptr, current_circ->ci_symbols), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "if_run: Internal Error: bad run type bogus\n");
}

TEST_F(Simulate, ResumeContinuesTheTaskThatStopped)
{
    session.load(rc_deck);
    session.command("stop after 5");
    session.command("tran 10u 1m");
    ASSERT_EQ(current_circ->ci_running, 1);
    EXPECT_NE(session.err.find("tran simulation interrupted\n"), std::string::npos) << session.err;
    session.command("resume");
    vec_record* time = vector_in(plot_named("tran1"), "time");
    EXPECT_DOUBLE_EQ(time->vr_real[time->vr_length - 1], 1e-3);  // the command's stop time, not the deck's
    EXPECT_EQ(plot_named("tran2"), nullptr);
}

TEST_F(Simulate, AStrangeFileTypeIsReadAsAscii)
{
    session.load(divider_deck);
    session.command("set filetype = hex");
    session.command("run");
    EXPECT_NE(session.err.find("Warning: strange file type \"hex\" (using \"ascii\")\n"), std::string::npos)
        << session.err;
    EXPECT_NE(plot_named("op1"), nullptr);
}

TEST_F(Simulate, WhereNamesTheFailedAnalysis)
{
    session.load("two sources\nV1 1 0 1\nV2 1 0 2\n.op\n.end\n");
    session.command("run");
    // where reports on the failure that the preceding run left behind, so it has to come after
    // that run. Its answer goes to session.out and leaves session.err empty.
    session.command("where");
    EXPECT_EQ(session.out.substr(0, 4), "OP: ") << session.out;
    EXPECT_EQ(session.err, "");
}

} // namespace
