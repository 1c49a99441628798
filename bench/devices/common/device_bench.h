// What the device benchmarks share: a replaced operator new that counts
// its calls (a load must make none), the clock, a deck run through a
// program several times, and the statistics lines of its output.
#pragma once

#include <atomic>
#include <string>

// The operator new calls made so far.
extern std::atomic<long> benchAllocations;

// Seconds of a steady clock.
double bench_now();

struct BenchRun {
    double seconds = 1e300; // the median of the runs
    std::string output; // of the last run
    int status = -1;
};

// Runs `command deck > out 2>&1` `runs` times on the deck text written to
// a temporary file.
BenchRun bench_spawn(const std::string& command, const std::string& deckText, int runs);

// The value of a "label = value" line of the statistics (-1 when none).
double bench_statistic(const std::string& output, const std::string& label);
