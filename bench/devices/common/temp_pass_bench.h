// The temperature-pass benchmark of compact-model kinds, timed inside the
// process: for each kind, N instances of one geometry on shared nodes, the
// pass alone after the set-up, in ns per instance; the size records it
// leaves (one: so one parameter check) and the blocks it allocates per
// pass (operator new and the system allocator's calloc, which mem_alloc
// uses; the program links with -Wl,--wrap=calloc). Each figure is the
// median of several runs (the machine is shared).
//
// Usage of the programs: <bench> [--instances N] [--runs R]
#pragma once

#include "circuit/circuit.h"

#include <atomic>
#include <cstdio>

struct TempPassBench {
    const char* kind; // the registry's name
    const char* modelCard; // ".model p1 ..." (the instances use p1)
    const char* nodes; // the instance card's nodes, e.g. "d g 0 0"
    int (*records)(const CircuitRecord* circuit, const char* kind); // the size records the pass left
};

// The system allocator's blocks so far (the wrapped calloc).
extern std::atomic<long> benchCallocs;

// Starts the simulator for a bench inside the process: its own reports go
// to /dev/null (a check's log to the working directory); the stream
// returned is the standard output it had, for the figures (null when that
// fails).
FILE* bench_start_simulator();

// The pass of one kind, its figures to the report; false when its deck
// does not set up or the pass fails.
bool bench_temp_pass_kind(const TempPassBench& bench, int instances, int runs, FILE* report);

// Each kind in turn; 1 when a deck does not set up or a pass fails.
int bench_temp_pass(int argc, char** argv, const TempPassBench* kinds, int count);
