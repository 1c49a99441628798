// What graphs do while a run goes: execution traces printed after every
// point, incremental plots that make a graph at the 20th point and grow
// its window as the run goes on, and the clean-up when the run's plot ends.
#include "frontend/plotting/graph.h"

#include "frontend/plotting/curves.h"
#include "frontend/plotting/display.h"
#include "frontend/plotting/plot_driver.h"

#include "frontend/breaks/breakpoints.h"
#include "frontend/cmdlang/words.h"
#include "frontend/simif/if_params.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_minmax.h"
#include "frontend/vectors/vectors.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <strings.h>

namespace {

// The flag bits that mark, for one hook call, the vectors an incremental
// plot draws and those a trace prints.
constexpr uint16_t GR_IPLOT_MARK = 0x8;
constexpr uint16_t GR_TRACE_MARK = 0x10;

// gr_trace_point clears this at each point and the first header sets it. Once the scale has more
// than one value, later vectors and entries of the same point print no second header.
bool traceHeaderShown = false;
bool traceHeaderPending = false;

void gr_mark(plot_record* plot, const db_record* entry, bool all, uint16_t bit)
{
    // An entry for all vectors marks the scale as well, so the trace has to keep it from being
    // printed twice.
    if (all) {
        for (vec_record* v = plot->pl_dvecs; v; v = v->vr_next)
            v->vr_flags = static_cast<uint16_t>(v->vr_flags | bit);
        return;
    }
    for (const db_record* d = entry; d; d = d->dr_chain) {
        if (!d->dr_node)
            continue;
        if (vec_record* v = vec_find_in_plot(plot, d->dr_node))
            v->vr_flags = static_cast<uint16_t>(v->vr_flags | bit);
        else if (std::strcmp(d->dr_node, "0") != 0)
            std::fprintf(cp_cur_err, "Warning: node %s non-existent in %s.\n", d->dr_node,
                         plot->pl_label ? plot->pl_label : "");
    }
}

void gr_unmark(plot_record* plot, uint16_t bit)
{
    for (vec_record* v = plot->pl_dvecs; v; v = v->vr_next)
        v->vr_flags = static_cast<uint16_t>(v->vr_flags & ~bit);
}

// A value lined up on its decimal point.
std::string gr_trace_number(double value)
{
    char text[64];
    // The four leading spaces guarantee that there is always room to step back four places from
    // the decimal point. For 12.5 the result is "  12.5" and for 1.5 it is "   1.5", both with the
    // point at offset 4.
    std::snprintf(text, sizeof text, "    % .5g", value);
    const char* dot = std::strchr(text, '.');
    const size_t length = std::strlen(text);
    if (dot)
        return std::string(dot - text >= 4 ? dot - 4 : text);
    // Without a point, short numbers keep their last four characters, so 5 becomes "   5" and its
    // digit stands just before the point's column. Longer ones such as 1e+06 are kept whole,
    // without the padding.
    return std::string(length < 9 ? text + length - 4 : text + 4);
}

void gr_trace_line(const vec_record* v)
{
    // Only the newest value is printed. An empty vector gives its name with nothing after the
    // colon.
    const int last = v->vr_length - 1;
    std::string value;
    if (last >= 0) {
        if (v->vr_flags & VF_COMPLEX)
            value = gr_trace_number(v->vr_complex[last].real) + ", " + gr_trace_number(v->vr_complex[last].imag);
        else
            value = gr_trace_number(v->vr_real[last]);
    }
    std::fprintf(cp_cur_out, "%12s:%s\n", v->vr_name, value.c_str());
}

void gr_trace_entry(plot_record* plot, const db_record* entry)
{
    gr_mark(plot, entry, entry->dr_kind == DB_TRACEALL, GR_TRACE_MARK);
    const vec_record* scale = plot->pl_scalevec;
    for (const vec_record* v = plot->pl_dvecs; v; v = v->vr_next) {
        if (!(v->vr_flags & GR_TRACE_MARK))
            continue;
        // The test sits inside the loop, after the mark check, so an entry that matches no vector
        // prints no header either.
        if ((scale && scale->vr_length <= 1) || !traceHeaderShown || traceHeaderPending) {
            std::fputs("\tExecution trace (remove with the \"delete\" command)", cp_cur_out);
            std::fputs("\n", cp_cur_out);
            if (scale)
                gr_trace_line(scale);
            traceHeaderShown = true;
            traceHeaderPending = false;
        }
        // The scale's value was already printed under the header.
        if (v != scale)
            gr_trace_line(v);
    }
    // The marks sit on vectors that all entries share, so they must be gone before the next entry
    // sets its own.
    gr_unmark(plot, GR_TRACE_MARK);
}

void gr_iplot_entry(plot_record* plot, db_record* entry)
{
    // The entry's own graph becomes current for the call. If it no longer exists, the current
    // graph is null and iplot draws nothing once past the 20th point.
    if (entry->dr_graph)
        graph_push_context(graph_find(entry->dr_graph));
    gr_mark(plot, entry, entry->dr_kind == DB_IPLOTALL, GR_IPLOT_MARK);
    const int made = iplot(plot, entry->dr_graph);
    if (made && gr_current)
        entry->dr_graph = gr_current->graph_id;
    gr_unmark(plot, GR_IPLOT_MARK);
    // This undoes the push above when iplot only extended a graph. For a graph just made by an
    // entry that had none, nothing was pushed and the new graph stays current.
    if (!made && entry->dr_graph)
        graph_pop_context();
}

// Step 3 of iplot: the graph, at the 20th point or the first point after.
void iplot_new_graph(plot_record* plot, const vec_record* scale)
{
    double xlims[2];
    const double* range = vec_minmax(scale, true);
    xlims[0] = range[0];
    xlims[1] = range[1];
    // Infinities the wrong way round let the first vector's range replace both limits.
    double ylims[2] = { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    const vec_record* firstMarked = nullptr;
    bool oneType = true;
    const int firstType = plot->pl_dvecs ? plot->pl_dvecs->vr_type : 0;
    for (const vec_record* v = plot->pl_dvecs; v; v = v->vr_next) {
        if (!(v->vr_flags & GR_IPLOT_MARK))
            continue;
        range = vec_minmax(v, true);
        ylims[0] = std::fmin(ylims[0], range[0]);
        ylims[1] = std::fmax(ylims[1], range[1]);
        if (!firstMarked)
            firstMarked = v;
        oneType = oneType && v->vr_type == firstType;
    }
    if (ft_debug_graf)
        std::fprintf(cp_cur_err, "iplot: after 5, xlims = %G, %G, ylims = %G, %G\n", xlims[0], xlims[1], ylims[0],
                     ylims[1]);
    // A range of no width could never grow: it is opened as the plot
    // command opens one.
    plot_adjust_range(xlims);
    plot_adjust_range(ylims);
    // firstMarked cannot be null here, because iplot returns early when no vector is marked.
    const std::string command = std::string("plot ") + firstMarked->vr_name;
    if (!gr_init(nullptr, xlims, ylims, scale->vr_name, plot->pl_caption, 1, 0, scale->vr_name,
                 firstMarked->vr_name, scale->vr_type, oneType ? firstType : 0, plot_cur ? plot_cur->pl_id : nullptr,
                 command.c_str(), 0, 0))
        return;
    for (vec_record* v = plot->pl_dvecs; v; v = v->vr_next) {
        if (!(v->vr_flags & GR_IPLOT_MARK))
            continue;
        // The curves are not copied, since the vectors are still growing and later points are read
        // from them. They are replaced by copies when the run ends.
        gr_add_curve(v, false);
        plotcurve(v, const_cast<vec_record*>(scale), true);
    }
}

// Steps 5 and 6: the window doubles to the left or right (within the
// transient's span) and grows by a fifth up or down until the last point
// fits. True when a limit moved.
bool iplot_grow(graph_record* g, plot_record* plot, const vec_record* scale, int length)
{
    double x = vec_real_at(scale, length - 1);
    if (ft_debug_graf)
        std::fprintf(cp_cur_err, "x = %G\n", x);
    // Unless the plot is a transient one with a known span, the window may grow without bound in
    // x.
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    double start = 0, stop = 0, step = 0;
    if (if_transient_span(&start, &stop, &step) && plot->pl_id && strncasecmp(plot->pl_id, "tran", 4) == 0) {
        low = start;
        high = stop;
    }
    const double before[4] = { g->data_xmin, g->data_xmax, g->data_ymin, g->data_ymax };
    double xr[2] = { g->data_xmin, g->data_xmax };
    // Each step adds a multiple of the width, so with a width of zero the loops below would never
    // end.
    if (xr[0] == xr[1])
        plot_adjust_range(xr);
    g->data_xmin = xr[0];
    g->data_xmax = xr[1];
    while (x < g->data_xmin) {
        g->data_xmin -= g->data_xmax - g->data_xmin;
        if (g->data_xmin <= low) {
            g->data_xmin = low;
            break;
        }
        if (ft_debug_graf)
            std::fprintf(cp_cur_err, "resize: xlo %G -> %G\n", before[0], g->data_xmin);
    }
    if (g->data_xmin > g->data_xmax)
        g->data_xmax = g->data_xmin;
    // For a window from 0 to 1 and x = 5, the upper limit goes to 2, 4 and 8. With a stop time of
    // 6 the last step is cut back to 6.
    while (x > g->data_xmax) {
        g->data_xmax += g->data_xmax - g->data_xmin;
        if (g->data_xmax >= high) {
            g->data_xmax = high;
            break;
        }
        if (ft_debug_graf)
            std::fprintf(cp_cur_err, "resize: xhi %G -> %G\n", before[1], g->data_xmax);
    }
    for (const vec_record* v = plot->pl_dvecs; v; v = v->vr_next) {
        if (!(v->vr_flags & GR_IPLOT_MARK) || v->vr_length < 1)
            continue;
        // Looking at the last value is enough, because the earlier ones were checked when they
        // were the last.
        const double y = vec_real_at(v, v->vr_length - 1);
        if (ft_debug_graf)
            std::fprintf(cp_cur_err, "y = %G\n", y);
        double yr[2] = { g->data_ymin, g->data_ymax };
        if (yr[0] == yr[1])
            plot_adjust_range(yr);
        g->data_ymin = yr[0];
        g->data_ymax = yr[1];
        // For a range from 0 to 1 and y = -0.3, the lower limit goes to -0.2 and then to -0.44, as
        // each step is a fifth of the range already widened.
        while (y < g->data_ymin && std::isfinite(g->data_ymin)) {
            g->data_ymin -= 0.2 * (g->data_ymax - g->data_ymin);
            if (ft_debug_graf)
                std::fprintf(cp_cur_err, "resize: ylo %G -> %G\n", before[2], g->data_ymin);
        }
        if (g->data_ymax < g->data_ymin)
            g->data_ymax = g->data_ymin;
        while (y > g->data_ymax && std::isfinite(g->data_ymax)) {
            g->data_ymax += 0.2 * (g->data_ymax - g->data_ymin);
            if (ft_debug_graf)
                std::fprintf(cp_cur_err, "resize: yhi %G -> %G\n", before[3], g->data_ymax);
        }
    }
    // Any change counts, including the widening of a range of no width, and makes iplot redraw the
    // whole graph.
    return before[0] != g->data_xmin || before[1] != g->data_xmax || before[2] != g->data_ymin ||
           before[3] != g->data_ymax;
}

} // namespace

int iplot(plot_record* plot, int id)
{
    const vec_record* scale = plot ? plot->pl_scalevec : nullptr;
    if (!scale)
        return 0;
    const int length = scale->vr_length;
    bool marked = false;
    for (const vec_record* v = plot->pl_dvecs; v && !marked; v = v->vr_next)
        marked = (v->vr_flags & GR_IPLOT_MARK) != 0;
    // Below 20 points nothing is drawn; the first graph then shows all the points collected so
    // far.
    if (!marked || length < 20)
        return 0;
    if (ft_debug_graf)
        std::fprintf(cp_cur_err, "Entering iplot, len = %d\n", length);
    if (length == 20 || id == 0) {
        iplot_new_graph(plot, scale);
        disp_update();
        // The result is 1 even when the device could not open the graph. The entry then records
        // its identifier, so later points do not try to open it again.
        return 1;
    }
    display_request request { DISP_REQUEST_IPLOT, nullptr };
    disp_current->input(&request, nullptr);
    graph_record* g = gr_current;
    // A graph the device could not open is never laid out: nothing to draw.
    if (!g || g->absolute_width <= 0)
        return 0;
    // A redraw already includes the newest point, so the single segment is drawn only when the
    // window stayed as it was.
    if (iplot_grow(g, plot, scale, length)) {
        gr_show_message("Resizing screen");
        gr_rescale_redraw();
    } else {
        for (vec_record* v = plot->pl_dvecs; v; v = v->vr_next) {
            // A vector shorter than the scale has no value for this point yet. The length is above
            // 20 here, so the previous index is valid too.
            if (!(v->vr_flags & GR_IPLOT_MARK) || v->vr_length < length)
                continue;
            gr_draw_point(v, length - 1, vec_real_at(scale, length - 1), vec_real_at(v, length - 1),
                          vec_real_at(scale, length - 2), vec_real_at(v, length - 2));
        }
    }
    disp_update();
    return 0;
}

void gr_trace_point(plot_record* plot)
{
    if (!db_list || !plot)
        return;
    traceHeaderShown = false;
    // Entries turned into DB_DEADIPLOT match neither test, so a plot destroyed during the run
    // stops growing while its graph waits for the end.
    for (db_record* d = db_list; d; d = d->dr_next) {
        if (d->dr_kind == DB_TRACE || d->dr_kind == DB_TRACEALL)
            gr_trace_entry(plot, d);
        else if (d->dr_kind == DB_IPLOT || d->dr_kind == DB_IPLOTALL)
            gr_iplot_entry(plot, d);
    }
}

void gr_end_run_iplots()
{
    // Holding the address of the link lets an entry be taken out without tracking its predecessor,
    // at the head of the list as well.
    db_record** link = &db_list;
    while (*link) {
        db_record* d = *link;
        if (d->dr_kind == DB_IPLOT || d->dr_kind == DB_IPLOTALL) {
            if (graph_record* g = d->dr_graph ? graph_find(d->dr_graph) : nullptr) {
                for (graph_curve* c = g->curves; c; c = c->next) {
                    if (c->owned)
                        continue;
                    // The graph stays after the run, so it must stop depending on the run's
                    // vectors. Style and colour are set again so that the copy is drawn like its
                    // source.
                    vec_record* copy = vec_copy(c->vector);
                    copy->vr_linestyle = c->vector->vr_linestyle;
                    copy->vr_colorindex = c->vector->vr_colorindex;
                    copy->vr_flags = static_cast<uint16_t>(copy->vr_flags | VF_PERMANENT);
                    c->vector = copy;
                    c->owned = true;
                }
                d->dr_graph = 0;
            } else if (!d->dr_graph) {
                std::fprintf(cp_cur_err, "Warning: iplot %d was not executed.\n", d->dr_number);
            }
            // With the identifier cleared, the entry makes a new graph in the next run.
            d->dr_graph = 0;
        } else if (d->dr_kind == DB_DEADIPLOT && d->dr_graph) {
            // This now frees the graph: graph_destroy defers only for live incremental plots, and
            // the entry's kind has already changed.
            graph_destroy(d->dr_graph);
            *link = d->dr_next;
            // The entry is cut off from its successors before it is freed, as they stay in the
            // list. The link already points to the next entry, so the loop goes on without
            // advancing.
            d->dr_next = nullptr;
            db_free_chain(d);
            continue;
        }
        link = &d->dr_next;
    }
}

void gr_trace_header_pending()
{
    traceHeaderPending = true;
}
