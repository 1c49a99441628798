/*
 * Settles hardcopy settings and looks after the output file that the drivers draw into. A driver
 * opens the file through the graph's device data, which holds its name, then replaces that data
 * with its own state. The name is therefore kept apart, in one shared string, so that closing can
 * still report it.
 */
#include "frontend/plotting/hardcopy_settings.h"

#include "frontend/plotting/graph.h"

#include "frontend/vars/variables.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

double hcopy_scale(double previous)
{
    char text[512];
    if (!cp_getvar("hcopyscale", CP_TEXT, text, sizeof text))
        return 1.0;
    double scale = previous;
    double read = 0;
    // With "2.5" the scale is 2.5; "12" is read but fails the range test and gives 1.
    if (std::sscanf(text, "%lf", &read) == 1)
        scale = read;
    return scale > 0 && scale <= 10 ? scale : 1.0;
}

bool hcopy_int_setting(const char* name, int* value)
{
    char text[512];
    // "12pt" reads as 12; unset or unreadable text leaves *value as the caller set it.
    return cp_getvar(name, CP_TEXT, text, sizeof text) && std::sscanf(text, "%d", value) == 1;
}

int hcopy_clamp(int value, int least, int greatest)
{
    return value < least ? least : value > greatest ? greatest : value;
}

namespace {

// The name of the file a hardcopy writes (one at a time).
std::string hcopyFileName;

} // namespace

FILE* hcopy_open_graph_file(graph_record* graph, const char* mode)
{
    const char* name = static_cast<const char*>(graph->device_data);
    FILE* file = name ? std::fopen(name, mode) : nullptr;
    if (!file) {
        // Printed before the release below, because name points into the device data.
        std::perror(name ? name : "(null)");
        mem_release(graph->device_data);
        graph->device_data = nullptr;
        run_error_count();
        return nullptr;
    }
    hcopyFileName = name;
    return file;
}

void hcopy_close_file(FILE* file)
{
    bool failed = std::ferror(file) != 0;
    int error = errno;
    // Buffered output is written here, so a full disk may show only now; the stream's error flag
    // had to be read before it.
    if (std::fclose(file) != 0) {
        failed = true;
        error = errno;
    }
    if (!failed)
        return;
    std::fprintf(stderr, "%s: %s\n", hcopyFileName.c_str(), std::strerror(error));
    run_error_count();
}

void hcopy_set_state(graph_record* graph, void* state)
{
    mem_release(graph->device_data);
    graph->device_data = state;
}

void hcopy_release_graph(bool kept, int id)
{
    if (kept || id == 0)
        return;
    graph_destroy(id);
    gr_current = graph_find(1);
}
