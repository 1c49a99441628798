// Setting a graph up for a plot, its layout, its curves with their styles,
// colours and legend entries, and single clipped segments.
#include "frontend/plotting/graph.h"

#include "frontend/plotting/curves.h"
#include "frontend/plotting/display.h"
#include "frontend/plotting/graph_state.h"
#include "frontend/plotting/grid.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// The counters live here, not in the graph: gr_init resets them, gr_add_curve advances them and
// gr_draw_legend places an entry by curveCount. A redraw therefore has to set curveCount back to 0
// itself.
GraphDrawingState gr_state;

namespace {

// In a point plot gr_add_curve gives each curve the next character in this order and returns to
// the first one when they run out.
const char* const defaultPointChars = "ox+#*abcdefhgijklmnpqrstuvwyz";

// Step 2: the point characters.
void gr_init_point_chars()
{
    gr_state.curveCount = 0;
    char text[512];
    const char* chars = cp_getvar("pointchars", CP_TEXT, text, sizeof text) ? text : defaultPointChars;
    // At most 127 characters are kept.
    std::snprintf(gr_state.pointChars, sizeof gr_state.pointChars, "%.127s", chars);
}

// Step 3: tick marks every n-th point, and the tick list.
void gr_init_ticks(graph_record* graph)
{
    int every = 0;
    // A number in the variable is the spacing. A variable that is merely set means every 10th
    // point, and an unset one gives 0, which gr_draw_point takes as no tick marks.
    if (cp_getvar("ticmarks", CP_INT, &every))
        graph->ticmarks = every;
    else
        graph->ticmarks = cp_getvar("ticmarks", CP_BOOL, nullptr) ? 10 : 0;
    var_record* list = nullptr;
    if (!cp_getvar("ticlist", CP_LIST, &list))
        return;
    var_record holder {};
    holder.kind = CP_LIST;
    holder.value.list = list;
    WordListNode* words = cp_varwl(&holder);
    char* joined = wordlist_join(words);
    wordlist_free(words);
    std::snprintf(gr_state.ticlistText, sizeof gr_state.ticlistText, "%.511s", joined);
    std::vector<double> values;
    const char* p = joined;
    // Each run of letters and digits is one entry, so "10 20 50" gives 10, 20 and 50. Entries
    // after the 100th are dropped.
    while (*p && values.size() < 100) {
        while (*p && !std::isalnum(static_cast<unsigned char>(*p)))
            p++;
        if (!*p)
            break;
        const char* start = p;
        while (std::isalnum(static_cast<unsigned char>(*p)))
            p++;
        std::string word(start, p);
        values.push_back(std::atof(word.c_str()));
    }
    mem_release(joined);
    // The extra place holds the infinity that ends the list, because no count is stored. An empty
    // list still gives a non-null array, so gr_draw_point ignores ticmarks and draws no tick marks
    // at all.
    graph->ticlist = mem_alloc_array<double>(values.size() + 1);
    for (size_t i = 0; i < values.size(); i++)
        graph->ticlist[i] = values[i];
    graph->ticlist[values.size()] = std::numeric_limits<double>::infinity();
}

// Step 4: limits and the plot name.
void gr_init_limits(graph_record* graph, const double* xlims, const double* ylims, const char* plotId,
                    const char* title)
{
    // These are the limits of the data. The window limits that give the scale are separate fields,
    // which gr_layout reads after the grid code has run.
    graph->data_xmin = xlims[0];
    graph->data_xmax = xlims[1];
    graph->data_ymin = ylims[0];
    graph->data_ymax = ylims[1];
    std::string name = plotId ? plotId : "(unknown)";
    name += ": ";
    name += title ? title : "(unknown)";
    graph->plot_name = txt_clone(name.c_str());
}

// Step 7: spacings, kinds, unit types and labels.
void gr_init_labels(graph_record* graph, const char* xname, const char* xlabel, const char* ylabel)
{
    graph_grid& grid = graph->grid;
    // Zero tells gr_layout to work out the viewport size from the device area instead of keeping
    // the size already stored.
    grid.xsized = grid.ysized = 0;
    if (graph->one_value) {
        grid.xlabel = txt_clone(xlabel ? xlabel : "real");
        grid.ylabel = txt_clone(ylabel ? ylabel : "imag");
    } else {
        // Without either name the label stays null, which gr_show_message tests for. The graph
        // owns the clones and frees them with itself.
        grid.xlabel = xlabel ? txt_clone(xlabel) : xname ? txt_clone(xname) : nullptr;
        grid.ylabel = ylabel ? txt_clone(ylabel) : nullptr;
    }
}

// Grids of these two kinds start and restart their curve colours at 4 instead of 2 when the device
// has enough colours.
bool gr_smith_kind(int gridtype)
{
    return gridtype == 6 || gridtype == 7;
}

} // namespace

int gr_init(const char* file, const double* xlims, const double* ylims, const char* xname, const char* title,
            int gridtype, int plottype, const char* xlabel, const char* ylabel, int xtype, int ytype,
            const char* plotId, const char* commandText, double xdelta, double ydelta)
{
    graph_record* graph = graph_new();
    // The graph is current before the device opens it and stays current, and in the database, when
    // that fails. A caller that gets 0 can still find it through gr_current, as the incremental
    // plot does.
    gr_current = graph;
    graph->one_value = xname ? 0 : 1;
    if (file)
        graph->device_data = txt_clone(file);
    gr_init_point_chars();
    gr_init_ticks(graph);
    gr_init_limits(graph, xlims, ylims, plotId, title);
    if (disp_current->openGraph(graph)) {
        std::fputs("Can't open viewport for graphics.\n", cp_cur_err);
        return 0;
    }
    // The font size is not set before openGraph, so the margins can only be computed after it. A
    // font 10 wide and 20 high gives offsets of 80 and 80.
    graph->viewport_x_offset = 8 * graph->font_width;
    graph->viewport_y_offset = 4 * graph->font_height;
    disp_current->clear();
    graph->grid.xdelta = xdelta;
    graph->grid.ydelta = ydelta;
    graph->grid.gridtype = gridtype;
    graph->plot_style = plottype;
    graph->grid.xtype = xtype;
    graph->grid.ytype = ytype;
    gr_init_labels(graph, xname, xlabel, ylabel);
    gr_layout(graph);
    gr_draw_grid(graph);
    // Both counters hold the last value given out, and gr_add_curve steps before it assigns.
    // Starting at 1 makes the first curve's value 2; a device with a single line style starts at
    // 0, which line plots leave unchanged.
    gr_state.linestyleCounter = disp_current->lineStyleCount != 1 ? 1 : 0;
    gr_state.colorCounter = disp_current->colorCount >= 3 && gr_smith_kind(gridtype) ? 3 : 1;
    graph->command_text = txt_clone(commandText ? commandText : "");
    return 1;
}

void gr_layout(graph_record* graph)
{
    // With a device area of 1000 by 1000 and offsets of 80, the viewport is 888 wide (1000 - 112)
    // and 840 high (1000 - 160). That leaves 80 free on the left and 32 on the right.
    if (!graph->grid.xsized)
        graph->viewport_width = static_cast<int>(graph->absolute_width - 1.4 * graph->viewport_x_offset);
    if (!graph->grid.ysized)
        graph->viewport_height = graph->absolute_height - 2 * graph->viewport_y_offset;
    gr_fixgrid(graph, graph->grid.xdelta, graph->grid.ydelta, graph->grid.xtype, graph->grid.ytype);
    // This must follow gr_fixgrid, which fixes the axes. The last two results are data units per
    // device unit: a window 10 wide over 888 device units gives about 0.0113.
    graph->window_width = graph->window_xmax - graph->window_xmin;
    graph->window_height = graph->window_ymax - graph->window_ymin;
    graph->x_per_unit = graph->window_width / graph->viewport_width;
    graph->y_per_unit = graph->window_height / graph->viewport_height;
}

void gr_add_curve(vec_record* vector, bool copy)
{
    graph_record* graph = gr_current;
    if (!graph)
        return;
    // Poles and zeros only get their mark character. They take no style or colour from the
    // counters, no legend entry and no place in the graph's curve list.
    if (vector->vr_type == SV_POLE || vector->vr_type == SV_ZERO) {
        vector->vr_linestyle = vector->vr_type == SV_POLE ? 'x' : 'o';
        return;
    }
    const display_device* device = disp_current;
    int& styles = gr_state.linestyleCounter;
    if (graph->plot_style == PLOT_POINT) {
        // The counter is one more than the index of the next character. From 1, index 0 is valid,
        // the counter becomes 2 and the first character is used; from 0 or past the end it also
        // becomes 2.
        int at = styles - 1;
        if (at >= 0 && at < static_cast<int>(std::strlen(gr_state.pointChars)))
            styles++;
        else
            styles = 2;
        vector->vr_linestyle = static_cast<unsigned char>(gr_state.pointChars[styles - 2]);
    } else {
        // With 6 line styles the curves get 2, 3, 4, 5 and then 2 again.
        if (styles > 0 && ++styles >= device->lineStyleCount)
            styles = 2;
        vector->vr_linestyle = styles;
    }
    int& colors = gr_state.colorCounter;
    if (colors > 0 && ++colors >= device->colorCount)
        colors = gr_smith_kind(graph->grid.gridtype) && device->colorCount >= 4 ? 4 : 2;
    vector->vr_colorindex = colors;

    auto* curve = static_cast<graph_curve*>(mem_alloc(sizeof(graph_curve)));
    if (copy) {
        vec_record* kept = vec_copy(vector);
        kept->vr_linestyle = vector->vr_linestyle;
        kept->vr_colorindex = vector->vr_colorindex;
        kept->vr_flags = static_cast<uint16_t>(kept->vr_flags | VF_PERMANENT);
        curve->vector = kept;
        curve->owned = true;
    } else {
        // The graph only borrows this vector, so it must outlive the graph or be replaced by a
        // copy, as gr_end_run_iplots does.
        curve->vector = vector;
    }
    curve->next = graph->curves;
    graph->curves = curve;
    // The legend entry is placed by the number of curves before this one, so the count goes up
    // only afterwards.
    gr_draw_legend(graph, vector);
    gr_state.curveCount++;
}

void gr_draw_legend(graph_record* graph, vec_record* vector)
{
    const int n = gr_state.curveCount;
    // Two entries share a row, the even one starting at half the viewport width and the odd one at
    // the left margin. With a height of 1000 and a font height of 20, entries 0 and 1 are at y 960
    // and entry 2 at 940.
    const int x = n % 2 == 0 ? graph->viewport_width / 2 : graph->viewport_x_offset;
    const int y = graph->absolute_height - ((n + 2) / 2 + 1) * graph->font_height;
    const int sample = graph->viewport_width / 20;
    disp_current->setColor(vector->vr_colorindex);
    if (graph->plot_style == PLOT_POINT) {
        char text[8];
        std::snprintf(text, sizeof text, "%c : ", static_cast<char>(vector->vr_linestyle));
        // The text is four characters long and starts three before the end of the sample, so it
        // ends where the name begins.
        disp_current->drawText(text, x + sample - 3 * graph->font_width, y);
    } else {
        disp_current->setLinestyle(vector->vr_linestyle);
        const int ly = y + graph->font_height / 2 + 1;
        disp_current->drawLine(x, ly, x + sample, ly);
    }
    disp_current->setColor(1);
    disp_current->drawText(vector->vr_name, x + sample + graph->font_width, y);
}

void gr_draw_point(vec_record* vector, int index, double x, double y, double px, double py)
{
    graph_record* graph = gr_current;
    if (!graph)
        return;
    int fromX, fromY, toX, toY;
    disp_current->dataToScreen(graph, px, py, &fromX, &fromY);
    disp_current->dataToScreen(graph, x, y, &toX, &toY);
    // The unclipped end is kept because clipping may move toX and toY.
    const int endX = toX;
    const int endY = toY;
    int rejected;
    if (graph->grid.circular)
        rejected = clip_to_circle(&fromX, &fromY, &toX, &toY, graph->grid.xaxis.centre, graph->grid.yaxis.centre,
                                  graph->grid.xaxis.radius);
    else
        rejected = clip_to_rect(&fromX, &fromY, &toX, &toY, graph->viewport_x_offset, graph->viewport_y_offset,
                                graph->viewport_x_offset + graph->viewport_width,
                                graph->viewport_y_offset + graph->viewport_height);
    if (rejected)
        return;
    if (graph->plot_style == PLOT_POINT) {
        // A moved end means that the point itself lies outside and only part of the segment to it
        // is visible, so no character is drawn.
        if (toX != endX || toY != endY)
            return;
    } else {
        disp_current->setLinestyle(vector->vr_linestyle);
    }
    disp_current->setColor(vector->vr_colorindex);
    const int cornerX = toX - graph->font_width / 2;
    const int cornerY = toY - graph->font_height / 2;
    switch (graph->plot_style) {
    case PLOT_LIN: {
        // Index 0 starts a piece; -1 joins without a tick mark.
        if (index != 0)
            disp_current->drawLine(fromX, fromY, toX, toY);
        bool tick = false;
        // A tick list replaces the regular spacing and may also mark index 0. With ticmarks at 10
        // the marks fall on 10, 20, 30 and so on.
        if (graph->ticlist) {
            for (const double* t = graph->ticlist; *t != std::numeric_limits<double>::infinity(); t++)
                tick = tick || *t == index;
        } else {
            tick = graph->ticmarks > 0 && index > 0 && index % graph->ticmarks == 0;
        }
        if (tick)
            disp_current->drawText("x", cornerX, cornerY);
        break;
    }
    case PLOT_COMB: {
        int baseX, baseY;
        disp_current->dataToScreen(graph, x, graph->window_ymin, &baseX, &baseY);
        // Using toX at both ends keeps the bar vertical; only its foot comes from the bottom of
        // the window.
        disp_current->drawLine(toX, baseY, toX, toY);
        break;
    }
    case PLOT_POINT: {
        char text[2] = { static_cast<char>(vector->vr_linestyle), '\0' };
        disp_current->drawText(text, cornerX, cornerY);
        break;
    }
    default: break;
    }
}

void gr_rescale_redraw()
{
    graph_record* graph = gr_current;
    if (!graph)
        return;
    // Without this gr_layout would keep the stored viewport size.
    graph->grid.xsized = graph->grid.ysized = 0;
    gr_layout(graph);
    graph_push_context(graph);
    disp_current->clear();
    gr_draw_grid(graph);
    // Legend entries are placed from the first row again. Styles and colours are not given out
    // anew, since each vector still carries its own.
    gr_state.curveCount = 0;
    // The curves newest first, as they are listed.
    for (graph_curve* c = graph->curves; c; c = c->next) {
        vec_record* v = c->vector;
        gr_draw_legend(graph, v);
        vec_record* scale = nullptr;
        if (!graph->one_value)
            scale = v->vr_scale ? v->vr_scale : v->vr_plot ? v->vr_plot->pl_scalevec : nullptr;
        plotcurve(v, scale, true);
        gr_state.curveCount++;
    }
    graph_pop_context();
}

void gr_show_message(const char* text)
{
    disp_update();
    char device[512];
    if (cp_getvar("device", CP_TEXT, device, sizeof device) && std::strcmp(device, "/dev/tty") != 0) {
        std::fprintf(cp_cur_err, "%s", text);
    } else if (gr_current && gr_current->grid.xlabel) {
        graph_record* g = gr_current;
        int length = static_cast<int>(std::strlen(g->grid.xlabel));
        disp_current->drawText(text, g->viewport_width - (length + 3) * g->font_width,
                               g->absolute_height - g->font_height);
    } else {
        std::fprintf(cp_cur_err, " %s \n", text);
    }
    disp_update();
}

int gr_fold_styles(graph_record* graph)
{
    const display_device* device = disp_current;
    for (graph_curve* c = graph->curves; c; c = c->next) {
        // In a point plot vr_linestyle holds a character code, which a remainder would turn into
        // another character.
        if (graph->plot_style == PLOT_POINT)
            continue;
        vec_record* v = c->vector;
        // With 4 line styles, style 5 becomes 1. The vector itself is changed, so later drawing
        // uses the folded value too.
        if (device->lineStyleCount > 0 && v->vr_linestyle >= device->lineStyleCount)
            v->vr_linestyle %= device->lineStyleCount;
        if (device->colorCount > 0 && v->vr_colorindex >= device->colorCount)
            v->vr_colorindex %= device->colorCount;
    }
    return 0;
}
