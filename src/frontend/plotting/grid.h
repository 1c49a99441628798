// Grid layout and axes: the data limits of a graph become a data window
// with round limits, tick spacings that suit the drawing area and the font,
// unit texts with an engineering prefix and room for the tick labels.
//
// gr_fixgrid (called by gr_layout) lays out both axes: the y axis first,
// whose labels decide the x offset, then the x axis; a logarithmic axis
// takes whole decades and minor subdivisions; polar and Smith grids go to
// their own set-up, which makes the plotting area square around the grid
// circle. gr_draw_grid then draws the labels, grid lines and tick labels.
#pragma once

struct graph_record;

void gr_fixgrid(graph_record* graph, double xdelta, double ydelta, int xtype, int ytype);
void gr_draw_grid(graph_record* graph);

// Circular grids.
void polargrid(graph_record* graph);
void smithgrid_setup(graph_record* graph);
void polargrid_draw(graph_record* graph);
void drawsmithgrid(graph_record* graph);
// The polar grid's labels: a circle's multiple across the grid centre from
// the data origin, and a radial line's angle beyond the line's drawn end.
void polar_circle_label(const graph_record* graph, int multiple, int r, int e, double theta);
void polar_angle_label(const graph_record* graph, int degrees, int endX, int endY, double angle);

// Shared by both: the viewport made square around the grid circle, and the
// data window made square (the narrower direction widened on both sides).
void gr_square_layout(graph_record* graph);
void gr_square_window(graph_record* graph);
// The pieces (start, sweep; at most two) of an arc that lie inside the grid
// circle; the count.
int gr_arc_pieces(int cx, int cy, int radius, int gridCx, int gridCy, int gridRadius, double start, double sweep,
                  double pieces[2][2]);
// Draws the part of the arc inside the grid circle; the angle where the
// drawn part begins, -1 for an arc of radius 0.
double arc_clipped(int cx, int cy, int radius, int gridCx, int gridCy, int gridRadius, double start, double sweep);
