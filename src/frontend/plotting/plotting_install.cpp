/*
 * Connects the graphics code to the front end by storing its functions in plotHooks, and returns
 * the state of that code to its start for tests. The two are independent: plotting_reset leaves
 * the hooks installed.
 */
#include "frontend/plotting/plotting.h"

#include "frontend/plotting/devices.h"
#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"
#include "frontend/plotting/graph_state.h"
#include "frontend/plotting/plot_commands.h"
#include "frontend/plotting/plot_driver.h"

#include "frontend/vectors/plot_hooks.h"

namespace {

// The command reader's poll: a one-character request the device answers
// without reading anything.
void plotting_input_poll(FILE* stream)
{
    // Polling may happen while no device is current; the call below would then go through a null
    // pointer.
    if (!disp_current)
        return;
    display_request request { DISP_REQUEST_CHAR, stream };
    // The device needs a place for its answer, but the poll discards it.
    display_response response {};
    disp_current->input(&request, &response);
}

} // namespace

void plotting_install()
{
    plotHooks.plot = com_plot_driver;
    plotHooks.asciiplot = com_asciiplot_driver;
    plotHooks.hardcopy = com_hardcopy_driver;
    plotHooks.gnuplot = com_gnuplot_driver;
    plotHooks.wrdata = com_wrdata_driver;
    plotHooks.xgraph = com_xgraph_driver;
    plotHooks.plotit = plotit;
    plotHooks.tracePoint = gr_trace_point;
    plotHooks.endRunIplots = gr_end_run_iplots;
    plotHooks.traceHeaderPending = gr_trace_header_pending;
    plotHooks.deviceUpdate = disp_update;
    plotHooks.inputPoll = plotting_input_poll;
}

void plotting_reset()
{
    graph_reset();
    disp_reset();
    ps_device_reset();
    gl_device_reset();
    plot5_device_reset();
    // Also releases the label texts that the plot settings own.
    plot_settings_reset();
    gr_state = GraphDrawingState {};
}
