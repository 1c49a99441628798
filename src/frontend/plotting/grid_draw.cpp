// Drawing the axes of a laid-out graph: the axis labels, the grid lines, the
// tick labels and the unit texts.
#include "frontend/plotting/grid.h"

#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

int gr_text_length(const char* text)
{
    return static_cast<int>(std::strlen(text));
}

// One grid line at a distance along the axis from the viewport's corner.
void gr_grid_line(const graph_record* graph, bool yAxis, int distance)
{
    if (yAxis) {
        int y = graph->viewport_y_offset + distance;
        disp_current->drawLine(graph->viewport_x_offset, y, graph->viewport_x_offset + graph->viewport_width, y);
    } else {
        int x = graph->viewport_x_offset + distance;
        disp_current->drawLine(x, graph->viewport_y_offset, x, graph->viewport_y_offset + graph->viewport_height);
    }
}

// A tick label: centred under an x tick, or ending before the viewport edge
// beside a y tick (one character earlier when `gap`).
void gr_tick_label(const graph_record* graph, bool yAxis, int distance, const char* text, bool gap)
{
    int length = gr_text_length(text);
    // A y label is right-aligned by counting characters: four characters at a font width of 8
    // start 32 units left of the edge, or 40 with the gap. This relies on each character being
    // font_width wide.
    if (yAxis)
        disp_current->drawText(text, graph->viewport_x_offset - (length + (gap ? 1 : 0)) * graph->font_width,
                               graph->viewport_y_offset + distance - graph->font_height / 2);
    else
        disp_current->drawText(text, graph->viewport_x_offset + distance - length * graph->font_width / 2,
                               static_cast<int>(2.5 * graph->font_height));
}

void gr_unit_text(const graph_record* graph, bool yAxis)
{
    const graph_axis& axis = yAxis ? graph->grid.yaxis : graph->grid.xaxis;
    if (yAxis)
        disp_current->drawText(axis.units, graph->font_width, graph->absolute_height - 2 * graph->font_height);
    else
        disp_current->drawText(axis.units, static_cast<int>(0.6 * graph->absolute_width), graph->font_height);
    disp_current->update();
}

// Steps through the axis in hundredths of axis.scale, using the limits, span and step count that
// gr_linear_axis stored. Positions come from the step number and labels from the running value, so
// the two agree only while step_count and step_units belong to the same layout.
void gr_draw_linear_axis(const graph_record* graph, bool yAxis)
{
    const graph_axis& axis = yAxis ? graph->grid.yaxis : graph->grid.xaxis;
    disp_current->setLinestyle(1);
    const int count = axis.step_count > 0 ? axis.step_count : 1;
    // The small addition keeps a step that rounding left just below a whole number from losing a
    // hundredth. Flooring also shows in the labels: a requested spacing of 3 over 0 to 10 gives 3
    // steps of 33 hundredths of 10, labelled 3.3, 6.6 and 9.9 after 0.0.
    double t = std::floor(axis.span / count * 100 + 0.000001);
    // A step of 0 would never advance value, and the loop below would not end.
    if (t < 1)
        t = 1;
    // The margin lets the last tick through when repeated addition has carried value slightly past
    // the upper limit.
    const double top = 100 * axis.upper + 0.001;
    double value = 100 * axis.lower;
    for (int k = 0; value <= top; k++, value += t) {
        const int distance = k * axis.step_units;
        // The line through zero gets style 0 to stand out. Truncation accepts anything within one
        // hundredth of zero, so accumulated rounding does not hide it.
        disp_current->setLinestyle(std::trunc(value) == 0 ? 0 : 1);
        if (graph->grid.gridtype != 0)
            gr_grid_line(graph, yAxis, distance);
        char text[64];
        // value / 100 * scale is the data value, and label_factor takes out the power of ten that
        // the unit text carries: 150 with both at 1000 prints 1.5 on an axis marked k.
        std::snprintf(text, sizeof text, "%.*f", axis.digits + 1, value / 100 * axis.scale / axis.label_factor);
        gr_tick_label(graph, yAxis, distance, text, false);
    }
    gr_unit_text(graph, yAxis);
}

void gr_decade_text(int exponent, char* text, size_t size)
{
    switch (exponent) {
    case 0: std::snprintf(text, size, "1"); break;
    case 1: std::snprintf(text, size, "10"); break;
    case 2: std::snprintf(text, size, "100"); break;
    case -1: std::snprintf(text, size, "0.1"); break;
    case -2: std::snprintf(text, size, "0.01"); break;
    default: std::snprintf(text, size, "10^%d", exponent); break;
    }
}

void gr_draw_log_axis(const graph_record* graph, bool yAxis)
{
    const graph_axis& axis = yAxis ? graph->grid.yaxis : graph->grid.xaxis;
    const int per = axis.decades_per_label > 0 ? axis.decades_per_label : 1;
    const int c = axis.subdivisions;
    // Moves one label at a time: decades 0 to 6 with two per label and 15 units per decade put
    // labels at 0, 30, 60 and 90. gr_log_axis aligns the lowest decade to a multiple of the same
    // step.
    for (int k = 0, decade = axis.low_decade; decade <= axis.high_decade; k++, decade += per) {
        const int distance = k * per * axis.decade_units;
        // Decade lines change style only where minor lines are possible, to be told apart from
        // them.
        disp_current->setLinestyle(c > 1 ? 0 : 1);
        gr_grid_line(graph, yAxis, distance);
        char text[32];
        gr_decade_text(decade, text, sizeof text);
        gr_tick_label(graph, yAxis, distance, text, true);
        // Minor lines fill the stretch up to the next label, so the last decade has none; they
        // would fall beyond the viewport.
        if (decade + per > axis.high_decade || c <= 1)
            continue;
        disp_current->setLinestyle(1);
        // Line i stands for i * 10 / c times the decade's value. With c = 10, i runs from 2 to 9,
        // and 2 lands at 30 of 100 units; with c = 20 it starts at 3, which is 1.5, because 2
        // would be the decade line itself.
        for (int i = static_cast<int>(std::ceil(c / 10.0)) + 1; i < c; i++) {
            int minor = static_cast<int>(std::log10(i * 10.0 / c) * axis.decade_units);
            gr_grid_line(graph, yAxis, distance + minor);
        }
    }
    gr_unit_text(graph, yAxis);
}

} // namespace

void gr_draw_grid(graph_record* graph)
{
    const int kind = graph->grid.gridtype;
    disp_current->setColor(1);
    disp_current->setLinestyle(1);
    if (graph->grid.xlabel)
        disp_current->drawText(graph->grid.xlabel, static_cast<int>(0.35 * graph->absolute_width),
                               graph->font_height);
    if (graph->grid.ylabel)
        disp_current->drawText(graph->grid.ylabel, graph->font_width,
                               kind >= 5 && kind <= 7 ? graph->absolute_height * 3 / 4 : graph->absolute_height / 2);
    // Type 2 is logarithmic on both axes, 3 on x only and 4 on y only. Types 5 to 7 draw their
    // whole grid in this first chain, which is why the second one leaves them out.
    if (kind == 2 || kind == 3)
        gr_draw_log_axis(graph, false);
    else if (kind == 5)
        polargrid_draw(graph);
    else if (kind == 6 || kind == 7)
        drawsmithgrid(graph);
    else
        gr_draw_linear_axis(graph, false);
    if (kind == 2 || kind == 4)
        gr_draw_log_axis(graph, true);
    else if (kind < 5 || kind > 7)
        gr_draw_linear_axis(graph, true);
}
