// One result set: its measurement values, cost and log line.
#include "errfunc.h"

#include "auxfunc.h"
#include "auxfunc_measurefromlis.h"
#include "de36.h"
#include "initialize.h"
#include "pruvex.h"

#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// The values a result set's failures get.
constexpr double failureHigh = 1e30;
constexpr double failureLow = -1e30;
constexpr double failureTiny = 1e-30;

// The text between the first `open` and the `close` after it (to the end
// when there is none); empty without `open`.
std::string writemem_between(const std::string& text, const std::string& open, const std::string& close)
{
    size_t start = text.find(open);
    if (start == std::string::npos)
        return "";
    start += open.size();
    size_t end = text.find(close, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Step 1, LTspice: "name: f=value" and "(gaindB,phase°)" values.
void writemem_ltspice_values()
{
    for (int r = 1; r < MAXMEASUREVARS && measureVars[r].search[0] != '\0'; r++) {
        std::string value = measureVars[r].valueText;
        size_t equals = value.find('=');
        if (equals == std::string::npos)
            continue;
        value = value.substr(equals + 1);
        if (value.find("dB,") != std::string::npos) {
            if (std::strstr(measureVars[r].search, "phase"))
                value = writemem_between(value, ",", "\xB0");
            else
                value = writemem_between(value, "(", "d");
        }
        std::snprintf(measureVars[r].valueText, sizeof measureVars[r].valueText, "%s", value.c_str());
    }
}

// Step 3.3: whether a value text that read as 0 is a measured 0, that is
// begins like a number.
bool writemem_measured_zero(const char* text)
{
    return (text[0] >= '0' && text[0] <= '9') || (text[0] != '\0' && std::strchr("+,-./", text[0]));
}

// Step 3.3: the value of a text that is no number (a key not found, an
// unreadable value): it fails the measurement whatever its kind; a
// monitored one stays 0.
double writemem_failure_value(int kind)
{
    switch (kind) {
    case LE:
    case MIN: return failureHigh;
    case GE:
    case EQ: return failureLow;
    case MAX: return failureTiny;
    default: return 0;
    }
}

// The measurement row whose name is the label less its first character.
OptMeasurement& writemem_measurement(const char* name)
{
    for (int i = 0; i < MAXMEASUREMENTS && measurements[i].name[0] != '\0'; i++) {
        if (strcasecmp(measurements[i].name, name) == 0)
            return measurements[i];
    }
    OptFail("errfunc - WriteToMem -- Symbol from SPICE simulation not found in memory: %s\n", name);
}

// Step 2 of CostFunction for one measurement: its share of the cost.
double costfunction_term(OptMeasurement& row)
{
    double v = row.value;
    double t = row.target;
    double e = CompareReals(t, 0) != 0 ? std::fabs((t - v) / t) : std::fabs(t - v);
    row.met = 0;
    switch (row.kind) {
    case MIN: return v * Wobj;
    case MAX: return 1 / (v * Wobj);
    case MON: return 0;
    case LE: row.met = v <= t; break;
    case GE: row.met = v >= t; break;
    case EQ: {
        double low = CompareReals(t, 0) == 0 ? -0.01 : std::min(0.99 * t, 1.01 * t);
        double high = CompareReals(t, 0) == 0 ? 0.01 : std::max(0.99 * t, 1.01 * t);
        row.met = v >= low && v <= high;
        break;
    }
    default: OptFail("errfunc - CostFunction -- Something unexpected has happened!\n");
    }
    return row.met ? 0 : Wcon * e;
}

} // namespace

void WriteToMem(int n)
{
    // Step 1.
    if (!SimulatorCurrent())
        OptFail("errfunc - WriteToMem -- Something unexpected has happened!\n");
    if (SimulatorId == SIMULATOR_LTSPICE)
        writemem_ltspice_values();
    // Step 2.
    DoMath(n);
    // Step 3.
    for (int r = 1; r < MAXMEASUREVARS && measureVars[r].search[0] != '\0'; r++) {
        const char* label = measureVars[r].label;
        if (label[0] != 'Z' && label[0] != 'z')
            continue;
        OptMeasurement& row = writemem_measurement(label + 1);
        char text[LONGSTRINGSIZE];
        std::strcpy(text, measureVars[r].valueText);
        StripSpaces(text);
        double value = asc2realText(text);
        bool measured = CompareReals(value, 0) != 0 || writemem_measured_zero(text);
        if (measured)
            row.produced = 1;
        if (CompareReals(value, 0) == 0)
            value = measured ? 0 : writemem_failure_value(row.kind);
        row.value = value;
    }
    // Steps 4 and 5.
    double cost = CostFunction();
    if (cost > maxcost)
        maxcost = cost;
    LogtoFile(cost);
}

double CostFunction()
{
    // Step 1.
    if (Wobj <= 0)
        OptFail("errfunc - CostFunction -- Wobj=%f, should be > 0\n", Wobj);
    if (Wcon <= 0)
        OptFail("errfunc - CostFunction -- Wcon=%f, should be > 0\n", Wcon);
    if (Wobj > Wcon)
        OptFail("errfunc - CostFunction -- Wobj=%f > Wcon=%f, should be less\n", Wobj, Wcon);
    // Step 2. A cost that is no finite number (a MAX objective reading 0)
    // fails like a missing value, so that it cannot spoil the search.
    double cost = 0;
    for (int i = 0; i < MAXMEASUREMENTS && measurements[i].name[0] != '\0'; i++)
        cost += costfunction_term(measurements[i]);
    if (!std::isfinite(cost))
        cost = failureHigh;
    // Steps 3 and 4.
    if (cost < 0)
        OptFail("errfunc - CostFunction -- Cost cannot be negative!\n");
    if (cost < 1e-21 && SimulatorId != SIMULATOR_GENERAL)
        std::printf("INFO:  errfunc - CostFunction -- Cost is very close to zero. This can either be (a) due to an "
                    "error or because (b) there is not an objective in category # Measurements # in the *.cfg "
                    "file.\n");
    return cost;
}

int AllConstraintsMet()
{
    for (int i = 0; i < MAXMEASUREMENTS && measurements[i].name[0] != '\0'; i++) {
        int kind = measurements[i].kind;
        if ((kind == LE || kind == GE || kind == EQ) && !measurements[i].met)
            return 0;
    }
    return 1;
}

namespace {

// The result log <host>.log (LTspice .log.log) opened for appending; the
// routine's name in the messages.
OptFile logtofile_open(const char* routine)
{
    char host[65];
    if (int code = HostNameStem(host, sizeof host))
        OptFail("errfunc - %s -- gethostname failed, ccode = %d\n", routine, code);
    const SimulatorFacts* simulator = SimulatorCurrent();
    if (!simulator)
        OptFail("errfunc - %s -- Something unexpected has happened!\n", routine);
    std::string logName = std::string(host) + simulator->logExtension;
    OptFile log = OptOpen(logName.c_str(), "a");
    if (!log)
        OptFail("errfunc - %s -- Cannot open log file: %s\n", routine, logName.c_str());
    return log;
}

} // namespace

void ErrfuncLogPass(int pass)
{
    OptFile log = logtofile_open("Step7");
    std::fprintf(log.get(), "Alter: %d - altermc=%d\n", pass, altermc);
}

void LogtoFile(double cost)
{
    OptFile log = logtofile_open("LogtoFile");

    FILE* out = log.get();
    std::fprintf(out, "%scost:%E:    ", AllConstraintsMet() ? "+" : "-", cost);
    for (int i = 0; i < MAXMEASUREMENTS && measurements[i].name[0] != '\0'; i++) {
        const OptMeasurement& row = measurements[i];
        if (row.kind == LE || row.kind == GE || row.kind == EQ)
            std::fputs(row.met ? "+" : "-", out);
        char name[LONGSTRINGSIZE];
        MeasurementBaseName(i, name);
        std::fprintf(out, "%s:%E: ", name, row.value);
    }
    std::fputs("    ", out);
    for (int k = 0; k < MAXPARAMETERS && parameters[k].scale != 0; k++) {
        if (parameters[k].optimise)
            std::fprintf(out, "%s:%E:", parameters[k].symbol, parameters[k].value);
    }
    std::fputs("\n", out);
    log.reset();
    for (OptMeasurement& row : measurements)
        row.value = 0;
}

int ErrfuncReportMissing()
{
    int missing = 0;
    for (int i = 0; i < MAXMEASUREMENTS && measurements[i].name[0] != '\0'; i++) {
        if (measurements[i].produced)
            continue;
        char name[LONGSTRINGSIZE];
        MeasurementBaseName(i, name);
        std::printf("Warning: no candidate produced measurement %s\n", name);
        missing++;
    }
    return missing;
}
