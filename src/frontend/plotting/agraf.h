// The ASCII plot: vectors printed as a character plot on the command output,
// one text row per point down the page, the values across.
//   1. the layout: number width, margins, the value column, field width;
//   2. point characters for the vectors;
//   3. the y axis rounded to whole multiples of a power of ten, and its
//      ticks (4 to 7 intervals where they divide the span);
//   4. one row per point of the x scale: each vector interpolated at the
//      row's x and marked in its column (two marks in a cell print "X");
//   5. the output: rules, title, legend, the axis lines, the rows, with a
//      page break every `height` lines unless nobreak or nopage is set.
#pragma once

struct vec_record;
struct plot_record;

// The y range is rounded here and written back.
void ft_agraf(const double* xlims, double* ylims, vec_record* xscale, plot_record* plot, vec_record* vectors,
              bool xlog);
