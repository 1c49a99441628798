// Curves: one vector drawn on the current graph against its scale (or, in
// one-value mode, real part against imaginary part), as straight lines, as
// pieces of a polynomial fitted through a sliding window of points, or
// resampled onto an even grid; every segment is clipped to the viewport
// rectangle or to the grid circle.
#pragma once

struct vec_record;

// Draws the vector; with `incremental` (redraws and incremental plots) the
// curve is not added to the graph again and the graph's degree is used.
void plotcurve(vec_record* vector, vec_record* scale, bool incremental);
// The fitted polynomial between two abscissas in polysteps + 1 segments.
void poly_piece_draw(const double* coefficients, vec_record* vector, int degree, bool inverted, double from,
                     double to);

// 0 when (part of) the segment is inside, the end points moved onto the
// boundary; 1 when the segment lies wholly outside.
int clip_to_rect(int* x1, int* y1, int* x2, int* y2, int left, int bottom, int right, int top);
int clip_to_circle(int* x1, int* y1, int* x2, int* y2, int cx, int cy, int radius);

// The position of x on a character axis of n steps over the range.
int ascii_column(const double* range, int n, bool logarithmic, double x);
