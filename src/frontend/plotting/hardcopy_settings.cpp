#include "frontend/plotting/hardcopy_settings.h"

#include "frontend/plotting/graph.h"

#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"

#include <cstdio>

double hcopy_scale(double previous)
{
    char text[512];
    if (!cp_getvar("hcopyscale", CP_TEXT, text, sizeof text))
        return 1.0;
    double scale = previous;
    double read = 0;
    if (std::sscanf(text, "%lf", &read) == 1)
        scale = read;
    return scale > 0 && scale <= 10 ? scale : 1.0;
}

bool hcopy_int_setting(const char* name, int* value)
{
    char text[512];
    return cp_getvar(name, CP_TEXT, text, sizeof text) && std::sscanf(text, "%d", value) == 1;
}

int hcopy_clamp(int value, int least, int greatest)
{
    return value < least ? least : value > greatest ? greatest : value;
}

FILE* hcopy_open_graph_file(graph_record* graph, const char* mode)
{
    const char* name = static_cast<const char*>(graph->device_data);
    FILE* file = name ? std::fopen(name, mode) : nullptr;
    if (!file) {
        std::perror(name ? name : "(null)");
        mem_release(graph->device_data);
        graph->device_data = nullptr;
    }
    return file;
}

void hcopy_set_state(graph_record* graph, void* state)
{
    mem_release(graph->device_data);
    graph->device_data = state;
}

void hcopy_release_graph(bool kept, int id)
{
    if (kept)
        return;
    graph_destroy(id);
    gr_current = graph_find(1);
}
