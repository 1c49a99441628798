// The B3SOI kinds' costs, timed inside the process:
//
//   temp     N instances of one geometry (four-node card, w 10u, l 1u)
//            on shared nodes, for each kind (B3SOIPD, B3SOIFD, B3SOIDD):
//            the temperature pass alone, after the
//            set-up, in ns per instance; the size records it leaves (one:
//            so one parameter check), and the blocks it allocates (one, the
//            record: operator new and the system allocator's calloc, which
//            mem_alloc uses).
//
// B3SOIFD's pass runs with a film term of the bench's own (this build has
// none, and the pass stops without one). Each figure is the median of
// several runs (the machine is shared).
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
#include "devices/soi/b3soifd/b3soifd_defs.h"
#include "devices/soi/common/b3soi_records.h"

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

void bench_film_term(const B3SOIFDfilmTermArgs&, B3SOIFDfilmTermValue*) { }

double bench_median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One kind of the family: its name in the device list and its level.
struct BenchKind {
    const char* name;
    int level;
};

std::string bench_deck(const BenchKind& kind, int instances)
{
    std::string text = std::to_string(instances) + " " + kind.name + " transistors of one geometry\n";
    text += ".model p1 nmos level=" + std::to_string(kind.level) + " tox=1e-8 tsi=1e-7 tbox=3e-7\nVD d 0 1\nVG g 0 1\n";
    char line[96];
    for (int i = 0; i < instances; i++) {
        std::snprintf(line, sizeof line, "M%d d g 0 0 p1 W=10u L=1u\n", i);
        text += line;
    }
    return text + ".end\n";
}

int records(const CircuitRecord* circuit, const BenchKind& kind)
{
    const int type = CKTdeviceTypeIndex(kind.name);
    int count = 0;
    for (const ModelHeader* model = circuit->modelHeads[type]; model; model = model->nextModel) {
        for (const B3SOIsizeParam* s = reinterpret_cast<const B3SOImodel*>(model)->sizeList; s; s = s->next)
            count++;
    }
    return count;
}

// The temperature pass of one kind's deck; false when it does not run.
bool bench_kind(const BenchKind& kind, int instances, int runs, FILE* report)
{
    const std::string text = bench_deck(kind, instances);
    FILE* deck = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    inp_source_deck(deck, false, nullptr);
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    if (!circuit || CKTsetupDevices(circuit) != ERR_OK) {
        std::fprintf(report, "the %s deck did not load and set up\n", kind.name);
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
            std::fprintf(report, "%s temperature pass failed: %d\n", kind.name, error);
            return false;
        }
        news = benchAllocations.load() - newsBefore;
        callocs = benchCallocs.load() - callocsBefore;
        perInstance.push_back(1e9 * (t1 - t0) / instances);
    }
    std::fprintf(report, "%d %s instances of one geometry, median of %d runs:\n", instances, kind.name, runs);
    std::fprintf(report, "  temperature pass   %8.1f ns per instance\n", bench_median(perInstance));
    std::fprintf(report, "  size records       %8d (one parameter check each)\n", records(circuit, kind));
    std::fprintf(report, "  blocks per pass    %8ld calloc, %ld operator new\n", callocs, news);
    return true;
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
    B3SOIFDfilmTerm = bench_film_term;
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
    const BenchKind kinds[] = { { "B3SOIPD", 57 }, { "B3SOIFD", 55 }, { "B3SOIDD", 56 } };
    for (const BenchKind& kind : kinds) {
        if (!bench_kind(kind, instances, runs, report))
            return 1;
    }
    std::fclose(report);
    return 0;
}
