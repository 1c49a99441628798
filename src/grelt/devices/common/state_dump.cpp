/*
 * Names, opens and writes the state files of the numerical devices as plots with a single point.
 * The circuit's mode is first turned into a StateDumpPoint, which then supplies the file name, the
 * optional reference variable and the log text. The writers at the end map each kind's state slots
 * to terminal quantities and pass them to stateDumpExternal, which prints names and values by
 * position. Each value array must therefore keep the order of its line table.
 */
#include "grelt/devices/common/state_dump.h"

#include "grelt/support/solver_support.h"

#include <cstdio>

bool stateDumpChoose(const CircuitRecord* circuit, StateDumpCounters* counters, StateDumpPoint* point)
{
    const int mode = circuit->mode;
    *point = StateDumpPoint {};
    // The mode is a set of bits, so the order of these tests decides. An operating point returns
    // early with a null reference, which later means no reference variable; an unmatched mode
    // leaves the counter null as well.
    if (mode & modeDcOp) {
        point->label = "OP";
        point->counter = &counters->op;
        std::snprintf(point->description, sizeof point->description, "...");
        return true;
    }
    if (mode & modeDcSweep) {
        point->label = "DC";
        point->counter = &counters->dc;
        point->reference = "sweep";
    } else if (mode & modeTransient) {
        point->label = "TR";
        point->counter = &counters->tr;
        point->reference = "time";
    } else {
        return false;
    }
    // currentTime is also the source of the sweep value in a DC sweep.
    point->referenceValue = circuit->currentTime;
    // The first letter tells "sweep" from "time". The space flag keeps a column for the sign, so
    // 1e-9 gives "time =  1.000000e-09".
    std::snprintf(point->description, sizeof point->description,
                  point->reference[0] == 's' ? "sweep = % e" : "time = % e", circuit->currentTime);
    return true;
}

FILE* stateDumpOpen(const char* rootFile, const StateDumpPoint* point, const char* instanceName, std::string* name)
{
    const char* root = rootFile ? rootFile : "";
    // The first call only measures. Root "out", label TR, counter 3 and instance "q1" give
    // "outTR.3.q1", 10 characters; the string is sized to 11 for the terminator and then cut back
    // to 10. The counter is only read here, so the instances of one dump share its number.
    const int size = std::snprintf(nullptr, 0, "%s%s.%d.%s", root, point->label, *point->counter, instanceName);
    name->resize(std::size_t(size) + 1);
    std::snprintf(name->data(), name->size(), "%s%s.%d.%s", root, point->label, *point->counter, instanceName);
    name->resize(std::size_t(size));
    FILE* file = std::fopen(name->c_str(), "w");
    if (!file)
        std::perror(name->c_str());
    return file;
}

void stateDumpClose(FILE* file, const std::string& name, const StateDumpPoint* point)
{
    std::fclose(file);
    appendLogEntry(name.c_str(), point->description);
}

void stateDumpExternal(FILE* stream, const char* instanceName, const StateDumpPoint* point, const char* const* lines,
                       const double* values, int count)
{
    // The reference variable takes index 0 and shifts the others by one: four variables in a
    // transient are numbered 1 to 4 with a count of 5, at an operating point 0 to 3 with a count
    // of 4.
    const int first = point->reference ? 1 : 0;
    std::fprintf(stream, "Title: Device %s external state\n", instanceName);
    std::fputs("Plotname: Device Operating Point\n"
               "Command: deftype v conductance S\n"
               "Flags: real\n",
               stream);
    std::fprintf(stream, "No. Variables: %d\n", count + first);
    std::fputs("No. Points: 1\n"
               "Variables:\n",
               stream);
    if (point->reference)
        std::fprintf(stream, "\t%d\t%s\tunknown\n", 0, point->reference);
    // Each table line is itself the printf format, so it must hold exactly one %d and no other
    // conversion.
    for (int k = 0; k < count; k++)
        std::fprintf(stream, lines[k], k + first);
    // The 0 is the point's index and has no line end, so the first value, reference or not,
    // follows on the same line.
    std::fputs("Values:\n0", stream);
    if (point->reference)
        std::fprintf(stream, "\t% e\n", point->referenceValue);
    for (int k = 0; k < count; k++)
        std::fprintf(stream, "\t% e\n", values[k]);
}

void NUMD2writeExternalState(FILE* stream, const char* instanceName, const StateDumpPoint* point, const double* s)
{
    static const char* const lines[] = {
        "\t%d\tv12 \tvoltage\n",
        "\t%d\ti1 \tcurrent\n",
        "\t%d\ti2 \tcurrent\n",
        "\t%d\tg11 \tconductance\n",
    };
    // One current slot serves both terminals: what enters at the first leaves at the second, hence
    // -s[1].
    const double values[] = { s[0], s[1], -s[1], s[2] };
    stateDumpExternal(stream, instanceName, point, lines, values, 4);
}

namespace {

// Shared by both bipolar writers, whose arrays must list their nine values in this order.
const char* const BJT_LINES[] = {
    "\t%d\tv13\tvoltage\n",     "\t%d\tv23\tvoltage\n",     "\t%d\ti1\tcurrent\n",
    "\t%d\ti2\tcurrent\n",      "\t%d\ti3\tcurrent\n",      "\t%d\tg22\tconductance\n",
    "\t%d\tg21\tconductance\n", "\t%d\tg12\tconductance\n", "\t%d\tg11\tconductance\n",
};

} // namespace

// Slots: 0 vbe, 1 vce, 2 ic, 3 ie, 4 .. 7 the conductances.
void NBJTwriteExternalState(FILE* stream, const char* instanceName, const StateDumpPoint* point, const double* s)
{
    // Terminals 1, 2, 3 are collector, base, emitter. The base current is ie - ic, so ic = 2 and
    // ie = 2.5 give 2, 0.5 and -2.5, which sum to zero. The base conductances g22 and g21 are the
    // same differences of slots.
    const double values[] = { s[1], s[0], s[2], s[3] - s[2], -s[3], s[5] - s[7], s[4] - s[6], s[7], s[6] };
    stateDumpExternal(stream, instanceName, point, BJT_LINES, values, 9);
}

void NBJT2writeExternalState(FILE* stream, const char* instanceName, const StateDumpPoint* point, const double* s)
{
    // Here slot 3 already has the sign of a current into the terminal, so the base current is
    // minus the sum: ic = 2 and ie = -2.5 give 0.5.
    const double values[] = { s[1], s[0], s[2], -(s[2] + s[3]), s[3], -(s[5] + s[7]), -(s[4] + s[6]), s[7], s[6] };
    stateDumpExternal(stream, instanceName, point, BJT_LINES, values, 9);
}

// Slots: 0 vdb, 1 vsb, 2 vgb, 3 id, 4 is, 5 ig, 6 .. the conductances.
void NUMOSwriteExternalState(FILE* stream, const char* instanceName, const StateDumpPoint* point, const double* s)
{
    static const char* const lines[] = {
        "\t%d\tv14\tvoltage\n", "\t%d\tv24\tvoltage\n",     "\t%d\tv34\tvoltage\n",     "\t%d\ti1\tcurrent\n",
        "\t%d\ti2\tcurrent\n",  "\t%d\ti3\tcurrent\n",      "\t%d\ti4\tcurrent\n",      "\t%d\tg11\tconductance\n",
        "\t%d\tg12\tconductance\n", "\t%d\tg13\tconductance\n",
    };
    const double vdb = s[0], vsb = s[1], vgb = s[2], id = s[3], is = s[4], ig = s[5];
    // The slots run drain, source, gate but the file runs drain, gate, source, which is why s[8]
    // precedes s[7]. The bulk current i4 is whatever brings the four to zero.
    const double values[] = { vdb, vgb, vsb, id, ig, is, -(id + ig + is), s[6], s[8], s[7] };
    stateDumpExternal(stream, instanceName, point, lines, values, 10);
}
