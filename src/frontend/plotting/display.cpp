// The device table, the current and saved device, DevSwitch and the one
// data-to-device transform.
#include "frontend/plotting/display.h"

#include "frontend/plotting/devices.h"
#include "frontend/plotting/graph.h"

#include "frontend/cmdlang/words.h"

#include "circuit/util/errors.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The failing operation: returns 1 and writes nothing.
template <typename... Args>
int disp_fail(Args...)
{
    // The parameter pack lets this one body fill slots of different signatures, such as
    // disp_fail<int, int, int, int> for drawLine.
    return 1;
}

// The not-defined operation: an internal-error report naming the current
// device.
template <typename... Args>
int disp_not_defined(Args...)
{
    // The null check matters because disp_current can be null, as it is for a moment in disp_init.
    std::string text = "This operation is not defined for display type ";
    text += disp_current && disp_current->name ? disp_current->name : "(none)";
    text += ".";
    report_internal_error(text.c_str());
    return 1;
}

// Reports success, unlike the two above. The file devices use it for `clear`, so clearing them is
// no error.
int disp_nothing()
{
    return 0;
}

int disp_nothing_color(int)
{
    return 0;
}

} // namespace

// Returns 0 even for a request it can't serve; the caller has to look at response->kind. A null
// request is answered as an error, and a null response is left alone.
int disp_generic_input(display_request* request, display_response* response)
{
    if (response)
        response->kind = request && request->kind == DISP_REQUEST_CHAR ? DISP_REQUEST_CHAR : DISP_ANSWER_ERROR;
    return 0;
}

// Columns: name, originX, originY, width, height, lineStyleCount,
// colorCount, then the 17 operations in slot order: init, openGraph, close,
// clear, drawLine, drawArc, drawText, reserved 8 and 9, setLinestyle,
// setColor, update, reserved 13 to 15, input, dataToScreen.
display_device disp_table[DISP_ROWS] = {
    { "error", 0, 0, 0, 0, 0, 0, disp_fail<>, disp_fail<graph_record*>, disp_fail<>, disp_fail<>,
      disp_fail<int, int, int, int>, disp_fail<int, int, int, double, double>, disp_fail<const char*, int, int>,
      disp_fail<>, disp_fail<>, disp_fail<int>, disp_fail<int>, disp_fail<>, disp_fail<>, disp_fail<>, disp_fail<>,
      disp_generic_input, disp_fail<graph_record*, double, double, int*, int*> },
    { "plot5", 0, 0, 1000, 1000, 0, 0, plot5_init, plot5_open_graph, plot5_close, disp_nothing, plot5_draw_line,
      plot5_draw_arc, plot5_draw_text, disp_not_defined<>, disp_not_defined<>, plot5_set_linestyle,
      disp_nothing_color, plot5_update, disp_not_defined<>, disp_not_defined<>, disp_not_defined<>,
      disp_not_defined<display_request*, display_response*>, disp_data_to_screen },
    { "postscript", 0, 0, 1000, 1000, 0, 0, PS_Init, PS_NewViewport, PS_Close, disp_nothing, PS_DrawLine, PS_Arc,
      PS_Text, disp_not_defined<>, disp_not_defined<>, PS_SetLinestyle, PS_SetColor, PS_Update,
      disp_not_defined<>, disp_not_defined<>, disp_not_defined<>,
      disp_not_defined<display_request*, display_response*>, disp_data_to_screen },
    { "hpgl", 0, 0, 1000, 1000, 0, 0, GL_Init, GL_NewViewport, GL_Close, disp_nothing, GL_DrawLine, GL_Arc, GL_Text,
      disp_not_defined<>, disp_not_defined<>, GL_SetLinestyle, GL_SetColor, GL_Update, disp_not_defined<>,
      disp_not_defined<>, disp_not_defined<>, disp_not_defined<display_request*, display_response*>,
      disp_data_to_screen },
    { "printf", 0, 0, 24, 80, 0, 0, disp_not_defined<>, disp_not_defined<graph_record*>, disp_not_defined<>,
      disp_not_defined<>, disp_not_defined<int, int, int, int>, disp_not_defined<int, int, int, double, double>,
      disp_not_defined<const char*, int, int>, disp_not_defined<>, disp_not_defined<>, disp_not_defined<int>,
      disp_not_defined<int>, disp_not_defined<>, disp_not_defined<>, disp_not_defined<>, disp_not_defined<>,
      disp_generic_input, disp_not_defined<graph_record*, double, double, int*, int*> },
};
// Rows are picked by the DISP_ constants and sized by position in disp_reset, so a new device
// needs its constant, its row, its size there and this count changed together.
static_assert(sizeof disp_table / sizeof disp_table[0] == 5);

display_device* disp_current = &disp_table[DISP_PRINTF];
// Holds the device to go back to while a DevSwitch is in force. There is only this one slot, so
// switches can't nest.
display_device* disp_saved = nullptr;

void disp_init()
{
    disp_current = nullptr;
    std::fputs("Warning: no graphics interface!\n You may use command 'gnuplot'\n if GnuPlot is installed.\n",
               cp_cur_err);
    // From here on, drawing operations return 1 without a message, whereas the printf row set at
    // start-up reports an internal error for each.
    disp_current = &disp_table[DISP_ERROR];
}

// The match is exact, including case. The result is never null: an unknown or null name is
// reported and gives the error row, so callers can use it directly.
display_device* disp_find(const char* name)
{
    for (display_device& row : disp_table) {
        if (name && std::strcmp(row.name, name) == 0)
            return &row;
    }
    std::string text = "Can't find device ";
    text += name ? name : "(null)";
    text += ".";
    report_internal_error(text.c_str());
    return &disp_table[DISP_ERROR];
}

int DevSwitch(const char* name)
{
    // A null name is the switch back. The device must be closed before the pointer is replaced, or
    // close would reach the wrong device.
    if (!name) {
        if (disp_current)
            disp_current->close();
        disp_current = disp_saved;
        disp_saved = nullptr;
        return 0;
    }
    if (disp_saved) {
        report_internal_error("DevSwitch w/o changing back");
        return 1;
    }
    disp_saved = disp_current;
    disp_current = disp_find(name);
    // disp_find answers an unknown name with the error row, so this catches it and the name
    // "error" itself. The previous device is then put back and the slot freed, which leaves the
    // state as it was before the call.
    if (std::strcmp(disp_current->name, "error") != 0) {
        disp_current->init();
        return 0;
    }
    report_internal_error("no hardcopy device");
    disp_current = disp_saved;
    disp_saved = nullptr;
    return 1;
}

namespace {

// A device coordinate from a value that may be infinite or out of range
// (a logarithmic axis meets 0, a point far outside the window).
int disp_to_int(double v)
{
    // Converting NaN or a value outside int's range to int is undefined in C++, so NaN becomes 0
    // and the rest stops at the nearest limit.
    if (std::isnan(v))
        return 0;
    constexpr double top = std::numeric_limits<int>::max();
    constexpr double bottom = std::numeric_limits<int>::min();
    if (v >= top)
        return std::numeric_limits<int>::max();
    if (v <= bottom)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Minus infinity for 0 and below keeps such values at the far low end of a log axis, where
// disp_to_int turns them into the smallest int.
double disp_log(double v)
{
    return v > 0 ? std::log10(v) : -std::numeric_limits<double>::infinity();
}

// One axis: a linear or logarithmic position in the viewport.
int disp_axis(double v, double least, double greatest, double perUnit, int length, int offset, bool logarithmic)
{
    // Position by decades: v = 10 on an axis from 1 to 1000 with length 300 is a third of the way,
    // so offset 50 gives 150. The added 0.5 makes the truncation in disp_to_int round to nearest
    // for positive results.
    if (logarithmic) {
        double lo = disp_log(least);
        return disp_to_int((disp_log(v) - lo) / (disp_log(greatest) - lo) * length + 0.5 + offset);
    }
    // perUnit is data per device unit: 0 to 10 over 500 units is 0.02, so v = 5 with offset 50
    // gives 300.
    return disp_to_int((v - least) / perUnit + 0.5 + offset);
}

} // namespace

int disp_data_to_screen(graph_record* graph, double x, double y, int* screenX, int* screenY)
{
    int kind = graph->grid.gridtype;
    // Grid type 2 is logarithmic on both axes, 3 on x only and 4 on y only; agraf_layout tests the
    // same numbers for its y axis.
    bool ylog = kind == 4 || kind == 2;
    bool xlog = kind == 3 || kind == 2;
    *screenY = disp_axis(y, graph->window_ymin, graph->window_ymax, graph->y_per_unit, graph->viewport_height,
                         graph->viewport_y_offset, ylog);
    *screenX = disp_axis(x, graph->window_xmin, graph->window_xmax, graph->x_per_unit, graph->viewport_width,
                         graph->viewport_x_offset, xlog);
    return 0;
}

void disp_update()
{
    if (disp_current)
        disp_current->update();
}

// disp_current must point to a row here; the device's own result is passed back.
int disp_draw_arc(int x0, int y0, int radius, double start, double sweep)
{
    return disp_current->drawArc(x0, y0, radius, start, sweep);
}

void disp_reset()
{
    // In the row order of disp_table. Names and operations are left alone, and no device is
    // closed, so an open switch is simply forgotten.
    const int sizes[DISP_ROWS][2] = { { 0, 0 }, { 1000, 1000 }, { 1000, 1000 }, { 1000, 1000 }, { 24, 80 } };
    for (int i = 0; i < DISP_ROWS; i++) {
        display_device& row = disp_table[i];
        row.originX = row.originY = 0;
        row.width = sizes[i][0];
        row.height = sizes[i][1];
        row.lineStyleCount = row.colorCount = 0;
    }
    disp_current = &disp_table[DISP_PRINTF];
    disp_saved = nullptr;
}
