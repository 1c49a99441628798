// Feeds arbitrary text to the optimizer's reader of simulator output, as
// the output file of one candidate: key matching, values by column and
// line, transistor tables, math rows, the result sets and their costs and
// log lines. The first byte picks the simulator; the extraction table is
// set up from a fixed configuration with default keys and MEASURE_VAR rows
// (transistor rows for Eldo and HSPICE). Every error of the optimizer ends
// a call through its exit function, which throws here; the result log is
// removed after every input.
#include "optimizer/auxfunc.h"
#include "optimizer/auxfunc_measurefromlis.h"
#include "optimizer/de36.h"
#include "optimizer/errfunc.h"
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

void fuzz_write(const std::string& name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

const int simulators[] = { SIMULATOR_ELDO, SIMULATOR_HSPICE, SIMULATOR_LTSPICE, SIMULATOR_SPECTRE,
                           SIMULATOR_QUCS, SIMULATOR_ZARNELL, SIMULATOR_GENERAL };

std::string host;

void fuzz_set_up()
{
    static bool done = false;
    if (done)
        return;
    char pattern[] = "/tmp/fuzz-optimizer-output-XXXXXX";
    const char* directory = mkdtemp(pattern);
    if (!directory || chdir(directory) != 0 || mkdir("extract", 0755) != 0)
        std::abort();
    const char* circuit = "fuzzed circuit\nR1 a b #R1#\nop1 dc x\n.end\n";
    for (const char* name : { "fz.cir", "fz.sp", "fz.net", "fz.scs", "fz.txt", "fx.cir", "fx.sp" })
        fuzz_write(name, circuit);
    std::string sections = "#Optimization Flow#\nAlter:no\nMonteCarlo:no\nMinCost:0\nRFmodule:no\n\n"
                           "# Parameters #\nr1:#R1#:1k:100:10k:LOG_DOUBLE:OPT\n\n# Measurements #\n"
                           "gain:out:MAX:0\npm:out:GE:60\nf:x:MIN:0\nv:out:EQ:1\nm:out:MON:0\nle:out:LE:1m\n";
    std::string search = "\n#DE#\n";
    fuzz_write("fz.cfg", sections + search);
    fuzz_write("fx.cfg", sections + "mos:m1:MON:0\n" + search);
    fuzz_write("extract/gain", "# Commands #\n");
    fuzz_write("extract/pm", "# Commands #\n");
    fuzz_write("extract/f", "# Commands #\n\nMEASURE_VAR: #SYMBOL#: SEARCH_FOR: 'f=': S_COL: 1: P_LINE: 1: P_COL: 3: 12\n");
    fuzz_write("extract/v", "# Commands #\n\nMEASURE_VAR: vv: SEARCH_FOR: 'v ': S_COL: 0: P_LINE: 0: P_COL: 0: 0\n"
                            "MEASURE_VAR: #SYMBOL#: math: &vv: 2: /: sqrt: &1: +: log10: ^\n");
    fuzz_write("extract/m", "# Commands #\n");
    fuzz_write("extract/le", "# Commands #\n");
    fuzz_write("extract/mos", "# Commands #\n\nMEASURE_VAR: #SYMBOL#: SEARCH_FOR: '0:m1': P_LINE: id: vth: gm/gds\n"
                              "MEASURE_VAR: m2: SEARCH_FOR: 'M2': P_LINE: 3: vgs-vth\n");
    optExitFunction = fuzz_exit;
    char name[65];
    if (HostNameStem(name, sizeof name) != 0)
        std::abort();
    host = name;
    done = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_set_up();
    InitializeReset();
    SimulatorId = simulators[size ? data[0] % 7 : 0];
    Wobj = 1;
    Wcon = 10;
    bool tables = SimulatorId == SIMULATOR_ELDO || SimulatorId == SIMULATOR_HSPICE;
    try {
        InitializeFromCfg(tables ? "fx" : "fz");
    } catch (const FuzzExit&) {
        std::abort();  // the fixed configuration is sound
    }
    fuzz_write("out.txt", std::string(reinterpret_cast<const char*>(data), size));
    try {
        maxcost = 0;
        ProcessOutputFile("out.txt", 1);
    } catch (const FuzzExit&) {
    }
    std::remove((host + ".log").c_str());
    std::remove((host + ".log.log").c_str());
    return 0;
}
