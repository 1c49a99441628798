// The temperature-pass benchmark of compact-model kinds (temp_pass_bench.h).
#include "temp_pass_bench.h"

#include "device_bench.h"

#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vectors/vectors.h"

#include "circuit/run.h"
#include "circuit/siminterface.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// Times the temperature pass of a device kind on a circuit set up once, and counts the memory
// blocks each pass takes. Callocs are counted here and operator new calls in benchAllocations.
std::atomic<long> benchCallocs { 0 };

extern "C" {
// These two names work with the linker's --wrap=calloc option, which sends calls of calloc to the
// wrapper and resolves the __real_ name to the library's own function. Calls made inside shared
// libraries are not counted.
void* __real_calloc(std::size_t count, std::size_t size);
void* __wrap_calloc(std::size_t count, std::size_t size)
{
    benchCallocs++;
    return __real_calloc(count, size);
}
}

namespace {

double bench_median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every transistor has the same W and L and the same nodes, so the instances differ only in name.
std::string bench_deck(const TempPassBench& bench, int instances)
{
    std::string text = std::to_string(instances) + " " + bench.kind + " transistors of one geometry\n";
    text += std::string(bench.modelCard) + "\nVD d 0 1\nVG g 0 1\n";
    char line[128];
    for (int i = 0; i < instances; i++) {
        std::snprintf(line, sizeof line, "M%d %s p1 W=10u L=1u\n", i, bench.nodes);
        text += line;
    }
    return text + ".end\n";
}

} // namespace

// Setup runs once and is not timed; only the temperature pass is repeated. Returns false, with a
// line in the report, when the deck, the setup or a pass fails.
bool bench_temp_pass_kind(const TempPassBench& bench, int instances, int runs, FILE* report)
{
    const std::string text = bench_deck(bench, instances);
    // The stream reads the string's own buffer, so the text must live until the deck has been
    // read.
    FILE* deck = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    inp_source_deck(deck, false, nullptr);
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    if (!circuit || CKTsetupDevices(circuit) != ERR_OK) {
        std::fprintf(report, "the %s deck did not load and set up\n", bench.kind);
        return false;
    }
    std::vector<double> perInstance;
    long news = 0;
    long callocs = 0;
    for (int r = 0; r < runs; r++) {
        const long newsBefore = benchAllocations.load();
        const long callocsBefore = benchCallocs.load();
        const double t0 = bench_now();
        const ErrorCode error = CKTtemperatureAll(circuit);
        const double t1 = bench_now();
        if (error) {
            std::fprintf(report, "%s temperature pass failed: %d\n", bench.kind, error);
            return false;
        }
        // Assigned, not summed: the report gives the blocks of the last pass, by which time
        // earlier passes have already run on this circuit.
        news = benchAllocations.load() - newsBefore;
        callocs = benchCallocs.load() - callocsBefore;
        perInstance.push_back(1e9 * (t1 - t0) / instances);
    }
    std::fprintf(report, "%d %s instances of one geometry, median of %d runs:\n", instances, bench.kind, runs);
    std::fprintf(report, "  temperature pass   %8.1f ns per instance\n", bench_median(perInstance));
    std::fprintf(report, "  size records       %8d (one parameter check each)\n", bench.records(circuit, bench.kind));
    std::fprintf(report, "  blocks per pass    %8ld calloc, %ld operator new\n", callocs, news);
    return true;
}

// Returns the stream for the figures, or null on failure. It is duplicated from stdout before
// stdout is sent to /dev/null, since a later duplicate would lead there too.
FILE* bench_start_simulator()
{
    cp_install_hooks();
    cp_lexer_init();
    vec_init();
    SIMinit();
    FILE* sink = std::fopen("/dev/null", "w");
    FILE* report = fdopen(dup(STDOUT_FILENO), "w");
    if (!sink || !report || !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        return nullptr;
    cp_std_out = cp_cur_out = sink;
    cp_interactive_input = 0;
    return report;
}

int bench_temp_pass(int argc, char** argv, const TempPassBench* kinds, int count)
{
    int instances = 10000;
    int runs = 9;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--instances") == 0)
            instances = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    FILE* report = bench_start_simulator();
    if (!report)
        return 1;
    // The kinds share one report, and the first that fails ends the benchmark with status 1.
    for (int k = 0; k < count; k++) {
        if (!bench_temp_pass_kind(kinds[k], instances, runs, report))
            return 1;
    }
    std::fclose(report);
    return 0;
}
