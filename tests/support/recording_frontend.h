// A front end for core tests: it records what the simulator reports (plots,
// points, attributes, messages) and keeps unique names in a small table of
// its own.
#pragma once

#include "circuit/frontend_interface.h"

#include <string>
#include <vector>

struct RecordedPlot {
    CircuitRecord* circuit = nullptr;
    JobHeader* job = nullptr;
    std::string analysisName;
    std::string refName;  // empty when the plot has no reference
    int refType = 0;
    int dataType = 0;
    std::vector<std::string> names;
    std::vector<double> references;             // real part of each point's reference
    std::vector<std::vector<double>> points;    // one entry per OUTpData: reals, or (re, im) pairs
    std::vector<std::pair<std::string, int>> attributes;  // name ("" for the scale) and attribute
    int reopenCount = 0;
    bool ended = false;
};

struct RecordedUid {
    char* text;
    int kind;
    NodeRecord* node;
};

struct RecordingFrontEnd {
    std::vector<RecordedPlot*> plots;
    std::vector<RecordedUid> uids;
    std::string errors;           // everything reportError wrote
    std::vector<int> stopAnswers; // answers of stopRequested in order; 0 once used up
    size_t stopCalls = 0;
};

// Installs a fresh recording front end as activeFrontEnd and returns it.
RecordingFrontEnd* recording_frontend_install();

// Releases the recorder (its plots and names) and clears activeFrontEnd.
void recording_frontend_remove();

// The installed recorder.
RecordingFrontEnd* recording_frontend();
