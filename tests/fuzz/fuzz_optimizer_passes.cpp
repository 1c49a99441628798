// Feeds arbitrary text to the readers of the optimizer's passes: as the
// configuration's "# ALTER #" and "#Monte Carlo#" sections (the corner
// blocks written over a template, the statistical template written from
// it) and as rfmodule.cfg (the marked lines of a template turned into
// subcircuits, then each instance line interpolated as a deck writes it).
// The first byte picks the simulator. Every error of the optimizer ends a
// call through its exit function, which throws here; the readers work in a
// directory of their own, and every "/" of the text becomes "_".
#include "optimizer/auxfunc.h"
#include "optimizer/auxfunc_alter.h"
#include "optimizer/auxfunc_monte.h"
#include "optimizer/initialize.h"
#include "optimizer/pruvex.h"
#include "optimizer/rfmodule.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

struct FuzzExit {};

void fuzz_exit(int)
{
    throw FuzzExit {};
}

void fuzz_write(const char* name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

std::string fuzz_read(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The simulators in the order the first byte picks them.
const int simulators[] = { SIMULATOR_ELDO, SIMULATOR_HSPICE, SIMULATOR_LTSPICE, SIMULATOR_SPECTRE,
                           SIMULATOR_QUCS, SIMULATOR_ZARNELL, SIMULATOR_GENERAL };

// Resistors, an inductor, a capacitor and transistors, some marked for the
// RF module, a control block and the final .end.
const char* const deckTemplate =
    "fuzzed template\n"
    "R1 in out #RV# $ #res_rtab# ! ; //\n"
    "R2 out 0 #RO# $ #res_wide#\n"
    "L1 a b 1u $ #ind_ltab#\n"
    "C1 a b 'c0*2' $ #cap_ctab#\n"
    "X1 a b res.sub rval=10 cpar=_RF_ $ #rtab#\n"
    "R3 (a b) resistor r=#RV# // #res_rtab#\n"
    "M1 d g s b nmos w=10u ad=1p l=1u m=2\n"
    "M2 d g s b pmos l='lp' w=wp\n"
    ".control\nprint Zf0\n.endc\n"
    ".end\n";

void fuzz_set_up()
{
    static bool done = false;
    if (done)
        return;
    char pattern[] = "/tmp/fuzz-optimizer-passes-XXXXXX";
    const char* directory = mkdtemp(pattern);
    if (!directory || chdir(directory) != 0)
        std::abort();
    optExitFunction = fuzz_exit;
    done = true;
}

// RV fixed at 25, RO optimised at 30.
void fuzz_parameters()
{
    InitializeReset();
    std::strcpy(parameters[0].symbol, "RV");
    parameters[0].value = 25;
    parameters[0].scale = LIN_DOUBLE;
    std::strcpy(parameters[1].symbol, "RO");
    parameters[1].value = 30;
    parameters[1].scale = LIN_DOUBLE;
    parameters[1].optimise = 1;
}

void fuzz_rf_module()
{
    rfactive = 1;
    {
        std::istringstream lines(deckTemplate);
        OptFile out = OptOpen("rf.tmp", "w");
        char line[LONGSTRINGSIZE];
        for (std::string text; std::getline(lines, text);) {
            std::snprintf(line, sizeof line, "%s", text.c_str());
            RFModule(line, 0, out.get());
        }
    }
    std::istringstream written(fuzz_read("rf.tmp"));
    OptFile deck = OptOpen("rf.sp", "w");
    char line[LONGSTRINGSIZE];
    for (std::string text; std::getline(written, text);) {
        std::snprintf(line, sizeof line, "%s", text.c_str());
        RFModule(line, 1, deck.get());
    }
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
    fuzz_parameters();
    RFModuleReset();
    SimulatorId = simulators[size ? data[0] % 7 : 0];
    fuzz_write("fz.cfg", text);
    fuzz_write("rfmodule.cfg", text);
    try {
        fuzz_write("fz.tmp", deckTemplate);
        WriteAlterSweep("fz.cfg", "fz.tmp", 1);
    } catch (const FuzzExit&) {
    }
    try {
        fuzz_write("fz.tmp", deckTemplate);
        MCnetlist("fz.cfg", "fz.tmp", "fz.mc");
    } catch (const FuzzExit&) {
    }
    try {
        fuzz_rf_module();
    } catch (const FuzzExit&) {
    }
    return 0;
}
