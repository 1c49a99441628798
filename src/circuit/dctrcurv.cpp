// The DC transfer curve: a one- or two-level sweep of source values,
// resistances or the circuit temperature, with pause and resume.
//
// The swept devices are reached through their parameter tables: the
// value's row ("dc" of a source, "resistance" of a resistor) is found by
// keyword when the run starts or resumes, and every point sets the value
// by that id. A resistor's conductance comes from its kind's temperature
// pass, which therefore runs after every change of a resistance.
#include "circuit/analysis_runs.h"

#include "circuit/analysis_jobs.h"
#include "circuit/codemodel.h"
#include "circuit/frontend_interface.h"
#include "circuit/models.h"
#include "circuit/newton.h"
#include "circuit/opsolve.h"
#include "circuit/run.h"
#include "circuit/util/constants.h"
#include "circuit/util/memory.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// How far a level may pass its stop and still count as inside, so that an
// accumulated step that rounds just past the stop still gives the last
// point.
constexpr double DC_STOP_TOLERANCE = 2.220446049250313e-13;

// The sweepable kinds in the order the swept name is looked for, with the
// keyword of the swept value in each kind's instance table.
struct DcSweptKind {
    const char* kindName;
    const char* valueKeyword;
};
const DcSweptKind DCsweptKinds[] = {
    { "Resistor", "resistance" },
    { "Vsource", "dc" },
    { "Isource", "dc" },
};
constexpr int DC_RESISTOR = 0;

// How one level reaches its quantity, resolved when a run starts or
// resumes so that no point searches a table.
struct DcLevelAccess {
    DeviceDescriptor* kind; // null for the temperature
    ModelHeader* head; // the kind's models (its temperature pass)
    int valueId;
    int multiplierId; // the resistor's "m", or -1
    bool isResistor;
};

// The plot of the DC run that paused, kept for its resumption; one DC run
// at a time can be paused.
void* DCkeptPlot = nullptr;
DcJob* DCpausedJob = nullptr;

// What a level's setting of its value touches in the swept element's
// record (the value and its given flag), as it was before the run: a copy
// of the record and the bytes that a set of the value changes, found by
// setting two values that differ in every byte on copies. The completed
// sweep puts those bytes back, so the element is given or not as before.
struct DcSavedRecord {
    std::vector<unsigned char> before;
    std::vector<unsigned char> touched;
};
DcSavedRecord DCsavedRecords[DC_LEVELS];

int DCfindParamId(const DeviceDescriptor* kind, const char* keyword)
{
    if (!kind->instanceParams || !kind->instanceParamCount)
        return -1;
    for (int i = 0; i < *kind->instanceParamCount; i++) {
        const ParamDescriptor& row = kind->instanceParams[i];
        if (row.keyword && std::strcmp(row.keyword, keyword) == 0)
            return row.paramId;
    }
    return -1;
}

// The access of a level whose element and kind are known. 7 when the kind
// lacks the operations or the value row a sweep needs.
ErrorCode DCresolveAccess(CircuitRecord* circuit, const DcJob* job, int level, DcLevelAccess* access)
{
    *access = DcLevelAccess { nullptr, nullptr, -1, -1, false };
    if (job->sweepKind[level] == DC_SWEEP_TEMPERATURE)
        return ERR_OK;
    DeviceDescriptor* kind = DEVdescriptor(job->sweepKind[level]);
    if (!kind || !kind->setParam || !kind->ask)
        return ERR_NO_PARAM;
    access->kind = kind;
    access->head = CKTmodelHead(circuit, job->sweepKind[level]);
    for (const DcSweptKind& swept : DCsweptKinds) {
        if (std::strcmp(kind->deviceName, swept.kindName) == 0)
            access->valueId = DCfindParamId(kind, swept.valueKeyword);
    }
    access->isResistor = std::strcmp(kind->deviceName, DCsweptKinds[DC_RESISTOR].kindName) == 0;
    if (access->isResistor)
        access->multiplierId = DCfindParamId(kind, "m");
    return access->valueId < 0 ? ERR_NO_PARAM : ERR_OK;
}

// Finds the element a level names: a resistor, a voltage source or a
// current source of that name (in this order), or the temperature.
bool DCfindElement(CircuitRecord* circuit, DcJob* job, int level)
{
    char* name = job->name[level];
    if (!name)
        return false;
    for (const DcSweptKind& swept : DCsweptKinds) {
        int type = CKTdeviceTypeIndex(swept.kindName);
        if (type < 0)
            continue;
        InstanceHeader* instance = nullptr;
        int searched = type;
        if (CKTlookupInstance(circuit, &searched, &instance, name, nullptr, nullptr) == ERR_OK && instance) {
            job->element[level] = instance;
            job->sweepKind[level] = type;
            return true;
        }
    }
    if (std::strcmp(name, "temp") == 0) {
        job->element[level] = nullptr;
        job->sweepKind[level] = DC_SWEEP_TEMPERATURE;
        return true;
    }
    return false;
}

double DCaskReal(CircuitRecord* circuit, const DcLevelAccess& access, InstanceHeader* element, int id, double fallback)
{
    ParamValue value {};
    if (id < 0 || access.kind->ask(circuit, element, id, &value, nullptr) != ERR_OK)
        return fallback;
    return value.rValue;
}

// Sets a device level's value; a resistor's conductance follows from its
// kind's temperature pass, or from the whole pass when `allKinds` is set.
ErrorCode DCsetDeviceValue(
    CircuitRecord* circuit, const DcLevelAccess& access, InstanceHeader* element, double number, bool allKinds)
{
    ParamValue value {};
    value.rValue = number;
    if (ErrorCode error = access.kind->setParam(access.valueId, &value, element, nullptr))
        return error;
    if (!access.isResistor)
        return ERR_OK;
    if (allKinds)
        return CKTtemperatureAll(circuit);
    return access.kind->temp && access.head ? access.kind->temp(access.head, circuit) : ERR_OK;
}

// Sets a level to a value (the temperature in degrees Celsius).
ErrorCode DCsetLevel(
    CircuitRecord* circuit, DcJob* job, const DcLevelAccess& access, int level, double number, bool allKinds)
{
    job->present[level] = number;
    if (!access.kind) {
        circuit->temp = number + PHYS_KELVIN_OFFSET;
        return CKTtemperatureAll(circuit);
    }
    return DCsetDeviceValue(circuit, access, job->element[level], number, allKinds);
}

// Moves a level on by its step. A level of step 0 has given its single
// point: its present value becomes infinite, which is past any stop, and
// the element keeps its value.
ErrorCode DCadvanceLevel(CircuitRecord* circuit, DcJob* job, const DcLevelAccess& access, int level)
{
    double step = job->step[level];
    if (step == 0) {
        job->present[level] = std::numeric_limits<double>::infinity();
        return ERR_OK;
    }
    if (!access.kind) {
        circuit->temp += step;
        job->present[level] = circuit->temp - PHYS_KELVIN_OFFSET;
        return CKTtemperatureAll(circuit);
    }
    job->present[level] += step;
    return DCsetDeviceValue(circuit, access, job->element[level], job->present[level], false);
}

double DCdirection(double step)
{
    return step >= 0 ? 1.0 : -1.0;
}

bool DCpastStop(const DcJob* job, int level)
{
    double s = DCdirection(job->step[level]);
    return s * job->present[level] - s * job->stop[level] > DC_STOP_TOLERANCE;
}

// A level whose step cannot reach its stop would never end (step 0) or
// give no point at all (a step pointing away): both are refused.
bool DCstepReachesStop(const DcJob* job, int level)
{
    double start = job->start[level];
    double stop = job->stop[level];
    double step = job->step[level];
    if (step == 0)
        return std::fabs(stop - start) <= DC_STOP_TOLERANCE;
    double s = DCdirection(step);
    return s * start - s * stop <= DC_STOP_TOLERANCE;
}

void DCreport(int severity, const char* format, const char* name)
{
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    const char* names[] = { name ? name : "" };
    activeFrontEnd->reportError(severity, format, names);
}

// A level's element with the value it had before the run, and the bytes
// that setting it touches put back as they were (its given flag with
// them); a resistor's conductance then follows from its kind's pass.
ErrorCode DCrestoreDeviceValue(CircuitRecord* circuit, const DcLevelAccess& access, InstanceHeader* element,
                               double number, const DcSavedRecord& saved)
{
    ParamValue value {};
    value.rValue = number;
    if (ErrorCode error = access.kind->setParam(access.valueId, &value, element, nullptr))
        return error;
    auto* bytes = reinterpret_cast<unsigned char*>(element);
    for (size_t i = 0; i < saved.touched.size(); i++) {
        if (saved.touched[i])
            bytes[i] = saved.before[i];
    }
    if (!access.isResistor)
        return ERR_OK;
    return access.kind->temp && access.head ? access.kind->temp(access.head, circuit) : ERR_OK;
}

// Puts back the value every level had before the run.
ErrorCode DCrestoreLevels(CircuitRecord* circuit, DcJob* job, const DcLevelAccess* access)
{
    ErrorCode result = ERR_OK;
    for (int level = 0; level <= job->level; level++) {
        ErrorCode error;
        if (!access[level].kind) {
            circuit->temp = job->saved[level];
            job->present[level] = job->saved[level] - PHYS_KELVIN_OFFSET;
            error = CKTtemperatureAll(circuit);
        } else {
            job->present[level] = job->saved[level];
            error = DCrestoreDeviceValue(circuit, access[level], job->element[level], job->saved[level],
                                         DCsavedRecords[level]);
        }
        if (error && !result)
            result = error;
    }
    return result;
}

// The record of a level's element before the run, and the bytes a set of
// its value touches.
void DCsaveRecord(const DcLevelAccess& access, InstanceHeader* element, DcSavedRecord* saved)
{
    saved->before.clear();
    saved->touched.clear();
    if (!access.kind->instanceSize || *access.kind->instanceSize <= 0)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(element);
    saved->before.assign(bytes, bytes + *access.kind->instanceSize);
    saved->touched.assign(saved->before.size(), 0);
    // Two finite values whose doubles differ in every byte.
    for (std::uint64_t pattern : { 0x5a5a5a5a5a5a5a5aull, 0x2525252525252525ull }) {
        std::vector<unsigned char> copy = saved->before;
        ParamValue value {};
        value.rValue = std::bit_cast<double>(pattern);
        access.kind->setParam(access.valueId, &value, reinterpret_cast<InstanceHeader*>(copy.data()), nullptr);
        for (size_t i = 0; i < copy.size(); i++)
            saved->touched[i] |= copy[i] != saved->before[i];
    }
}

// Remembers a level's value before the run. A resistor's asked resistance
// is per unit of its multiplier, so the multiplier is put back in.
void DCsaveLevel(CircuitRecord* circuit, DcJob* job, const DcLevelAccess& access, int level)
{
    job->savedGiven[level] = 1;
    if (!access.kind) {
        job->saved[level] = circuit->temp;
        return;
    }
    InstanceHeader* element = job->element[level];
    DCsaveRecord(access, element, &DCsavedRecords[level]);
    double value = DCaskReal(circuit, access, element, access.valueId, 0.0);
    if (access.isResistor)
        value *= DCaskReal(circuit, access, element, access.multiplierId, 1.0);
    job->saved[level] = value;
}

const char* DCscaleName(int sweepKind)
{
    if (sweepKind == DC_SWEEP_TEMPERATURE)
        return "temp-sweep";
    if (sweepKind >= 0 && sweepKind == CKTdeviceTypeIndex("Vsource"))
        return "v-sweep";
    if (sweepKind >= 0 && sweepKind == CKTdeviceTypeIndex("Isource"))
        return "i-sweep";
    if (sweepKind >= 0 && sweepKind == CKTdeviceTypeIndex("Resistor"))
        return "res-sweep";
    return "?-sweep";
}

// The start of a run: the checks, the start values and the plot.
ErrorCode DCstartRun(CircuitRecord* circuit, DcJob* job, DcLevelAccess* access, int uic)
{
    for (int level = 0; level <= job->level; level++) {
        if (!DCstepReachesStop(job, level)) {
            DCreport(ERR_FATAL, "DCtrCurv: the step of %s does not lead from start to stop", job->name[level]);
            return ERR_BAD_VALUE;
        }
    }

    circuit->currentTime = 0;
    circuit->stepSize = job->step[0];
    for (double& past : circuit->pastSteps)
        past = job->step[0];
    circuit->mode = modeDcSweep | initJunction | uic;
    circuit->integOrder = 1;

    // Every name is found before any value changes, so a name that is not
    // in the circuit leaves the circuit as it was.
    for (int level = 0; level <= job->level; level++) {
        if (!DCfindElement(circuit, job, level)) {
            DCreport(ERR_FATAL, "DCtrCurv: source / resistor %s not in circuit", job->name[level]);
            return ERR_NO_DEVICE;
        }
        if (ErrorCode error = DCresolveAccess(circuit, job, level, &access[level]))
            return error;
    }
    for (int level = 0; level <= job->level; level++) {
        DCsaveLevel(circuit, job, access[level], level);
        if (ErrorCode error = DCsetLevel(circuit, job, access[level], level, job->start[level], true))
            return error;
    }

    mif_call_context.analysisKind = MIF_ANALYSIS_DC;
    mif_call_context.analysisInit = 1;

    int count = 0;
    char** names = nullptr;
    if (ErrorCode error = CKTnodeNameList(circuit, &count, &names))
        return error;
    char* scale = nullptr;
    ErrorCode error = ERR_UNSUPPORTED;
    if (activeFrontEnd && activeFrontEnd->newUid)
        error = activeFrontEnd->newUid(circuit, &scale, nullptr, DCscaleName(job->sweepKind[0]), UID_OTHER, nullptr);
    if (!error && activeFrontEnd->plotBegin) {
        error = activeFrontEnd->plotBegin(
            circuit, &job->header, job->header.name, scale, IF_REAL, count, names, IF_REAL, &DCkeptPlot);
    } else if (!error) {
        error = ERR_UNSUPPORTED;
    }
    mem_release(names);
    return error;
}

// The access of every level to the elements a paused run found.
bool DCresumeAccess(CircuitRecord* circuit, const DcJob* job, DcLevelAccess* access)
{
    for (int level = 0; level <= job->level; level++) {
        if (DCresolveAccess(circuit, job, level, &access[level]) != ERR_OK)
            return false;
    }
    return true;
}

// The resumption of a paused run: the same elements, the kept plot.
ErrorCode DCresumeRun(CircuitRecord* circuit, DcJob* job, DcLevelAccess* access)
{
    if (!DCresumeAccess(circuit, job, access))
        return ERR_NO_PARAM;
    // The run copied the task's temperature into the circuit again: a
    // swept temperature goes back to the level's present value (its start
    // when the level's single point is done).
    bool temperatureSwept = false;
    for (int level = 0; level <= job->level; level++) {
        if (access[level].kind)
            continue;
        double value = std::isinf(job->present[level]) ? job->start[level] : job->present[level];
        circuit->temp = value + PHYS_KELVIN_OFFSET;
        temperatureSwept = true;
    }
    if (temperatureSwept) {
        if (ErrorCode error = CKTtemperatureAll(circuit))
            return error;
    }
    if (!activeFrontEnd || !activeFrontEnd->plotBegin)
        return ERR_UNSUPPORTED;
    return activeFrontEnd->plotBegin(
        circuit, &job->header, job->header.name, nullptr, IF_REAL, PLOT_REOPEN, nullptr, PLOT_REOPEN, &DCkeptPlot);
}

// Vector k + 1 takes the former vector k, and vector 0 reuses the oldest,
// as at a new time step.
void DCrotateStates(CircuitRecord* circuit)
{
    int last = circuit->maxord + 1;
    if (last >= STATE_VECTOR_COUNT)
        last = STATE_VECTOR_COUNT - 1;
    double* oldest = circuit->stateVectors[last];
    for (int k = last; k > 0; k--)
        circuit->stateVectors[k] = circuit->stateVectors[k - 1];
    circuit->stateVectors[0] = oldest;
}

ErrorCode DCsolvePoint(CircuitRecord* circuit, int uic, bool firstPoint, double sweepValue)
{
    if (CKThasEvents(circuit))
        return CKTmixedSweepPoint(circuit, circuit->itl2, circuit->itl1, modeDcSweep | initJunction | uic,
                                  modeDcSweep | initFloating | uic, firstPoint, sweepValue);
    if (CKTnewtonSolve(circuit, circuit->itl2) == ERR_OK)
        return ERR_OK;
    return CKTsolveOperatingPoint(
        circuit->itl1, circuit, modeDcSweep | initJunction | uic, modeDcSweep | initFloating | uic);
}

// Ends a run that will not be resumed, and forgets any paused run: one DC
// run at a time keeps a plot.
void DCforgetRun(DcJob* job)
{
    job->resumeLevel = -1;
    DCpausedJob = nullptr;
    DCkeptPlot = nullptr;
    for (DcSavedRecord& saved : DCsavedRecords)
        saved = DcSavedRecord {};
}

} // namespace

ErrorCode DCtrCurv(CircuitRecord* circuit, int restart)
{
    auto* job = reinterpret_cast<DcJob*>(circuit->currentJob);
    const int uic = circuit->mode & useInitialConditions;
    DcLevelAccess access[DC_LEVELS] = {};
    int level = 0;
    bool firstPoint = true;
    bool resuming = !restart && job->resumeLevel >= 0 && DCpausedJob == job && DCkeptPlot;
    if (resuming) {
        if (ErrorCode error = DCresumeRun(circuit, job, access)) {
            DCforgetRun(job);
            return error;
        }
        level = job->resumeLevel;
        firstPoint = false;
    } else {
        // A paused run of this job left its elements at the values of its
        // last point: put back what they held before it, so that the new
        // run remembers (and at its end restores) the circuit's own values.
        if (DCpausedJob == job && job->resumeLevel >= 0 && DCresumeAccess(circuit, job, access))
            DCrestoreLevels(circuit, job, access);
        DCforgetRun(job);
        if (ErrorCode error = DCstartRun(circuit, job, access, uic))
            return error;
    }

    for (;;) {
        if (DCpastStop(job, level)) {
            firstPoint = true;
            circuit->mode = modeDcSweep | initJunction | uic;
            if (level >= job->level) {
                ErrorCode error = DCrestoreLevels(circuit, job, access);
                if (activeFrontEnd && activeFrontEnd->plotEnd)
                    activeFrontEnd->plotEnd(DCkeptPlot);
                DCforgetRun(job);
                return error;
            }
            level++;
        } else {
            if (level > 0) {
                for (int lower = 0; lower < level; lower++) {
                    if (ErrorCode error = DCsetLevel(circuit, job, access[lower], lower, job->start[lower], false)) {
                        DCforgetRun(job);
                        return error;
                    }
                }
                level = 0;
            }
            DCrotateStates(circuit);
            if (ErrorCode error = DCsolvePoint(circuit, uic, firstPoint, job->present[0])) {
                DCforgetRun(job);
                return error;
            }
            circuit->mode = modeDcSweep | initPredictor | uic;
            circuit->currentTime = job->present[0];
            if (ErrorCode error = CKTwritePoint(circuit, DCkeptPlot, job->present[0])) {
                DCforgetRun(job);
                return error;
            }
            if (firstPoint) {
                if (circuit->stateVectors[0] && circuit->stateVectors[1] && circuit->numStates > 0)
                    std::memcpy(circuit->stateVectors[1], circuit->stateVectors[0],
                        static_cast<size_t>(circuit->numStates) * sizeof(double));
                firstPoint = false;
            }
        }

        if (ErrorCode error = DCadvanceLevel(circuit, job, access[level], level)) {
            DCforgetRun(job);
            return error;
        }
        if (activeFrontEnd && activeFrontEnd->stopRequested && activeFrontEnd->stopRequested()) {
            job->resumeLevel = level;
            DCpausedJob = job;
            return ERR_PAUSE;
        }
    }
}

void DCresetPausedRun()
{
    DCkeptPlot = nullptr;
    DCpausedJob = nullptr;
    for (DcSavedRecord& saved : DCsavedRecords)
        saved = DcSavedRecord {};
}
