// A recording run operation for core tests, put into the AC and OP rows of
// a copy of the analysis table, and the set-up of a simulator for tests:
// the recording front end, a device list with the test device, the
// simulator record and that analysis table.
#pragma once

#include "circuit/circuit.h"
#include "circuit/frontend_interface.h"
#include "circuit/task.h"

#include <functional>
#include <string>
#include <vector>

struct TestAnalysisRun {
    std::string jobName;
    int type;
    int reset;
};

struct TestAnalysisRecorder {
    std::vector<TestAnalysisRun> runs;
    // The result of each run in order; 0 once used up.
    std::vector<ErrorCode> results;
    // Called by every run before it answers, when set.
    std::function<ErrorCode(CircuitRecord*)> action;
};

extern TestAnalysisRecorder testAnalysis;

// The recording run operation.
ErrorCode test_analysis_run(CircuitRecord* circuit, int reset);

// Installs the recording front end, a device list with the test device at
// `deviceType`, the simulator record as activeSimulator, and a copy of the
// analysis table whose AC and OP rows run test_analysis_run (every other
// row has no run operation). Clears the
// logs of the test device and the test analysis.
void test_simulator_install(int deviceType = 17);

// Undoes test_simulator_install.
void test_simulator_remove();

// A uid of the recording front end for a name (kind UID_INSTANCE,
// UID_MODEL, ...).
char* test_uid(const char* name, int kind);
