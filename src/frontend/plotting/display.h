// The display-device layer: one table of devices, one of them current.
//
// The graph code draws only through the current row's operations and never
// names a device. This console build has no screen driver: start-up makes
// the `error` row current (every drawing operation fails, so a plot reports
// that it cannot open a viewport); hardcopy switches to one of the file
// devices (postscript, hpgl, plot5) for one plot and back again:
//   1. DevSwitch(name) saves the current device, selects the named row and
//      calls its init, which fills the row's integers from the settings;
//   2. the graph code opens a graph (openGraph), draws lines, arcs and
//      texts, selects line styles and colours, and updates;
//   3. DevSwitch(nullptr) calls close and makes the saved device current.
//
// Coordinates are device units. Every device maps data to device
// coordinates through the one transform disp_data_to_screen.
#pragma once

#include <cstdio>

struct graph_record;

// The request and answer of a device's input operation. Kind 2 asks for
// one character; the command reader polls with such a request before it
// reads each character itself and does not use the answer.
struct display_request {
    int kind;
    FILE* stream;
};
struct display_response {
    int kind;
};
enum : int { DISP_REQUEST_CHAR = 2, DISP_REQUEST_IPLOT = 4, DISP_ANSWER_ERROR = 0 };

// One row of the device table. Every operation returns 0 for success;
// openGraph returns 1 when it fails.
struct display_device {
    const char* name;
    int originX;
    int originY;
    int width;
    int height;
    int lineStyleCount;
    int colorCount;
    int (*init)();
    int (*openGraph)(graph_record* graph);
    int (*close)();
    int (*clear)();
    int (*drawLine)(int x1, int y1, int x2, int y2);
    int (*drawArc)(int x0, int y0, int radius, double start, double sweep);
    int (*drawText)(const char* text, int x, int y);
    int (*reserved8)();
    int (*reserved9)();
    int (*setLinestyle)(int style);
    int (*setColor)(int color);
    int (*update)();
    int (*reserved13)();
    int (*reserved14)();
    int (*reserved15)();
    int (*input)(display_request* request, display_response* response);
    int (*dataToScreen)(graph_record* graph, double x, double y, int* screenX, int* screenY);
};

// Rows of the table, in table order.
enum : int { DISP_ERROR = 0, DISP_PLOT5 = 1, DISP_POSTSCRIPT = 2, DISP_HPGL = 3, DISP_PRINTF = 4, DISP_ROWS = 5 };
extern display_device disp_table[DISP_ROWS];

// The current device (the printf row until disp_init runs) and the device
// saved by DevSwitch (null when none is).
extern display_device* disp_current;
extern display_device* disp_saved;

// Start-up: the warning that there is no screen, then the error row.
void disp_init();
// The first row named exactly so; the error row after an internal-error
// report when none is.
display_device* disp_find(const char* name);
// With a name: save the current device, select and initialise the named
// one (0), or report and change nothing (1). Without: close the current
// device and return to the saved one.
int DevSwitch(const char* name);

// The data-to-device transform every device uses, logarithmic axes
// included; results are clamped into the int range.
int disp_data_to_screen(graph_record* graph, double x, double y, int* screenX, int* screenY);

// The generic input operation (reads nothing).
int disp_generic_input(display_request* request, display_response* response);

// The current device's update, when there is a current device.
void disp_update();
// The arc wrapper of the polar and Smith grids.
int disp_draw_arc(int x0, int y0, int radius, double start, double sweep);

// Back to the state before start-up, the rows' integers as built (tests).
void disp_reset();
