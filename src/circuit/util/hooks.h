// Calls from the lower libraries into the layers above them.
//
// The core and the utilities never include a front-end header: where they
// need the front end (a variable's value, running a control line, the
// measurement autostop test, ...) they call through this record, which the
// upper layers fill at start-up (and test fixtures fill as they need). A
// null entry means "none": the caller behaves as if the front end had no
// such thing to offer.
#pragma once

// The answers of plotVectorValues.
enum : int {
    PLOT_VECTOR_FOUND = 0,
    PLOT_VECTOR_MISSING = 1,
    PLOT_VECTOR_OTHER_LENGTH = 2,
};

struct UtilHooks {
    // The digit count that format_number uses; -1 while unset.
    int (*digitCount)();
    // An integer control-language variable: true and the value when it exists.
    bool (*intVariable)(const char* name, int* value);
    // A boolean control-language variable: true when it is set.
    bool (*boolVariable)(const char* name);
    // A real control-language variable.
    bool (*realVariable)(const char* name, double* value);
    // A text control-language variable, copied into a buffer of the given size.
    bool (*textVariable)(const char* name, char* buffer, int size);
    // Sets a real global variable.
    void (*setRealVariable)(const char* name, double value);
    // Removes a global variable.
    void (*removeVariable)(const char* name);
    // True when every transient measurement has succeeded (autostop).
    int (*measAutostopDone)();
    // False when measAutostopDone cannot be true in the run that starts
    // (autostop unset, results going to a raw file, or a measurement only
    // the end decides): asked once a run instead of once a point.
    int (*measAutostopWanted)();
    // Runs one command line of the control language.
    void (*runControlLine)(const char* line);
    // True when the current circuit's default task holds a job of this name.
    bool (*defaultTaskHasJob)(const char* name);
    // The values of the named vector of a plot that the raw-file reader
    // made (the real parts of a complex one), copied into `values` when the
    // vector has `length` points: PLOT_VECTOR_FOUND, or MISSING or
    // OTHER_LENGTH (nothing copied).
    int (*plotVectorValues)(void* plot, const char* name, int length, double* values);
    // The plots of a raw file, the file's last section first (null when
    // nothing could be read); the plot after one in that list; the release
    // of a whole list. The numerical devices read their initial-state files
    // through these.
    void* (*rawfilePlots)(const char* name);
    void* (*nextPlot)(void* plot);
    void (*releasePlots)(void* plots);
};

extern UtilHooks utilHooks;

// Resets every hook to none.
void util_hooks_reset();
