/*
 * Independent helpers that share no data; the one state kept between calls is the flag that stops
 * appendLogEntry from repeating its message. The convergence test and the norm read entries 1 to
 * n, so their arrays need n + 1 places and entry 0 is ignored. fetchPlotVector instead allocates
 * just the requested length, counted from 0, and hands the array to its caller.
 */
#include "grelt/support/solver_support.h"

#include "grelt/input/global_cards.h"

#include "circuit/util/errors.h"
#include "circuit/util/hooks.h"
#include "circuit/util/memory.h"

#include <cmath>

namespace {

// An earlier append failed and was reported.
bool logFailureReported = false;

// The space in the format reserves a column for the sign, so positive and negative values line up.
void printVoltage(FILE* stream, const char* label, double value, double change)
{
    std::fprintf(stream, "    %s =% .4e del%s =% .4e\n", label, value, label, change);
}

} // namespace

// Opens and closes the file for each entry, so no handle stays open between calls.
void appendLogEntry(const char* name, const char* description)
{
    FILE* log = std::fopen("grelt.log", "a");
    if (!log) {
        if (!logFailureReported)
            std::perror("grelt.log");
        logFailureReported = true;
        return;
    }
    logFailureReported = false;
    std::fprintf(log, "<%05d> %s: %s\n", 0, name, description);
    std::fclose(log);
}

// For a = 1 and b = -4 the trials are -1, -0.33 and 0.2, and 0.2 is returned. A positive a is
// approached as the divisor grows, so the result is then positive even when the trials run out.
double dampToPositive(double a, double b)
{
    double previous = 1.0;
    double divisor = 2.0;
    for (;;) {
        double trial = a + b / divisor;
        if (trial > 0.0)
            return trial;
        // Ends the search when no trial is positive, for instance when a and b are both negative.
        // The test follows the trial, so 1346269, the first divisor above the limit, is still
        // tried.
        if (divisor > 1.0e6)
            return a;
        double next = previous + divisor;
        previous = divisor;
        divisor = next;
    }
}

int hasSORconverged(const double* oldValues, const double* newValues, int n)
{
    for (int i = 1; i <= n; i++) {
        // The relative part dominates for ordinary values: 2.0 against 2.001 differs by 0.001,
        // within 0.002001. The 1e-12 keeps entries at or near 0 from needing exact equality.
        double tolerance = 0.001 * largerMagnitude(std::fabs(newValues[i]), std::fabs(oldValues[i])) + 1e-12;
        if (std::fabs(newValues[i] - oldValues[i]) > tolerance) {
            std::printf("hasSORconverged failed\n");
            return 0;
        }
    }
    return 1;
}

int reportLUFailure(int code)
{
    const char* text = nullptr;
    switch (code) {
    case ERR_NO_MEMORY: text = "Error: LU Decomposition Failed - NO MEMORY\n"; break;
    case ERR_BAD_MATRIX: text = "Error: LU Decomposition Failed - PANIC\n"; break;
    case ERR_SINGULAR: text = "Error: LU Decomposition Failed - SINGULAR\n"; break;
    // Leaves before the printing, so text is never null there.
    default: return 0;
    }
    std::printf("%s", text);
    return 1;
}

double maxNorm(const double* v, int n)
{
    // Four running maxima side by side rather than one chain; the largest
    // of a set is the same in any order. A NaN entry compares false and is
    // passed over, as fmax passes it.
    double lanes[4] = {};
    int i = 1;
    // Takes whole groups of four; with n = 6 it covers entries 1 to 4, and the loop after it puts
    // 5 and 6 into lane 0.
    for (; i + 3 <= n; i += 4) {
        for (int k = 0; k < 4; k++) {
            const double a = std::fabs(v[i + k]);
            lanes[k] = a > lanes[k] ? a : lanes[k];
        }
    }
    for (; i <= n; i++) {
        const double a = std::fabs(v[i]);
        lanes[0] = a > lanes[0] ? a : lanes[0];
    }
    const double left = lanes[1] > lanes[0] ? lanes[1] : lanes[0];
    const double right = lanes[3] > lanes[2] ? lanes[3] : lanes[2];
    return right > left ? right : left;
}

double* fetchPlotVector(void* plot, const char* name, int length)
{
    // At least one entry is requested, so a length of 0 does not become an allocation of zero
    // bytes.
    auto* values = static_cast<double*>(mem_alloc(static_cast<size_t>(length > 0 ? length : 1) * sizeof(double)));
    // Without the hook the vector counts as missing, so the array is released and the message
    // printed on the same path as for an unknown name.
    int found = utilHooks.plotVectorValues ? utilHooks.plotVectorValues(plot, name, length, values)
                                           : PLOT_VECTOR_MISSING;
    if (found == PLOT_VECTOR_FOUND)
        return values;
    mem_release(values);
    if (found == PLOT_VECTOR_OTHER_LENGTH)
        std::fprintf(stderr, "Error: vector '%s' has incorrect length\n", name);
    else
        std::fprintf(stderr, "Error: cannot locate variable '%s'\n", name);
    return nullptr;
}

void printTerminalVoltages(FILE* stream, int deviceKind, int count, const char* modelName, const char* instanceName,
                           double x1, double dx1, double x2, double dx2, double x3, double dx3)
{
    std::fprintf(stream, "\n");
    switch (deviceKind) {
    case DEVICE_KIND_RESISTOR:
    case DEVICE_KIND_CAPACITOR:
    case DEVICE_KIND_DIODE: {
        const char* kind = deviceKind == DEVICE_KIND_RESISTOR ? "RES" : deviceKind == DEVICE_KIND_CAPACITOR ? "CAP" : "DIO";
        std::fprintf(stream, "%s %s:%s voltage:\n", kind, modelName, instanceName);
        printVoltage(stream, "Vpn", x1, dx1);
        break;
    }
    case DEVICE_KIND_BIPOLAR:
        std::fprintf(stream, "BJT %s:%s voltages:\n", modelName, instanceName);
        // With three voltages, Vce and Vbe are differences from x3: x1 = 3, x2 = 1.7 and x3 = 1
        // print 2 and 0.7. Otherwise x1 and x2 are printed as these voltages directly and x3 is
        // ignored.
        if (count == 3) {
            printVoltage(stream, "Vce", x1 - x3, dx1 - dx3);
            printVoltage(stream, "Vbe", x2 - x3, dx2 - dx3);
            printVoltage(stream, "Vcs", x1, dx1);
        } else {
            printVoltage(stream, "Vce", x1, dx1);
            printVoltage(stream, "Vbe", x2, dx2);
        }
        break;
    case DEVICE_KIND_MOSCAP:
        std::fprintf(stream, "MOS %s:%s voltage:\n", modelName, instanceName);
        printVoltage(stream, "Vgb", x1, dx1);
        break;
    case DEVICE_KIND_MOSFET:
    case DEVICE_KIND_JFET:
        std::fprintf(stream, "%s %s:%s voltages:\n", deviceKind == DEVICE_KIND_MOSFET ? "MOS" : "JFET", modelName,
                     instanceName);
        // A MOSFET prints three voltages whatever count is; a JFET does so only for count 3 and
        // otherwise ignores x3.
        if (deviceKind == DEVICE_KIND_MOSFET || count == 3) {
            printVoltage(stream, "Vdb", x1, dx1);
            printVoltage(stream, "Vgb", x2, dx2);
            printVoltage(stream, "Vsb", x3, dx3);
        } else {
            printVoltage(stream, "Vds", x1, dx1);
            printVoltage(stream, "Vgs", x2, dx2);
        }
        break;
    // An unlisted kind prints nothing beyond the blank line above.
    default: break;
    }
}
