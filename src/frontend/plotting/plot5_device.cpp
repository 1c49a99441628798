// The plot(5) device: one graph as the binary records of the Unix plot
// tools. A record is one command byte and its operands; a coordinate is a
// 16-bit signed integer, low byte first; a text ends with a newline.
#include "frontend/plotting/devices.h"

#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"
#include "frontend/plotting/hardcopy_settings.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Columns: the style name, by line style number.
const char* const plot5Styles[] = { "solid", "dotted", "longdashed", "shortdashed", "dotdashed" };
// plot5_set_linestyle accepts 0 to 4 as indexes into this table.
static_assert(sizeof plot5Styles / sizeof plot5Styles[0] == 5);

FILE* plot5File = nullptr;
// The style last set, kept even while no file is open; plot5_draw_text reads it to restore the
// style after a label.
int plot5Style = 0;

void plot5_put(int value)
{
    // Only the low 16 bits are kept.
    std::fputc(value & 0xff, plot5File);
    // 1000 is 0x03e8 and goes out as e8 03; -1 goes out as ff ff.
    std::fputc((value >> 8) & 0xff, plot5File);
}

// The operand count is not written: a reader knows it from the command byte, so each command must
// be given exactly its own number of operands.
void plot5_record(char command, std::initializer_list<int> operands)
{
    std::fputc(command, plot5File);
    for (int v : operands)
        plot5_put(v);
}

void plot5_text(char command, const char* text)
{
    std::fputc(command, plot5File);
    std::fputs(text, plot5File);
    std::fputc('\n', plot5File);
}

} // namespace

int plot5_init()
{
    display_device* row = &disp_table[DISP_PLOT5];
    row->lineStyleCount = 4;
    row->colorCount = 2;
    row->width = row->height = 1000;
    return 0;
}

int plot5_open_graph(graph_record* graph)
{
    const display_device* row = &disp_table[DISP_PLOT5];
    plot5File = hcopy_open_graph_file(graph, "wb");
    if (!plot5File)
        return 1;
    // A graph that already has a size keeps it and its fonts, and its styles are folded; a new one
    // takes the device's size.
    if (graph->absolute_width != 0) {
        plot5_record('s', { 0, 0, graph->absolute_width, graph->absolute_height });
        gr_fold_styles(graph);
    } else {
        plot5_record('s', { 0, 0, row->width, row->height });
        graph->font_width = 12;
        graph->font_height = 24;
        graph->absolute_width = row->width;
        graph->absolute_height = row->height;
    }
    // This driver keeps no state in the graph; the call only releases the file name, which is no
    // longer needed once the file is open.
    hcopy_set_state(graph, nullptr);
    return 0;
}

int plot5_close()
{
    if (plot5File) {
        hcopy_close_file(plot5File);
        plot5File = nullptr;
    }
    return 0;
}

int plot5_draw_line(int x1, int y1, int x2, int y2)
{
    if (!plot5File)
        return 1;
    plot5_record('l', { x1, y1, x2, y2 });
    return 0;
}

int plot5_draw_arc(int x0, int y0, int radius, double start, double sweep)
{
    if (!plot5File)
        return 1;
    // Turns a clockwise arc into the same arc drawn the other way: start 1 and sweep -0.5 become
    // start 0.5 and sweep 0.5.
    if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
    }
    const double r = radius;
    // When the gap left open is under half a unit, a full circle is written. Radius 100 and sweep
    // 6.28 leave about 0.32, so this is a circle.
    if (r * (2 * std::numbers::pi - sweep) < 0.5) {
        plot5_record('c', { x0, y0, radius });
        return 0;
    }
    if (r * sweep <= 0.5)
        return 0;
    // Split into pieces of at most a quarter turn: a sweep of 4 gives about 1.57, 1.57 and 0.86.
    // The loop ends when half a unit or less is left, so rounding cannot add a tiny last piece.
    do {
        double step = sweep < std::numbers::pi / 2 ? sweep : std::numbers::pi / 2;
        plot5_record('a', { x0, y0, x0 + static_cast<int>(r * std::cos(start)), y0 + static_cast<int>(r * std::sin(start)),
                            x0 + static_cast<int>(r * std::cos(start + step)),
                            y0 + static_cast<int>(r * std::sin(start + step)) });
        start += step;
        sweep -= step;
    } while (r * sweep > 0.5);
    return 0;
}

int plot5_draw_text(const char* text, int x, int y)
{
    if (!plot5File)
        return 1;
    // Labels are written in solid style; the style in force is saved here and written out again
    // afterwards, so later lines look as before.
    int previous = plot5Style;
    plot5_text('f', "solid");
    plot5Style = 0;
    plot5_record('m', { x, y });
    plot5_text('t', text ? text : "");
    plot5_set_linestyle(previous);
    return 0;
}

int plot5_set_linestyle(int style)
{
    if (style < 0 || style > 4) {
        report_internal_error("bad linestyleid");
        return 1;
    }
    // Without an open file the style is only remembered.
    if (plot5File)
        plot5_text('f', plot5Styles[style]);
    plot5Style = style;
    return 0;
}

int plot5_update()
{
    if (plot5File)
        std::fflush(plot5File);
    return 0;
}

void plot5_device_reset()
{
    if (plot5File)
        std::fclose(plot5File);
    plot5File = nullptr;
    plot5Style = 0;
}
