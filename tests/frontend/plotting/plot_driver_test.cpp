// The plot driver: keywords and the settings they leave, "vs" groups, the
// preparation of the vectors and the ranges, step by step as plotit takes
// them.
#include "frontend/plotting/plot_driver.h"
#include "frontend/plotting/plot_internal.h"
#include "frontend/plotting/plotting.h"

#include "frontend/cmdlang/lexer.h"
#include "frontend/expr/expr.h"

#include "support/vector_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Runs the steps of plotit one after another on a typed line and keeps what they leave: the
// request with its vectors and limits, the messages, and the shared plot_settings. Tests set
// variables where they need them, call run and compare these. The vectors are chosen so that the
// expected numbers can be worked out by hand: a rises as b falls, both over 0 to 9, x and y stay
// above 0, and several others are constant. Settings outlive a run while the request is made anew,
// which the tests with several runs depend on.
class PlotDriver : public ::testing::Test {
protected:
    VectorSession session;
    plot_record* plot = nullptr;
    vec_record* time = nullptr;

    PlotDriver()
    {
        plot = add_plot("tran1");
        time = add_vector(plot, "time", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, SV_TIME);
        add_vector(plot, "a", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
        add_vector(plot, "b", { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 });
        add_vector(plot, "c", { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 });
        add_vector(plot, "x", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
        add_vector(plot, "y", { 2, 4, 6, 8, 10, 12, 14, 16, 18, 20 });
        add_vector(plot, "five", { 5, 5, 5, 5, 5, 5, 5, 5, 5, 5 });
        add_vector(plot, "minus", { -2, -2, -2, -2, -2, -2, -2, -2, -2, -2 });
        add_vector(plot, "zeros", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
        add_vector(plot, "half", { 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5 });
    }
    ~PlotDriver() override
    {
        // These are the trees of the last run, as run frees only those of the run before it. The
        // session is destroyed after this body, so plotting_reset still finds it alive.
        expr_node_free(request.trees);
        plotting_reset();
    }

    // The steps of plotit up to the ranges, on the words of the line; false
    // where plotit would give up. The messages are kept in err.
    bool run(const char* line)
    {
        // Freed before the next line overwrites the only pointer the fixture has to them.
        expr_node_free(request.trees);
        request = PlotRequest {};
        testing::internal::CaptureStderr();
        // The capture sees stderr only, so the command error stream is pointed at it for the run
        // and put back afterwards.
        FILE* saved = cp_cur_err;
        cp_cur_err = stderr;
        WordListNode* words = cp_lex_line(line);
        // The head node stands before the first word, so a keyword can be unlinked even when it
        // opens the line; head->next is null once no word is left.
        WordListNode* head = plot_with_head(words);
        PlotKeywordResult keywords = plot_read_keywords(head);
        // The chain stops at the first step that fails, so each step may rely on the ones before
        // it and err holds no message of a later one. The keyword result is no condition here; it
        // is handed on to plot_prepare_vectors.
        bool ok = head->next && plot_collect_vectors(head->next, &request) &&
                  plot_prepare_vectors(&request, keywords) && plot_ranges(&request);
        wordlist_free(head);
        cp_cur_err = saved;
        err = testing::internal::GetCapturedStderr();
        return ok;
    }
    // Reads through vr_scale, so it is for use after a run that returned true.
    std::vector<std::string> scales() const
    {
        std::vector<std::string> names;
        for (const vec_record* v : request.vectors)
            names.emplace_back(v->vr_scale->vr_name);
        return names;
    }

    PlotRequest request;
    std::string err;
};

struct GridCase {
    const char* line;
    int gridtype;
    const char* err;
};

class GridKeywords : public PlotDriver, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridKeywords, FixedOrderFirstWins)
{
    const GridCase& c = GetParam();
    run(c.line);
    EXPECT_EQ(plot_settings.gridtype, c.gridtype) << c.line;
    EXPECT_EQ(err, c.err) << c.line;
}

// In the second case 3 is xlog, which wins although it is written after ylog. A line without a
// grid keyword gets 1, the same as linear.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridKeywords,
    ::testing::Values(
        // loglog is tested before xlog, whatever the order of the words.
        GridCase { "y vs x xlog loglog", 2, "Warning: too many grid types given\n" },
        GridCase { "y vs x ylog xlog", 3, "Warning: too many grid types given\n" },
        GridCase { "a nogrid", 0, "" }, GridCase { "a linear", 1, "" }, GridCase { "a", 1, "" },
        GridCase { "a polar", 5, "" }, GridCase { "a smithgrid", 7, "" }));

TEST_F(PlotDriver, GridAndPlotStyleVariables)
{
    // The variable knows "lingrid", not "linear".
    cp_vset("linear", "gridstyle", CP_TEXT);
    run("a");
    EXPECT_EQ(err, "Warning: strange grid type linear\n");
    EXPECT_EQ(plot_settings.gridtype, 1);
    cp_vset("ylog", "gridstyle", CP_TEXT);
    cp_vset("combplot", "plotstyle", CP_TEXT);
    // x starts at 1, so the logarithmic y axis from gridstyle accepts it; a starts at 0 and would
    // add an error to the text compared below.
    run("x");
    EXPECT_EQ(plot_settings.gridtype, 4);
    EXPECT_EQ(plot_settings.plottype, 1);
    // Tested in the order linplot, combplot, pointplot.
    run("x pointplot combplot");
    EXPECT_EQ(plot_settings.plottype, 1);
    EXPECT_EQ(err, "Warning: too many plot types given\n");
}

TEST_F(PlotDriver, TheFirstLimitFormWinsAndSamepKeeps)
{
    // xl wins; xlimit stays in the words and is no vector.
    EXPECT_FALSE(run("a xl 0 1 xlimit 2 3"));
    EXPECT_NE(err.find("no such vector xlimit\n"), std::string::npos) << err;
    ASSERT_TRUE(run("a xlimit 0 1"));
    EXPECT_EQ(request.xlims[0], 0);
    EXPECT_EQ(request.xlims[1], 1);
    // samep keeps the range and still removes the new keyword.
    ASSERT_TRUE(run("a samep xlimit 2 3"));
    // run starts from a fresh request, so 0 and 1 come from what the driver kept of the plot
    // before.
    EXPECT_EQ(request.xlims[0], 0);
    EXPECT_EQ(request.xlims[1], 1);
    // Without samep the range goes when no keyword gives one.
    ASSERT_TRUE(run("a"));
    EXPECT_EQ(request.xlims[1], 9);
}

struct SyntaxCase {
    const char* line;
    const char* message;
};

class KeywordSyntax : public PlotDriver, public ::testing::WithParamInterface<SyntaxCase> {};

// run goes on to the vectors after a syntax error, so more messages may follow the first; only as
// much as the expected message is compared. A shorter err gives a shorter substr and fails the
// comparison without going out of range.
TEST_P(KeywordSyntax, MessagesAndTheWordsStay)
{
    run(GetParam().line);
    EXPECT_EQ(err.substr(0, std::strlen(GetParam().message)), GetParam().message) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordSyntax,
    ::testing::Values(SyntaxCase { "a xl 0", "Syntax error: not enough parameters for \"xl\".\n" },
                      SyntaxCase { "a yl 0 b", "Syntax error: bad parameters for \"yl\".\n" },
                      SyntaxCase { "a title", "Syntax error: looking for plot keyword at \"title\".\n" }));

TEST_F(PlotDriver, NoVectorsLeftAfterTheKeywords)
{
    WordListNode* words = cp_lex_line("xl 0 1 title t");
    testing::internal::CaptureStderr();
    FILE* saved = cp_cur_err;
    cp_cur_err = stderr;
    // plotit itself is called, since run would report an empty list only by returning false.
    EXPECT_EQ(plotit(words, nullptr, nullptr), 0);
    cp_cur_err = saved;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: no vectors given\n");
    wordlist_free(words);
}

struct VsCase {
    const char* line;
    bool ok;
    std::vector<std::string> scales;
    const char* err;
};

class VsGroups : public PlotDriver, public ::testing::WithParamInterface<VsCase> {};

TEST_P(VsGroups, Table)
{
    const VsCase& c = GetParam();
    EXPECT_EQ(run(c.line), c.ok) << c.line;
    EXPECT_EQ(err, c.err) << c.line;
    if (c.ok) {
        EXPECT_EQ(scales(), c.scales) << c.line;
    }
}

// A vs gives its scale to all vectors of the group before it: a and b get x, c gets y. With no vs
// the time vector serves. In the last case the second vs has no vector before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, VsGroups,
    ::testing::Values(VsCase { "a b vs x c vs y", true, { "x", "x", "y" }, "" },
                      VsCase { "a b", true, { "time", "time" }, "" },
                      VsCase { "vs x", false, {}, "Error: misplaced vs arg\n" },
                      VsCase { "a vs", false, {}, "Error: missing vs arg\n" },
                      VsCase { "a vs x vs y", false, {}, "Error: misplaced vs arg\n" }));

struct RangeCase {
    const char* line;
    double y0, y1;
};

class YRange : public PlotDriver, public ::testing::WithParamInterface<RangeCase> {};

// A range of one value opens by 10 % on each side; (0, 0) becomes (-1, 1).
TEST_P(YRange, EqualLimitsAreOpened)
{
    ASSERT_TRUE(run(GetParam().line)) << err;
    EXPECT_DOUBLE_EQ(request.ylims[0], GetParam().y0);
    EXPECT_DOUBLE_EQ(request.ylims[1], GetParam().y1);
}

// For minus the tenth is taken of the magnitude: 0.2 around -2 gives -2.2 and -1.8, still in
// rising order. Two vectors share the range that covers both, and limits typed as 3 -1 are put in
// order.
INSTANTIATE_TEST_SUITE_P(Cases, YRange,
                         ::testing::Values(RangeCase { "five", 4.5, 5.5 }, RangeCase { "minus", -2.2, -1.8 },
                                           RangeCase { "zeros", -1, 1 }, RangeCase { "a b", 0, 9 },
                                           RangeCase { "a yl 3 -1", -1, 3 }));

TEST_F(PlotDriver, LogarithmicAxesNeedPositiveLimits)
{
    EXPECT_FALSE(run("a xlog"));  // the time scale starts at 0
    EXPECT_EQ(err, "Error: X values must be > 0 for log scale\n");
    EXPECT_FALSE(run("a ylog"));
    EXPECT_EQ(err, "Error: Y values must be > 0 for log scale\n");
    EXPECT_TRUE(run("y vs x loglog"));
}

struct WindowCase {
    const char* line;
    std::vector<double> values;
};

class IndexWindow : public PlotDriver, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(IndexWindow, KeepsPointsOfVectorAndScale)
{
    ASSERT_TRUE(run(GetParam().line)) << err;
    const vec_record* v = request.vectors.front();
    // One list serves both checks because a and time hold the same ten values.
    EXPECT_EQ(values_of(v), GetParam().values) << GetParam().line;
    EXPECT_EQ(values_of(v->vr_scale), GetParam().values) << GetParam().line;
    // The stored vectors keep their ten points.
    EXPECT_EQ(vec_find_in_plot(plot, "a")->vr_length, 10);
}

// The upper index is excluded: xind 1 9 keeps points 1 to 8, and xcompress 2 then takes every
// second one, 1, 3, 5, 7. An upper index of 10, the length, is still valid, while 11 voids the
// whole window instead of being cut to the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexWindow,
    ::testing::Values(WindowCase { "a xind 0 10", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },  // lo must be above 0
                      WindowCase { "a xindices 2 10", { 2, 3, 4, 5, 6, 7, 8, 9 } },
                      WindowCase { "a xind 2 11", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },  // past the end
                      WindowCase { "a xcomp 3", { 0, 3, 6, 9 } },
                      WindowCase { "a xind 1 9 xcompress 2", { 1, 3, 5, 7 } }));

TEST_F(PlotDriver, SmithTransformWorksOnCopies)
{
    // Real impedances on a Smith grid: (z - 1) / (z + 1); 1 -> 0, 0.5 ->
    // -1/3, 0 -> -1.
    ASSERT_TRUE(run("c half zeros smith"));
    EXPECT_NE(err.find("Warning: plotting real data \"c\" on a smith grid\n"), std::string::npos);
    EXPECT_DOUBLE_EQ(request.vectors[0]->vr_real[0], 0);
    EXPECT_DOUBLE_EQ(request.vectors[1]->vr_real[0], -1.0 / 3);
    EXPECT_DOUBLE_EQ(request.vectors[2]->vr_real[0], -1);
    EXPECT_DOUBLE_EQ(vec_find_in_plot(plot, "half")->vr_real[0], 0.5);
    EXPECT_TRUE(request.oneValue);
    // The range is the unit circle's and not the data's: y reaches 1 although the plotted values
    // are real.
    EXPECT_EQ(request.xlims[0], -1);
    EXPECT_EQ(request.ylims[1], 1);
    // Data that are reflection coefficients already stay as they are.
    ASSERT_TRUE(run("half smithgrid"));
    EXPECT_EQ(err, "");
    EXPECT_DOUBLE_EQ(request.vectors[0]->vr_real[0], 0.5);
}

TEST_F(PlotDriver, ComplexImpedanceOnASmithGrid)
{
    // z = 1 - j: (z - 1)/(z + 1) = -j / (2 - j) = (1 - 2j) / 5.
    vec_record* z = vec_alloc("z", SV_IMPEDANCE, true);
    vec_append_complex(z, 1, -1);
    z->vr_flags |= VF_PERMANENT;
    vec_new(z);
    ASSERT_TRUE(run("z smith")) << err;
    EXPECT_EQ(err, "");
    EXPECT_DOUBLE_EQ(request.vectors[0]->vr_complex[0].real, 0.2);
    EXPECT_DOUBLE_EQ(request.vectors[0]->vr_complex[0].imag, -0.4);
    EXPECT_DOUBLE_EQ(z->vr_complex[0].imag, -1);
}

TEST_F(PlotDriver, PolesAndZerosDoNotMixWithOtherVectors)
{
    plot_record* pz = add_plot("pz1");
    add_vector(pz, "pole(1)", { -1 }, SV_POLE);
    add_vector(pz, "v", { 1 });
    EXPECT_FALSE(run("pole(1) v"));
    EXPECT_EQ(err, "Error: plot must be either all pole-zero or contain no poles or zeros\n");
}

TEST_F(PlotDriver, CommandTextKeepsLabelsAndDropsLimits)
{
    WordListNode* words = cp_lex_line("a xl 0 1 title hi b ylabel volts");
    // The limits go together with their numbers. The labels move behind the vectors and are
    // quoted, ylabel ahead of title although it was typed after it.
    EXPECT_EQ(plot_command_text(words), "plot a b ylabel 'volts' title 'hi'");
    wordlist_free(words);
}

} // namespace
