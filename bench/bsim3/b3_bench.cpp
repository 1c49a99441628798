// What the BSIM3 kinds' load benchmarks share (b3_bench.h).
#include "b3_bench.h"

#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vectors/vectors.h"

#include "circuit/circuit.h"
#include "circuit/siminterface.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <sstream>
#include <unistd.h>

// Counts the calls of the replaced operator new below across the whole program; direct malloc
// calls don't show up. It is atomic because loads may allocate on several threads.
std::atomic<long> benchAllocations { 0 };
// Null until bench_start succeeds, so that must come before bench_time or bench_chains prints.
FILE* benchReport = nullptr;

// Takes a copy, so sorting leaves the caller's run order alone. The list must not be empty; an
// even count gives the upper middle value, 3 for {1, 2, 3, 4}.
double bench_median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double bench_least(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double bench_now()
{
    // The clock's origin is arbitrary, so only differences between two calls mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

FILE* bench_text_stream(const std::string& text)
{
    FILE* deck = std::tmpfile();
    std::fputs(text.c_str(), deck);
    // Without the rewind a reader would start at the end of the text. The temporary file vanishes
    // when the stream is closed, which is left to the caller.
    std::rewind(deck);
    return deck;
}

std::string bench_load_deck(const char* title, const char* models, int instances)
{
    std::ostringstream text;
    // The supply card follows the models directly, so the models text must end with a newline.
    text << instances << " " << title << " stages\n" << models << "VDD vdd 0 3.3\nVG g 0 1.2\n";
    for (int i = 0; i < instances; i++)
        text << "M" << i << " d" << i << " g 0 0 n1 W=10u L=1u\nR" << i << " vdd d" << i << " 10k\n";
    return text.str() + ".end\n";
}

std::string bench_chain_deck(const char* models, int chains, int stages)
{
    std::ostringstream text;
    text << chains << " chains of " << stages << " CMOS inverters\n" << models
         << ".subckt inv in out vdd\nM1 out in 0 0 n1 W=10u L=1u\nM2 out in vdd vdd p1 W=20u L=1u\n"
            "C1 out 0 0.1p\n.ends\nVDD vdd 0 3.3\nVIN c0 0 pulse(0 3.3 1n 0.1n 0.1n 100n 200n)\n";
    for (int c = 0; c < chains; c++) {
        for (int s = 1; s <= stages; s++) {
            text << "X" << c << "_" << s << " ";
            if (s == 1)
                text << "c0";
            else
                text << "n" << c << "_" << s - 1;
            text << " n" << c << "_" << s << " vdd inv\n";
        }
    }
    // bench_chains looks up this same node by name after the run.
    text << ".print tran v(n0_" << stages << ")\n.tran 0.1n 400n\n.end\n";
    return text.str();
}

namespace {

// The first time v rises through 1.65 V, linearly between points.
double bench_rising_crossing(const vec_record* time, const vec_record* v)
{
    // A missing vector fails the loop condition, so the result is -1 as for a wave that never
    // rises.
    for (int k = 1; time && v && k < v->vr_length && k < time->vr_length; k++) {
        const double a = v->vr_real[k - 1];
        const double b = v->vr_real[k];
        // These bounds ensure b > a, so the division is sound. With 1.5 V at 10 ns and 1.8 V at
        // 10.1 ns, the crossing is at 10.05 ns.
        if (a < 1.65 && b >= 1.65)
            return time->vr_real[k - 1] + (1.65 - a) * (time->vr_real[k] - time->vr_real[k - 1]) / (b - a);
    }
    return -1.0;
}

} // namespace

// Needs at least one run, since the median and least of an empty list are undefined.
void bench_chains(const char* models, int chains, int stages, int runs, const char* label)
{
    const std::string deck = bench_chain_deck(models, chains, stages);
    std::vector<double> wall, load, factor, solve;
    int iterations = 0, accepted = 0;
    double crossing = -1.0;
    for (int r = 0; r < runs; r++) {
        // Each run reads the deck afresh, outside the timed span, so no run starts from the state
        // of the one before.
        inp_source_deck(bench_text_stream(deck), false, nullptr);
        CircuitRecord* circuit = current_circ->ci_circuit;
        const double start = bench_now();
        cp_evloop("tran 0.1n 400n");
        wall.push_back(bench_now() - start);
        const CircuitStatistics* stats = circuit->statistics;
        load.push_back(stats->tranLoadTime);
        factor.push_back(stats->tranFactorTime);
        solve.push_back(stats->tranSolveTime);
        // The counts and the crossing are overwritten each time, so the report shows those of the
        // last run, while the times are medians over all runs.
        iterations = stats->transientIterations;
        accepted = stats->acceptedPoints;
        const std::string node = "v(n0_" + std::to_string(stages) + ")";
        crossing = bench_rising_crossing(vec_get("time"), vec_get(node.c_str()));
        // The statistics and vectors must be read before this point, as these two commands discard
        // the plots and the circuit.
        cp_evloop("destroy all");
        cp_evloop("remcirc");
    }
    std::fprintf(benchReport,
        "chains: %d x %d inverters (%d transistors), %s, tran 0.1n 400n: %.3f s wall (median of %d; least %.3f), "
        "%d transient iterations, %d accepted points; load %.3f s, factor %.3f s, solve %.3f s; "
        "stage %d of chain 0 rises through 1.65 V at %.4g s\n",
        chains, stages, 2 * chains * stages, label, bench_median(wall), runs, bench_least(wall), iterations, accepted,
        bench_median(load), bench_median(factor), bench_median(solve), stages, crossing);
}

bool bench_start()
{
    cp_install_hooks();
    cp_lexer_init();
    vec_init();
    SIMinit();
    FILE* sink = std::fopen("/dev/null", "w");
    if (!sink)
        return false;
    // The simulator's own reports go to /dev/null (the check's log to the
    // working directory), the figures to the standard output it had.
    benchReport = fdopen(dup(STDOUT_FILENO), "w");
    // The report stream holds a duplicate of the original descriptor, made before stdout is
    // redirected; in the other order the figures would go to /dev/null too.
    if (!benchReport || !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        return false;
    cp_std_out = cp_cur_out = sink;
    cp_interactive_input = 0;
    return true;
}

void* operator new(std::size_t size)
{
    // Relaxed order is enough for a plain tally that guards no other data.
    benchAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// The memory came from malloc, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
