// Feeds arbitrary text to the optimizer's configuration reader as its .cfg
// file: the flow, parameter and measurement sections, the deck template of
// a small circuit with the measurements' command files, and the "#DE#"
// settings with their checks. The first byte picks the simulator. Every
// error of the optimizer ends a call through its exit function, which
// throws here; the reader works in a directory of its own, and every "/"
// of the text becomes "_", so that it names no file outside.
#include "optimizer/auxfunc.h"
#include "optimizer/de36.h"
#include "optimizer/initialize.h"
#include "optimizer/pruvex.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FuzzExit {};

void fuzz_exit(int)
{
    throw FuzzExit {};
}

void fuzz_write(const char* name, const char* text)
{
    std::ofstream(name, std::ios::binary) << text;
}

// The simulators in the order the first byte picks them.
const int simulators[] = { SIMULATOR_ELDO, SIMULATOR_HSPICE, SIMULATOR_LTSPICE, SIMULATOR_SPECTRE,
                           SIMULATOR_QUCS, SIMULATOR_ZARNELL, SIMULATOR_GENERAL };

void fuzz_set_up()
{
    static bool done = false;
    if (done)
        return;
    char pattern[] = "/tmp/fuzz-optimizer-config-XXXXXX";
    const char* directory = mkdtemp(pattern);
    if (!directory || chdir(directory) != 0 || mkdir("extract", 0755) != 0)
        std::abort();
    const char* circuit = "fuzzed circuit\nA a 0 #A#\nR1 a b #R1# $ #C# ! ; // x\nN #N#\nop1 dc x\n.end\n";
    for (const char* name : { "fz.cir", "fz.sp", "fz.net", "fz.scs", "fz.txt" })
        fuzz_write(name, circuit);
    fuzz_write("extract/f", "# Commands #\nprint #SYMBOL# v(#NODE#)\n\n"
                            "MEASURE_VAR: #SYMBOL#: SEARCH_FOR: 'x=': S_COL: 1: P_LINE: 2: P_COL: 3: 9\n");
    fuzz_write("extract/gain", "# Commands #\nlet #symbol# = 1\n\nMEASURE_VAR: d: math: &1: 2: *: abs\n"
                               "MEASURE_VAR: #SYMBOL#: SEARCH_FOR: 'g': P_LINE: id: vgs-vth\n");
    fuzz_write("extract/pm", "# Commands #\n.meas tran #SYMBOL# max v(#NODE#)\n");
    optExitFunction = fuzz_exit;
    done = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_set_up();
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char& c : text) {
        if (c == '/')
            c = '_';
    }
    InitializeReset();
    SimulatorId = simulators[size ? data[0] % 7 : 0];
    fuzz_write("fz.cfg", text.c_str());
    try {
        InitializeFromCfg("fz");
        InitializeCheckLogRanges();
        DESettings settings {};
        DEReadSettings("fz", &settings);
        int D = 0;
        while (D < MAXPARAMETERS && parameters[D].scale != 0)
            D++;
        DECheckSettings(settings, D);
    } catch (const FuzzExit&) {
    }
    return 0;
}
