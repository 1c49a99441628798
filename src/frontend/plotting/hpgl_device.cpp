// The HP-GL device: one graph as a pen-plotter program, one line of text
// with no line breaks. Every coordinate is written as (coordinate + origin)
// times 10.
#include "frontend/plotting/devices.h"

#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"
#include "frontend/plotting/hardcopy_settings.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Columns: the "LT" code of a line style (empty: solid), by style number.
const char* const glStyles[] = { "", "1", "", "3", "4", "5", "1" };
// GL_SetLinestyle indexes this table after its 0 to 6 check, and GL_Init announces 7 styles: all
// three must change together.
static_assert(sizeof glStyles / sizeof glStyles[0] == 7);

struct GlSettings {
    // Outlives a graph: GL_Init passes it back to hcopy_scale as the previous scale.
    double scale = 1.0;
    // Null while no graph is open; the drawing calls test it before they write.
    FILE* file = nullptr;
    int graphId = 0;
    bool graphKept = false;
};
GlSettings gl;

// Where the last line ended, and how many segments were drawn since the last arc, so that
// GL_DrawLine can tell whether the pen is already in place.
struct GlGraphState {
    int lastX;
    int lastY;
    int segments;
};

// The device data holds the file name until GL_NewViewport replaces it, so the cast is valid only
// after that call and while gr_current is the graph it opened.
GlGraphState* GL_State()
{
    return gr_current ? static_cast<GlGraphState*>(gr_current->device_data) : nullptr;
}

int GL_X(int x)
{
    // With the origin at 25, x = 100 is written as 1250.
    return (x + disp_table[DISP_HPGL].originX) * 10;
}

int GL_Y(int y)
{
    return (y + disp_table[DISP_HPGL].originY) * 10;
}

} // namespace

int GL_Init()
{
    display_device* row = &disp_table[DISP_HPGL];
    gl.scale = hcopy_scale(gl.scale);
    row->lineStyleCount = 7;
    row->colorCount = 6;
    // A scale of 0.5 gives a square of 180 units.
    row->width = row->height = static_cast<int>(360 * gl.scale);
    row->originX = 25;
    row->originY = 28;
    gl.graphKept = false;
    // Id 0 lets GL_Close run without harm to any graph when no viewport was opened.
    gl.graphId = 0;
    return 0;
}

int GL_NewViewport(graph_record* graph)
{
    display_device* row = &disp_table[DISP_HPGL];
    gl.file = hcopy_open_graph_file(graph, "w");
    if (!gl.file)
        return 1;
    gl.graphId = graph->graph_id;
    // Tested before the width is filled in below: a graph that already has a size is kept at
    // close, a new one is destroyed.
    if (graph->absolute_width != 0)
        gl.graphKept = true;
    graph->font_width = static_cast<int>(6 * gl.scale);
    graph->font_height = static_cast<int>(8 * gl.scale);
    graph->absolute_width = row->width;
    graph->absolute_height = row->height;
    row->originX = 25;
    row->originY = 28;
    std::fputs("IN;DF;PA;", gl.file);
    std::fprintf(gl.file, "SI %f,%f;", 0.15 * gl.scale, 0.2 * gl.scale);
    auto* state = static_cast<GlGraphState*>(mem_alloc(sizeof(GlGraphState)));
    *state = GlGraphState { -1, -1, 0 };
    // Releases the file name, so the file must have been opened first.
    hcopy_set_state(graph, state);
    // Matches no real style, so the first one set is always written.
    graph->current_linestyle = -1;
    return 0;
}

int GL_Close()
{
    if (gl.file) {
        hcopy_close_file(gl.file);
        gl.file = nullptr;
    }
    // Comes after the file is closed; the id is then cleared so that a second close destroys
    // nothing.
    hcopy_release_graph(gl.graphKept, gl.graphId);
    gl.graphId = 0;
    return 0;
}

int GL_DrawLine(int x1, int y1, int x2, int y2)
{
    GlGraphState* state = GL_State();
    if (!gl.file || !state)
        return 1;
    // A line that starts where the last one ended goes on without lifting the pen: after
    // (0,0)-(10,0), the line (10,0)-(10,5) adds only "PD;PA 350 , 330 ;".
    if (state->segments == 0 || x1 != state->lastX || y1 != state->lastY)
        std::fprintf(gl.file, "PU;PA %d , %d ;", GL_X(x1), GL_Y(y1));
    // A line of no length moves the pen at most and does not count as a segment.
    if (x1 != x2 || y1 != y2) {
        std::fprintf(gl.file, "PD;PA %d , %d ;", GL_X(x2), GL_Y(y2));
        state->segments++;
    }
    state->lastX = x2;
    state->lastY = y2;
    return 0;
}

int GL_Arc(int x0, int y0, int radius, double start, double sweep)
{
    GlGraphState* state = GL_State();
    if (!gl.file || !state)
        return 1;
    int sx = x0 + static_cast<int>(radius * std::cos(start));
    int sy = y0 + static_cast<int>(radius * std::sin(start));
    std::fprintf(gl.file, "PU;PA %d , %d;", GL_X(sx), GL_Y(sy));
    // AA starts from the pen's position, hence the move to the start point above. The angle is cut
    // to whole degrees: a sweep of 1 radian is written as 57.
    std::fprintf(gl.file, "PD;AA %d , %d, %d;", GL_X(x0), GL_Y(y0), static_cast<int>(sweep * 57.29577951308232));
    // The pen now stands at the end of the arc, not at lastX, lastY; a count of 0 makes the next
    // line move it first.
    state->segments = 0;
    return 0;
}

int GL_Text(const char* text, int x, int y)
{
    GlGraphState* state = GL_State();
    if (!gl.file || !state)
        return 1;
    std::fprintf(gl.file, "PU;PA %d , %d;", GL_X(x), GL_Y(y));
    // The label ends at byte 3: a text holding one would end it early and
    // let the rest be read as commands.
    std::string label;
    for (const char* p = text ? text : ""; *p; p++) {
        if (*p != '\003')
            label += *p;
    }
    std::fprintf(gl.file, "LB %s \003", label.c_str());
    // The label has moved the pen; an ordinary start point differs from -1, so the next line lifts
    // it and moves.
    state->lastX = state->lastY = -1;
    return 0;
}

int GL_SetLinestyle(int style)
{
    // Forgets the current style without writing anything, so the next style is written even if it
    // is the same as before.
    if (style == -1) {
        if (gr_current)
            gr_current->current_linestyle = -1;
        return 0;
    }
    if (style < 0 || style > 6) {
        report_internal_error("bad linestyleid");
        return 1;
    }
    if (!gr_current || style == gr_current->current_linestyle)
        return 0;
    if (gl.file)
        std::fprintf(gl.file, "LT %s ;", glStyles[style]);
    gr_current->current_linestyle = style;
    return 0;
}

int GL_SetColor(int color)
{
    if (gl.file)
        std::fprintf(gl.file, "SP %d;", color);
    return 0;
}

int GL_Update()
{
    if (gl.file)
        std::fflush(gl.file);
    return 0;
}

void gl_device_reset()
{
    if (gl.file)
        std::fclose(gl.file);
    // Also puts the scale back to 1, which an unreadable hcopyscale would otherwise carry over.
    gl = GlSettings {};
}
