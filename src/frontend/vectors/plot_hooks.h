// The one way from the front end to the graphics library (zn_plotting),
// which sits above it: a record of operations that the program's start-up
// fills (plotting_install) and the front end calls. A null entry means the
// graphics are not there: a command then says it is not implemented, and
// the other calls do nothing.
#pragma once

#include <cstdio>

struct WordListNode;
struct plot_record;

struct PlotHooks {
    // The command handlers of plot, asciiplot, hardcopy, gnuplot, wrdata
    // and xgraph.
    void (*plot)(WordListNode* words);
    void (*asciiplot)(WordListNode* words);
    void (*hardcopy)(WordListNode* words);
    void (*gnuplot)(WordListNode* words);
    void (*wrdata)(WordListNode* words);
    void (*xgraph)(WordListNode* words);
    // The plot driver, for the deck's .plot lines (destination "lpr").
    int (*plotit)(const WordListNode* words, const char* file, const char* destination);
    // Output collection: after every point of a run kept in memory, and
    // when a run's plot ends.
    void (*tracePoint)(plot_record* plot);
    void (*endRunIplots)();
    // A resumed run shows the execution-trace header again.
    void (*traceHeaderPending)();
    // The current display device's update (quit, an abandoned command).
    void (*deviceUpdate)();
    // The command reader polls the display device before each character.
    void (*inputPoll)(FILE* stream);
};

extern PlotHooks plotHooks;

// The rows of the command table.
void com_plot(WordListNode* words);
void com_asciiplot(WordListNode* words);
void com_hardcopy(WordListNode* words);
void com_gnuplot(WordListNode* words);
void com_wrdata(WordListNode* words);
void com_xgraph(WordListNode* words);

// Every hook back to none (tests).
void plot_hooks_reset();
