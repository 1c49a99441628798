// What graphs do while a run goes: the execution trace after every point,
// incremental plots made at the 20th point that grow with the run, and the
// clean-up at its end.
#include "frontend/plotting/graph.h"
#include "frontend/plotting/plotting.h"
#include "recording_device.h"

#include "frontend/vectors/plot_hooks.h"

#include "support/deck_session.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class GraphRun : public ::testing::Test {
protected:
    DeckSession session;
    GraphRun() { plotting_install(); }
    ~GraphRun() override
    {
        plotting_reset();
        plot_hooks_reset();
    }
};

TEST_F(GraphRun, TraceLinesUpTheDecimalPoints)
{
    plot_record* plot = add_plot("tran1");
    mem_release(plot->pl_label);
    plot->pl_label = txt_clone("Transient Analysis");
    vec_record* time = add_vector(plot, "time", { 0, 0.005 }, SV_TIME);
    plot->pl_scalevec = time;
    add_vector(plot, "a", { 0, 0.99329 });
    add_vector(plot, "b", { 0, 1e-5 });
    add_vector(plot, "c", { 0, 12345 });
    add_vector(plot, "d", { 0, 3 });
    session.command("trace a b c d e");
    session.capture([&] { gr_trace_point(plot); });
    // "    % .5g" shown from four characters before the decimal point; a
    // number without one from four before its end, or from its fifth
    // character when it has 9 or more. One entry per word, in their order;
    // the missing one warned about; the header once per point.
    EXPECT_EQ(session.out, "\tExecution trace (remove with the \"delete\" command)\n"
                           "        time:   0.005\n"
                           "           a:   0.99329\n"
                           "           b: 1e-05\n"
                           "           c: 12345\n"
                           "           d:   3\n");
    EXPECT_EQ(session.err, "Warning: node e non-existent in Transient Analysis.\n");
}

// 1 V into 1k: v(1) is the source's value.
const char* const sweepDeck = "sweep\nV1 1 0 0\nR1 1 0 1k\n.dc V1 0 1 0.1\n.end\n";

TEST_F(GraphRun, FewerThanTwentyPointsMakeNoGraph)
{
    RecordingDevice device;
    session.load(sweepDeck);
    session.command("iplot v(1)");
    session.command("run");
    // Eleven points of the sweep.
    EXPECT_NE(session.err.find("Warning: iplot 1 was not executed.\n"), std::string::npos) << session.err;
    EXPECT_TRUE(device.of("open").empty());
}

// A steady 1 V over 1 s in 10 ms steps. At the 20th point the window is
// the time so far, and 1 V alone, a range of no width, is opened to
// 0.9 .. 1.1 so that it could grow. From then on the window doubles each
// time the time passes its right end, up to the stop time and never
// beyond: the y range never moves, so each doubling is one redraw.
const char* const steadyDeck = "steady\nV1 1 0 1\nR1 1 0 1k\n.tran 10m 1\n.end\n";

TEST_F(GraphRun, AnIncrementalPlotGrowsToTheStopTime)
{
    RecordingDevice device;
    session.load(steadyDeck);
    session.command("iplot v(1)");
    session.command("run");
    ASSERT_EQ(device.of("open").size(), 1u) << session.err;
    const db_record* entry = db_list;
    ASSERT_NE(entry, nullptr);
    // The run is over: the entry starts a new graph next time.
    EXPECT_EQ(entry->dr_graph, 0);
    graph_record* g = graph_find(1);
    ASSERT_NE(g, nullptr);
    EXPECT_DOUBLE_EQ(g->data_xmin, 0);
    EXPECT_DOUBLE_EQ(g->data_xmax, 1);
    EXPECT_DOUBLE_EQ(g->data_ymin, 0.9);
    EXPECT_DOUBLE_EQ(g->data_ymax, 1.1);
    const vec_record* time = plot_cur->pl_scalevec;
    ASSERT_GT(time->vr_length, 20);
    int doublings = 0;
    for (double right = time->vr_real[19]; right < 1; right *= 2)
        doublings++;
    EXPECT_GT(doublings, 1);
    std::vector<std::string> texts = device.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Resizing screen"), doublings);
    // The graph keeps its own copy of the curve, so that it outlives the
    // run's plot.
    ASSERT_NE(g->curves, nullptr);
    EXPECT_TRUE(g->curves->owned);
    EXPECT_TRUE(g->curves->vector->vr_flags & VF_PERMANENT);
    EXPECT_EQ(g->curves->vector->vr_length, time->vr_length);
}

TEST_F(GraphRun, WithoutAScreenTheGraphFailsOnce)
{
    // The error row: opening fails, reported once; the run goes on.
    testing::internal::CaptureStderr();
    disp_init();
    testing::internal::GetCapturedStderr();
    session.load(steadyDeck);
    session.command("iplot v(1)");
    session.command("run");
    const std::string once = "Can't open viewport for graphics.\n";
    size_t first = session.err.find(once);
    ASSERT_NE(first, std::string::npos) << session.err;
    EXPECT_EQ(session.err.find(once, first + 1), std::string::npos);
    EXPECT_EQ(session.err.find("was not executed"), std::string::npos);
}

} // namespace
