// Graphs: one drawing of vectors on the current display device.
//
// Graphs live in a database of 16 buckets keyed by an identifier that is
// never reused; one graph is current, and a context stack lets a hardcopy,
// a redraw or an incremental plot draw on another graph and come back.
// A plot command sets a graph up with gr_init:
//   1. a new graph, current, with the hardcopy file as its device data;
//   2. point characters, tick marks and the tick list from the variables;
//   3. the device opens it (openGraph) and clears it;
//   4. offsets, spacings, grid kind, style, unit types and labels;
//   5. layout (gr_layout, which fixes the axes) and the grid drawn;
//   6. the line-style and colour counters for its curves.
// Curves are then added (gr_add_curve: style, colour, legend) and drawn
// segment by segment (gr_draw_point, which clips to the viewport or the
// grid circle).
//
// The two per-point hooks of a run live here too: execution traces
// (gr_trace_point) and incremental plots (iplot), with the clean-up when a
// run's plot ends (gr_end_run_iplots).
#pragma once

struct vec_record;
struct plot_record;

// One axis as the grid code lays it out: a linear axis uses the first
// group, a logarithmic one the second; a circular grid keeps its circle in
// the third (radius and multiples in the x record, each centre in its own
// axis's record).
struct graph_axis {
    char units[32];
    int step_units;
    int step_count;
    double span;
    double lower;
    double upper;
    double scale;
    double label_factor;
    int digits;
    int high_decade;
    int low_decade;
    int decade_units;
    int subdivisions;
    int decades_per_label;
    int radius;
    int centre;
    double circle_lowest;
    double circle_highest;
    int circle_exponent;
};

struct graph_grid {
    int gridtype;
    int circular;
    graph_axis xaxis;
    graph_axis yaxis;
    int xtype;
    int ytype;
    int xsized;
    int ysized;
    double xdelta;
    double ydelta;
    char* xlabel;  // owned
    char* ylabel;  // owned
};

struct graph_curve {
    vec_record* vector;
    bool owned;  // a copy the graph frees with itself
    graph_curve* next;
};

struct graph_record {
    int graph_id;
    graph_curve* curves;
    char* plot_name;
    int one_value;
    int degree;
    int current_color;
    int current_linestyle;
    int viewport_height;
    int viewport_width;
    int viewport_x_offset;
    int viewport_y_offset;
    int absolute_x;
    int absolute_y;
    int absolute_width;
    int absolute_height;
    double data_xmin;
    double data_ymin;
    double data_xmax;
    double data_ymax;
    double window_xmin;
    double window_ymin;
    double window_xmax;
    double window_ymax;
    double window_width;
    double window_height;
    double x_per_unit;
    double y_per_unit;
    int ticmarks;
    double* ticlist;
    int font_width;
    int font_height;
    int plot_style;
    graph_grid grid;
    char* command_text;
    void* device_data;  // owned (mem_alloc): a file name, then the driver's state
    graph_record* bucket_next;
};

extern graph_record* gr_current;

// ---- Database and context ------------------------------------------------

graph_record* graph_new();
graph_record* graph_find(int id);
// 1 when destroyed; 0 when deferred to the end of a run or unknown.
int graph_destroy(int id);
void graph_push_context(graph_record* graph);
void graph_pop_context();

// ---- Drawing ---------------------------------------------------------------

int gr_init(const char* file, const double* xlims, const double* ylims, const char* xname, const char* title,
            int gridtype, int plottype, const char* xlabel, const char* ylabel, int xtype, int ytype,
            const char* plotId, const char* commandText, double xdelta, double ydelta);
void gr_add_curve(vec_record* vector, bool copy);
void gr_draw_point(vec_record* vector, int index, double x, double y, double px, double py);
void gr_draw_legend(graph_record* graph, vec_record* vector);
void gr_layout(graph_record* graph);
void gr_rescale_redraw();
void gr_show_message(const char* text);
int gr_fold_styles(graph_record* graph);

// ---- Run hooks ---------------------------------------------------------------

int iplot(plot_record* plot, int id);
void gr_trace_point(plot_record* plot);
void gr_end_run_iplots();
// The run driver marks the trace header pending when a run resumes.
void gr_trace_header_pending();

// Frees every graph, empties the context and resets the counters (tests).
void graph_reset();
