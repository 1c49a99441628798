// The settings the hardcopy devices read from variables when they are
// switched in.
#pragma once

#include <cstdio>

struct graph_record;

// hcopyscale read as a decimal number: a number above 0 and at most 10, else
// 1; unset gives 1; a text that is not a number keeps the previous scale
// (which is then tested in the same way).
double hcopy_scale(double previous);
// An integer setting given as text (hcopywidth, hcopyfontsize, ...): true
// and the value when it is set and reads as an integer.
bool hcopy_int_setting(const char* name, int* value);
int hcopy_clamp(int value, int least, int greatest);

// The file that the graph's device data names, opened for writing; on
// failure the system's message after the name, the device data cleared
// and null (the command has failed, and a batch run with it).
FILE* hcopy_open_graph_file(graph_record* graph, const char* mode);
// Closes the file of the last hcopy_open_graph_file; when a write to it
// failed (a full disk), the system's message after its name, and the
// command has failed.
void hcopy_close_file(FILE* file);
// The device data (the file name) replaced by the driver's state.
void hcopy_set_state(graph_record* graph, void* state);
// After the file is closed: the printed graph destroyed, unless it was kept,
// and graph 1 current again. Id 0: no graph was opened (its file could not
// be), so there is none to destroy.
void hcopy_release_graph(bool kept, int id);
