// What the BSIM3 kinds' load benchmarks share: a replaced operator new that
// counts its calls (a load must make none), the clock and medians, the
// decks of N independent common-source stages and of C chains of S CMOS
// inverters on a pair of model cards, the timing of load calls, the
// chains' run with its statistics, and the program's start (the
// simulator's reports to /dev/null, the figures to the standard output).
#pragma once

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

extern std::atomic<long> benchAllocations;
// Where the figures go.
extern FILE* benchReport;

double bench_median(std::vector<double> values);
double bench_least(const std::vector<double>& values);
double bench_now();
FILE* bench_text_stream(const std::string& text);

// `instances` stages: M<i> d<i> g 0 0 n1 W=10u L=1u behind 10k from 3.3 V,
// the gate at 1.2 V; `models` holds the cards n1 and p1.
std::string bench_load_deck(const char* title, const char* models, int instances);
// The inverter chains (n1 10u/1u, p1 20u/1u, 0.1 pF per stage, VDD 3.3 V,
// pulse(0 3.3 1n 0.1n 0.1n 100n 200n), "tran 0.1n 400n"); gnucap reads the
// same text (its .print must come before the .tran, which it runs as it
// reads).
std::string bench_chain_deck(const char* models, int chains, int stages);

// `calls` calls of load() per run; ns per instance per call and the
// allocations during the calls.
template <typename Load>
void bench_time(const char* what, int instances, int calls, int runs, Load&& load)
{
    std::vector<double> perCall;
    long allocations = 0;
    for (int r = 0; r < runs; r++) {
        const long before = benchAllocations.load();
        const double start = bench_now();
        for (int k = 0; k < calls; k++)
            load();
        const double seconds = bench_now() - start;
        allocations += benchAllocations.load() - before;
        perCall.push_back(1e9 * seconds / (static_cast<double>(calls) * instances));
    }
    std::fprintf(benchReport, "  %-28s %8.1f ns per instance per call (median of %d; least %.1f), %ld allocations\n", what,
        bench_median(perCall), runs, bench_least(perCall), allocations);
}

// The chains run `runs` times: wall time, Newton iterations, accepted
// points, load against factor and solve, and when the last stage of chain
// 0 rises through 1.65 V; `label` says how the loads ran ("1 thread").
void bench_chains(const char* models, int chains, int stages, int runs, const char* label);

// The simulator started with its reports to /dev/null and the figures to
// the standard output it had; false when that failed.
bool bench_start();
