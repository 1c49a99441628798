// The plot driver behind every command that draws or exports vectors
// (plot, hardcopy, xgraph, asciiplot, gnuplot, wrdata) and the deck's .plot
// lines. plotit, in order:
//   1. the command text for the graph, from a copy of the words;
//   2. the plot keywords and their values are taken out of the words:
//      samep, limits, compression, index window, grid spacings, grid kind,
//      plot style, labels, nointerp (the settings persist between calls);
//   3. the rest is parsed and evaluated as vector expressions ("vs" gives
//      the vectors before it an x scale);
//   4. the vectors are prepared: families split, scales found, grid kind and
//      style taken from the vectors, pole-zero check, short vectors
//      extended, index window and compression, the Smith transform;
//   5. x and y ranges: given, or from the data, adjusted and checked;
//   6. the destination: "lpr" (the ASCII plot, transient plots resampled
//      onto the run's output step), "gnuplot", "writesimple", or a graph on
//      the current display device.
#pragma once

struct WordListNode;
struct vec_record;

// The settings kept from one call to the next.
struct PlotSettings {
    bool hasXlimits;
    double xlimits[2];
    bool hasYlimits;
    double ylimits[2];
    bool hasCompress;
    double compress;
    bool hasIndices;
    double indices[2];
    bool hasXdelta;
    double xdelta;
    bool hasYdelta;
    double ydelta;
    char* xlabel;  // owned; null when none
    char* ylabel;
    char* title;
    int nointerp;
    int gridtype;
    int plottype;
};
extern PlotSettings plot_settings;

// 1 when the destination was served, 0 otherwise. The caller's words are
// left as they are; file and destination may be null.
int plotit(const WordListNode* words, const char* file, const char* destination);

// The keyword operations (exact, case-sensitive, first match only). The
// list's head is never unlinked (the driver puts an empty word first).
// quiet: no syntax messages.
bool plot_take_numbers(WordListNode* list, const char* keyword, int n, double* values, bool quiet);
bool plot_take_flag(WordListNode* list, const char* keyword);
// A new copy of the word after the keyword, both unlinked; null when the
// keyword is absent (or last, with a message unless quiet).
char* plot_take_word(WordListNode* list, const char* keyword, bool quiet);

// A one-point vector lengthened to n points by repeating its value.
void vec_extend_to(vec_record* vector, int n);
// The index window, then the compression factor, applied in place.
void vec_compress(vec_record* vector);

// A range made drawable: (0, 0) becomes (-1, 1), a reversed range is
// swapped, a range of one value is opened by 10 % on each side.
void plot_adjust_range(double* range);

// The settings back to their first values (tests).
void plot_settings_reset();
