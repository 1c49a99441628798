// Graphs: the database, styles and colours of curves, point characters,
// tick marks, pole and zero vectors.
#include "frontend/plotting/curves.h"
#include "frontend/plotting/graph_state.h"
#include "plot_fixture.h"

#include "frontend/breaks/breakpoints.h"

namespace {

// Checks the graph database and the styles, colours and marks that curves receive, by calling the
// graph and curve functions directly and reading back what they changed. The drawing tests build a
// plot with its vectors, open a graph over fixed limits and only then add curves, because these go
// into the graph that gr_current points to. Results are read from three places: the vectors passed
// in, which receive their style and colour, the graph's own list of curves, and the calls kept by
// the recording device.
class Graph : public PlotFixture {};

TEST_F(Graph, DestroyingAGraphThatIsNotThere)
{
    int result = -1;
    testing::internal::CaptureStderr();
    result = graph_destroy(42);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: (internal)  tried to destroy non-existent graph\n");
    EXPECT_EQ(result, 0);
    // From here the success path: graph_destroy returns 1 when the graph is gone, against 0 for
    // the unknown 42 above.
    graph_record* g = graph_new();
    const int id = g->graph_id;
    EXPECT_EQ(graph_find(id), g);
    EXPECT_EQ(graph_destroy(id), 1);
    EXPECT_EQ(graph_find(id), nullptr);
    // Identifiers are never used again.
    EXPECT_EQ(graph_new()->graph_id, id + 1);
}

TEST_F(Graph, ALiveIncrementalPlotDefersItsDestruction)
{
    graph_record* g = graph_new();
    const int id = g->graph_id;
    auto* entry = static_cast<db_record*>(mem_alloc(sizeof(db_record)));
    entry->dr_kind = DB_IPLOT;
    entry->dr_graph = id;
    // The entry becomes the whole list, so a null db_list at the end proves that this very entry
    // was taken out.
    db_list = entry;
    EXPECT_EQ(graph_destroy(id), 0);
    // The return value 0 also stands for an unknown graph; the changed kind and the graph still
    // being found tell a deferred destruction apart.
    EXPECT_EQ(entry->dr_kind, DB_DEADIPLOT);
    EXPECT_EQ(graph_find(id), g);
    // At the end of the run the graph goes, and the entry with it.
    gr_end_run_iplots();
    EXPECT_EQ(graph_find(id), nullptr);
    EXPECT_EQ(db_list, nullptr);
}

TEST_F(Graph, CurvesTakeStylesAndColoursFromTwoUp)
{
    plot_record* plot = add_plot("tran1");
    vec_record* time = add_vector(plot, "time", { 0, 1 }, SV_TIME);
    vec_record* a = add_vector(plot, "a", { 0, 1 });
    vec_record* b = add_vector(plot, "b", { 1, 0 });
    open_graph(0, 1, 0, 1);
    plotcurve(a, time, false);
    plotcurve(b, time, false);
    // Styles and colours 0 and 1 are background and grid.
    EXPECT_EQ(a->vr_linestyle, 2);
    EXPECT_EQ(a->vr_colorindex, 2);
    EXPECT_EQ(b->vr_linestyle, 3);
    EXPECT_EQ(b->vr_colorindex, 3);
    // The graph keeps copies, newest first.
    ASSERT_NE(gr_current->curves, nullptr);
    EXPECT_STREQ(gr_current->curves->vector->vr_name, "b");
    EXPECT_NE(gr_current->curves->vector, b);
    // Two legend entries share the top line: the first at half the width,
    // the second at the left offset.
    std::vector<RecordedCall> names;
    // Matching the exact names leaves just the legend entries of the two curves.
    for (const RecordedCall& c : device.of("text")) {
        if (c.text == "a" || c.text == "b")
            names.push_back(c);
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].b, names[1].b);
    EXPECT_GT(names[0].a, names[1].a);
}

TEST_F(Graph, PointCharactersWrapAround)
{
    // Two characters for three curves: the third starts again at the first character. With
    // PLOT_POINT the line style holds the character itself, not a style number.
    cp_vset("ab", "pointchars", CP_TEXT);
    plot_record* plot = add_plot("tran1");
    vec_record* time = add_vector(plot, "time", { 0, 1 }, SV_TIME);
    std::vector<vec_record*> curves { add_vector(plot, "a", { 0, 1 }), add_vector(plot, "b", { 1, 0 }),
                                      add_vector(plot, "c", { 0.5, 0.5 }) };
    open_graph(0, 1, 0, 1, PLOT_POINT);
    for (vec_record* v : curves)
        plotcurve(v, time, false);
    EXPECT_EQ(curves[0]->vr_linestyle, 'a');
    EXPECT_EQ(curves[1]->vr_linestyle, 'b');
    EXPECT_EQ(curves[2]->vr_linestyle, 'a');
}

TEST_F(Graph, BareTicmarksMarkEveryTenthPoint)
{
    int32_t on = 1;
    cp_vset(&on, "ticmarks", CP_BOOL);
    plot_record* plot = add_plot("tran1");
    vec_record* time = add_vector(plot, "time", {}, SV_TIME);
    vec_record* v = add_vector(plot, "v", {});
    for (int i = 0; i < 35; i++) {
        vec_append_real(time, i);
        // The values run from 0 to 6 and the times from 0 to 34, so all points fall within the
        // limits given to open_graph.
        vec_append_real(v, i % 7);
    }
    graph_record* g = open_graph(0, 34, 0, 7);
    EXPECT_EQ(g->ticmarks, 10);
    plotcurve(v, time, false);
    int marks = 0;
    for (const std::string& t : device.texts())
        marks += t == "x" ? 1 : 0;
    // Point 0 is a multiple of ten too, but gets no mark; counting it would give 4.
    EXPECT_EQ(marks, 3);  // points 10, 20 and 30
}

TEST_F(Graph, PolesAndZerosGetMarksAndNoLegend)
{
    plot_record* plot = add_plot("pz1");
    vec_record* pole = add_vector(plot, "pole(1)", { 0 }, SV_POLE);
    vec_record* zero = add_vector(plot, "zero(1)", { 0 }, SV_ZERO);
    open_graph(-1, 1, -1, 1);
    gr_add_curve(pole, true);
    gr_add_curve(zero, true);
    EXPECT_EQ(pole->vr_linestyle, 'x');
    EXPECT_EQ(zero->vr_linestyle, 'o');
    // Unlike the curves above, a pole or zero leaves no copy in the graph's list.
    EXPECT_EQ(gr_current->curves, nullptr);
    EXPECT_TRUE(device.texts().empty());
}

TEST_F(Graph, SmithCurvesStartAtColourFour)
{
    plot_record* plot = add_plot("ac1");
    vec_record* z = add_vector(plot, "z", { 0, 0.5 });
    open_graph(-1, 1, -1, 1, 0, GRID_SMITH);
    gr_add_curve(z, false);
    // The first curve on a Smith grid skips colours 2 and 3, whereas the first curve in the test
    // with plain limits takes 2.
    EXPECT_EQ(z->vr_colorindex, 4);
}

} // namespace
