// Files for outside programs: the gnuplot writer (a data file and a command
// file, then gnuplot is started on the command file) and the plain data
// writer of wrdata.
//
// The data file has one row per point, up to the longest scale of the
// vectors: for each vector in chain order its scale's value and its own
// ("% e % e ", real parts), or "nan" twice once the vector or its scale has
// ended, which gnuplot skips.
//
// Every text the command file quotes (title, labels, vector and file names)
// is a single-quoted gnuplot string with each ' doubled, so that no text
// can end the string or run a command (gnuplot expands backquotes only in
// double-quoted strings).
#pragma once

#include <string>

struct vec_record;

// Ranges are pairs (least, greatest) or null; texts may be null.
void ft_write_gnuplot(const double* xlims, const double* ylims, const char* base, const char* title,
                      const char* xlabel, const char* ylabel, vec_record* vectors);
void ft_write_simple(const char* base, vec_record* vectors);

// A single-quoted gnuplot string.
std::string gnuplot_quote(const char* text);

// Starts gnuplot on the command file without waiting for it (earlier runs
// that have ended are reaped); 0, or the error number of a failed start.
int gnuplot_start(const std::string& commandFile);
