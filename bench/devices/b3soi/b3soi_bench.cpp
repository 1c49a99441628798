// The B3SOI kinds' costs, timed inside the process:
//
//   temp     N B3SOIPD instances of one geometry (floating body, w 10u,
//            l 1u) on shared nodes: the temperature pass alone, after the
//            set-up, in ns per instance; the size records it leaves (one:
//            so one parameter check), and the blocks it allocates (one, the
//            record: operator new and the system allocator's calloc, which
//            mem_alloc uses).
//
// Each figure is the median of several runs (the machine is shared).
//
// Usage: b3soi_bench [--instances N] [--runs R]
#include "device_bench.h"

#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vectors/vectors.h"

#include "circuit/circuit.h"
#include "circuit/run.h"
#include "circuit/siminterface.h"
#include "devices/soi/b3soipd/b3soipd_defs.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

std::atomic<long> benchCallocs { 0 };

extern "C" {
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

std::string bench_deck(int instances)
{
    std::string text = std::to_string(instances) + " B3SOIPD transistors of one geometry\n";
    text += ".model p1 nmos level=57 tox=1e-8 tsi=1e-7 tbox=3e-7\nVD d 0 1\nVG g 0 1\n";
    char line[96];
    for (int i = 0; i < instances; i++) {
        std::snprintf(line, sizeof line, "M%d d g 0 0 p1 W=10u L=1u\n", i);
        text += line;
    }
    return text + ".end\n";
}

int records(const CircuitRecord* circuit)
{
    const int type = CKTdeviceTypeIndex("B3SOIPD");
    int count = 0;
    for (const ModelHeader* model = circuit->modelHeads[type]; model; model = model->nextModel) {
        for (const B3SOIPDsizeParam* s = reinterpret_cast<const B3SOIPDmodel*>(model)->sizeList; s; s = s->next)
            count++;
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    int instances = 10000;
    int runs = 9;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--instances") == 0)
            instances = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    cp_install_hooks();
    cp_lexer_init();
    vec_init();
    SIMinit();
    FILE* sink = std::fopen("/dev/null", "w");
    // The simulator's own reports go to /dev/null (the check's log to the
    // working directory), the figures to the standard output it had.
    FILE* report = fdopen(dup(STDOUT_FILENO), "w");
    if (!sink || !report || !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        return 1;
    cp_std_out = cp_cur_out = sink;
    cp_interactive_input = 0;
    const std::string text = bench_deck(instances);
    FILE* deck = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    inp_source_deck(deck, false, nullptr);
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    if (!circuit || CKTsetupDevices(circuit) != ERR_OK) {
        std::fprintf(report, "the deck did not load and set up\n");
        return 1;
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
            std::fprintf(report, "temperature pass failed: %d\n", error);
            return 1;
        }
        news = benchAllocations.load() - newsBefore;
        callocs = benchCallocs.load() - callocsBefore;
        perInstance.push_back(1e9 * (t1 - t0) / instances);
    }
    std::fprintf(report, "%d B3SOIPD instances of one geometry, median of %d runs:\n", instances, runs);
    std::fprintf(report, "  temperature pass   %8.1f ns per instance\n", bench_median(perInstance));
    std::fprintf(report, "  size records       %8d (one parameter check each)\n", records(circuit));
    std::fprintf(report, "  blocks per pass    %8ld calloc, %ld operator new\n", callocs, news);
    std::fclose(report);
    return 0;
}
