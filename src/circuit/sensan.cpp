// The sensitivity run, its frequency points and the parameter walk.
#include "circuit/sensan.h"

#include "circuit/analysis_jobs.h"
#include "circuit/frontend_interface.h"
#include "circuit/matrix.h"
#include "circuit/models.h"
#include "circuit/newton.h"
#include "circuit/opsolve.h"
#include "circuit/run.h"
#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double SENS_TWO_PI = 6.283185307179586;
// Relative size of the perturbation: a parameter of 1000 is moved by 0.001. SENSoneParameter uses
// the same figure as an absolute step when the parameter is 0.
constexpr double SENS_RELATIVE_STEP = 1e-6;
// The type bits a perturbed parameter has (real, settable, askable) and
// those it must not have (no sensitivity, alias, vector).
constexpr int SENS_TYPE_MASK = PARM_REAL | PARM_IN | PARM_OUT | PARM_NO_SENS | PARM_ALIAS | PARM_VECTOR;
// After masking, the type bits must equal this value exactly, so one test checks both that the
// three wanted bits are set and that the three unwanted ones are clear.
constexpr int SENS_TYPE_WANTED = PARM_REAL | PARM_IN | PARM_OUT;

// The kind is -1 until the walk enters its first one, and there is no descriptor for that state.
DeviceDescriptor* SENSkind(const SensParamWalk* walk)
{
    return walk->kind >= 0 ? DeviceList[walk->kind] : nullptr;
}

const char* SENSname(const char* text)
{
    return text ? text : "";
}

// --- moving the cursor between instances, models and kinds ---

void SENSleaveInstance(SensParamWalk* w)
{
    // Puts back the link and state base that SENSenterInstance saved. Without the link, every
    // instance after this one would be lost from the model's list.
    if (!w->instance)
        return;
    w->instance->nextInstance = w->remainingInstances;
    w->instance->stateBase = w->savedStateBase;
    w->instance = nullptr;
    w->principalCount = 0;
}

void SENSleaveModel(SensParamWalk* w)
{
    // Leaving goes from the inside out: the instance's own link is restored first, then the
    // model's list head, then the model's link to the next model.
    SENSleaveInstance(w);
    if (!w->model)
        return;
    w->model->instances = w->savedFirstInstance;
    w->model->nextModel = w->remainingModels;
    w->model = nullptr;
}

void SENSleaveKind(SensParamWalk* w)
{
    SENSleaveModel(w);
    // A null savedFirstModel means that no list head was replaced, as before the first kind is
    // entered, so there is nothing to write back.
    if (w->kind >= 0 && w->kind < w->circuit->modelHeadCount && w->savedFirstModel)
        w->modelHeads[w->kind] = w->savedFirstModel;
    w->savedFirstModel = nullptr;
}

// Narrows the lists to the instance and points the cursor before its
// first model-table row.
void SENSenterInstance(SensParamWalk* w, InstanceHeader* instance)
{
    // Rows of the model table come before those of the instance table. Model parameters are
    // therefore visited once for each instance: two instances sharing a model each get their own
    // sensitivity to its parameters. A missing row count becomes -1, which makes SENSnextRow pass
    // over the table at once.
    w->instance = instance;
    w->remainingInstances = instance->nextInstance;
    instance->nextInstance = nullptr;
    w->model->instances = instance;
    w->savedStateBase = instance->stateBase;
    w->principalCount = 0;
    const DeviceDescriptor* kind = SENSkind(w);
    w->isInstanceParam = 0;
    w->table = kind->modelParams;
    w->rowCount = kind->modelParamCount ? *kind->modelParamCount : -1;
    w->index = -1;
}

void SENSenterModel(SensParamWalk* w, ModelHeader* model)
{
    // The following model is saved before the link is cut. With the kind's head pointing here and
    // the link null, a device operation given that head sees this one model.
    w->model = model;
    w->remainingModels = model->nextModel;
    w->savedFirstInstance = model->instances;
    model->nextModel = nullptr;
    w->modelHeads[w->kind] = model;
}

// Moves to the next instance of the walk (models without instances and
// kinds without models are passed over). False at the end of the walk.
bool SENSnextInstance(SensParamWalk* w)
{
    // The successor is read before the instance is left, and counts only if the walk was really on
    // an instance.
    InstanceHeader* following = w->instance ? w->remainingInstances : nullptr;
    bool started = w->instance != nullptr;
    SENSleaveInstance(w);
    if (started && following) {
        SENSenterInstance(w, following);
        return true;
    }
    // The next model with instances, in this kind or a later one.
    for (;;) {
        ModelHeader* nextModel = w->model ? w->remainingModels : nullptr;
        bool inKind = w->model != nullptr;
        SENSleaveModel(w);
        // No model under the cursor means that the walk has not begun or that the current kind is
        // used up. The old kind's head is restored before the index moves on. For a kind with
        // models A (no instances) and B (one instance), A is passed over, B is entered, and the
        // next call finds no model after B and comes back here for the next kind.
        if (!inKind) {
            SENSleaveKind(w);
            int count = CKTdispatchCount(w->circuit);
            do {
                w->kind++;
            } while (w->kind < count && (!DeviceList[w->kind] || !w->modelHeads[w->kind]));
            if (w->kind >= count)
                return false;
            w->savedFirstModel = w->modelHeads[w->kind];
            nextModel = w->savedFirstModel;
        }
        for (; nextModel; nextModel = nextModel->nextModel) {
            if (nextModel->instances)
                break;
        }
        if (!nextModel)
            continue;  // the kind is done: leave it
        SENSenterModel(w, nextModel);
        SENSenterInstance(w, nextModel->instances);
        return true;
    }
}

// The next row of the tables of the instance under the cursor, or of the
// next instance. False at the end of the walk.
bool SENSnextRow(SensParamWalk* w)
{
    for (;;) {
        if (w->instance) {
            w->index++;
            if (w->index < w->rowCount)
                return true;
            // The model table is used up, so the cursor turns to the instance table and stands
            // before its first row; the increment at the top of the loop then makes the index 0.
            // Once that table is used up as well, the walk needs another instance.
            if (!w->isInstanceParam) {
                const DeviceDescriptor* kind = SENSkind(w);
                w->isInstanceParam = 1;
                w->table = kind->instanceParams;
                w->rowCount = kind->instanceParamCount ? *kind->instanceParamCount : -1;
                w->index = -1;
                continue;
            }
        }
        if (!SENSnextInstance(w))
            return false;
    }
}

void SENSreleaseWalk(SensParamWalk** walk)
{
    // The list ends that were cut off are held only in the walk record, so they must be linked
    // back before it is released.
    SENSleaveKind(*walk);
    mem_release(*walk);
    *walk = nullptr;
}

// --- the run ---

struct SensRun {
    // Holds the matrix change for one parameter at a time. SENSrun creates it and destroys it on
    // the exits that follow.
    SparseMatrix* sensMatrix = nullptr;
    std::vector<double> deltaRhs;
    std::vector<double> deltaIrhs;
    // The product of the matrix change and the unperturbed solution, real and imaginary parts.
    std::vector<double> deltaYE;
    std::vector<double> deltaIYE;
    std::vector<double> values;         // DC: one per parameter
    std::vector<ComplexValue> cvalues;  // AC
    // The instances whose parameters are perturbed, with their kinds.
    std::vector<std::pair<int, InstanceHeader*>> walked;
    // The perturbed record before and right after the perturbing set.
    std::vector<uint64_t> beforeSet;
    std::vector<uint64_t> afterSet;
};

// The record whose parameter is under the cursor and its size in whole
// 8-byte words (records are allocated in such words).
std::pair<void*, size_t> SENSrecord(SensParamWalk* walk)
{
    // A kind that gives no size yields zero words, and then copying and undoing do nothing. A size
    // of 240 bytes gives 30 words.
    const DeviceDescriptor* kind = SENSkind(walk);
    const int* size = walk->isInstanceParam ? kind->instanceSize : kind->modelSize;
    void* record = walk->isInstanceParam ? static_cast<void*>(walk->instance) : static_cast<void*>(walk->model);
    return { record, size ? static_cast<size_t>(*size) / sizeof(uint64_t) : 0 };
}

void SENScopyRecord(std::pair<void*, size_t> record, std::vector<uint64_t>* copy)
{
    copy->resize(record.second);
    if (record.second)
        std::memcpy(copy->data(), record.first, record.second * sizeof(uint64_t));
}

// A set marks its parameter given, and a kind may then read it in place of
// what it derives from the others (a resistor's ac value, once given, stands
// for its resistance in the AC load): the words the perturbing set changed
// (the value and its given bits) return to what they were, so that one
// perturbation leaves nothing behind for the next parameter or frequency.
// Only those words: the temperature pass in between may have rebuilt what
// the record points to.
void SENSundoSet(std::pair<void*, size_t> record, const SensRun& run)
{
    auto* words = static_cast<uint64_t*>(record.first);
    for (size_t k = 0; k < record.second; k++) {
        if (run.beforeSet[k] != run.afterSet[k])
            std::memcpy(words + k, &run.beforeSet[k], sizeof(uint64_t));
    }
}

void SENSwarnMissing(const char* name)
{
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    const char* names[] = { SENSname(name) };
    activeFrontEnd->reportError(ERR_WARNING, "Sensitivity output source %s not in circuit", names);
}

// Calls one operation on the kind's head, narrowed to the walked instance.
ErrorCode SENSload(CircuitRecord* circuit, SensParamWalk* walk, bool dc, bool* missing)
{
    // The head is read from the same array that the walk has narrowed, so the load covers one
    // instance although it is written to run over a whole kind. A kind without the load, or one
    // that answers ERR_NO_PARAM, is reported through the flag and not as an error.
    DeviceDescriptor* kind = SENSkind(walk);
    ModelHeader* head = circuit->modelHeads[walk->kind];
    auto operation = dc ? kind->load : kind->loadAc;
    if (!operation) {
        *missing = true;
        return ERR_OK;
    }
    ErrorCode error = operation(head, circuit);
    if (error == ERR_NO_PARAM) {
        *missing = true;
        return ERR_OK;
    }
    return error;
}

// Lets the kind derive its internal values again from its parameters. It is needed after each set,
// or the load would still stamp the old values.
void SENStemp(CircuitRecord* circuit, SensParamWalk* walk)
{
    DeviceDescriptor* kind = SENSkind(walk);
    if (kind->temp)
        kind->temp(circuit->modelHeads[walk->kind], circuit);
}

// The perturbation of the parameter under the cursor; its value goes to
// values[index] (a complex pair for AC).
ErrorCode SENSoneParameter(CircuitRecord* circuit, SensParamWalk* walk, SensRun* run, const double* E,
    const double* iE, SparseMatrix* Y, bool dc, int outPos, int outNeg, int outBranch, size_t index)
{
    // With Y x = b, a small change of p gives Y dx = db - dY E, where E is the unperturbed
    // solution. Example: 1 mA into 1000 ohms gives E = 1 and Y = 0.001. A step of 0.001 ohm makes
    // dY about -1e-9, so the right side is 1e-9, dx is 1e-6, and dx divided by the step is 0.001
    // volt per ohm.
    DeviceDescriptor* kind = SENSkind(walk);
    ModelHeader* head = circuit->modelHeads[walk->kind];
    const double p = walk->value;
    const size_t size = run->deltaRhs.size();
    // Loads add to what is already there, so the changes of the previous parameter must be cleared
    // first.
    sparse_clear(run->sensMatrix);
    std::fill(run->deltaRhs.begin(), run->deltaRhs.end(), 0.0);
    std::fill(run->deltaIrhs.begin(), run->deltaIrhs.end(), 0.0);

    // Preparation takes state slots from this counter. Starting it at the instance's own base
    // gives the instance the slots it already has, where its operating-point state is stored.
    circuit->numStates = walk->savedStateBase;
    if (kind->prepare)
        kind->prepare(run->sensMatrix, head, circuit, &circuit->numStates);
    circuit->solverFlags = SOLVER_REORDER | SOLVER_REORDER_COMPLEX;
    SENStemp(circuit, walk);
    bool missing = false;
    if (ErrorCode error = SENSload(circuit, walk, dc, &missing))
        return error;
    if (missing)
        return ERR_OK;

    const double delta = p == 0 ? SENS_RELATIVE_STEP : p * SENS_RELATIVE_STEP;
    const std::pair<void*, size_t> record = SENSrecord(walk);
    SENScopyRecord(record, &run->beforeSet);
    // A kind may refuse a value its table lets the walk reach (a model
    // level other than its own few): the parameter then gets no value at
    // this point, as when the kind has no load, and the walk goes on.
    if (ErrorCode set = SENSparamValueSet(walk, p + delta); set != ERR_OK && set != ERR_NO_PARAM)
        return ERR_OK;
    SENScopyRecord(record, &run->afterSet);
    // The first load is negated in place so that the second one, added on top, leaves the
    // difference: new value minus old. A conductance of 0.001 becomes -0.001, and adding
    // 0.000999999 leaves -1e-9.
    sparse_scale_all(run->sensMatrix, -1);
    for (size_t i = 0; i < size; i++) {
        run->deltaRhs[i] = -run->deltaRhs[i];
        run->deltaIrhs[i] = -run->deltaIrhs[i];
    }
    SENStemp(circuit, walk);
    SENSload(circuit, walk, dc, &missing);
    // The order matters: the parameter returns to p, then the changed words return to their former
    // bits, and only then does the temperature pass rebuild the derived values from the nominal
    // record.
    SENSparamValueSet(walk, p);
    SENSundoSet(record, *run);
    SENStemp(circuit, walk);

    sparse_multiply(run->sensMatrix, E, run->deltaYE.data(), iE, run->deltaIYE.data());
    for (size_t i = 0; i < size; i++) {
        run->deltaRhs[i] -= run->deltaYE[i];
        run->deltaIrhs[i] -= run->deltaIYE[i];
    }
    // Solves in place with the circuit matrix as the earlier solve left it, so each parameter
    // costs one solve and no new factorization.
    sparse_solve(Y, run->deltaRhs.data(), run->deltaRhs.data(), run->deltaIrhs.data(), run->deltaIrhs.data());
    // Entry 0 stands for ground, whose change is zero by definition. An output measured against
    // ground then subtracts nothing.
    run->deltaRhs[0] = 0;
    run->deltaIrhs[0] = 0;

    auto output = [&](const std::vector<double>& x) {
        // A nonzero branch equation means that the output is a current; otherwise it is the
        // difference of two node voltages.
        return outBranch ? x[static_cast<size_t>(outBranch)] : x[static_cast<size_t>(outPos)] - x[static_cast<size_t>(outNeg)];
    };
    if (dc) {
        run->values[index] = output(run->deltaRhs) / delta;
    } else {
        run->cvalues[index] = ComplexValue { output(run->deltaRhs) / delta, output(run->deltaIrhs) / delta };
    }
    return ERR_OK;
}

// The names of the qualifying parameters in walk order, and the walked
// instances.
ErrorCode SENSmakeNames(CircuitRecord* circuit, bool dc, SensRun* run, std::vector<char*>* names)
{
    // This walk must use the same DC flag as the one in SENSrun, because names and values are
    // matched only by their position. For an instance r1, a model parameter rsh is named "r1:rsh",
    // the first principal instance parameter just "r1", and another one tc1 "r1_tc1".
    char text[512];
    for (SensParamWalk* w = SENSparamIterStart(circuit, dc ? 1 : 0); w; SENSparamIterNext(&w)) {
        const char* keyword = w->table[w->index].keyword;
        const char* instanceName = SENSname(w->instance->instanceName);
        if (!w->isInstanceParam)
            std::snprintf(text, sizeof text, "%s:%s", instanceName, keyword);
        else if ((w->table[w->index].dataType & PARM_PRINCIPAL) && w->principalCount == 1)
            std::snprintf(text, sizeof text, "%s", instanceName);
        else
            std::snprintf(text, sizeof text, "%s_%s", instanceName, keyword);
        char* uid = nullptr;
        if (ErrorCode error = activeFrontEnd->newUid(circuit, &uid, nullptr, text, UID_OTHER, nullptr)) {
            // An early exit must abandon the walk, or the device lists would stay cut down to one
            // instance.
            SENSparamIterAbandon(&w);
            return error;
        }
        names->push_back(uid);
        // The parameters of one instance follow each other in the walk, so comparing with the last
        // entry is enough to record each instance once.
        if (run->walked.empty() || run->walked.back().second != w->instance)
            run->walked.emplace_back(w->kind, w->instance);
    }
    return ERR_OK;
}

// Every walked instance obtains its elements from the circuit matrix
// again, with the state slots it had.
void SENSprepareAgain(CircuitRecord* circuit, const SensRun& run, int savedStates)
{
    for (const auto& [type, instance] : run.walked) {
        DeviceDescriptor* kind = DeviceList[type];
        if (!kind || !kind->prepare || !circuit->matrix)
            continue;
        ModelHeader* model = instance->model;
        ModelHeader* savedHead = circuit->modelHeads[type];
        ModelHeader* savedNextModel = model->nextModel;
        InstanceHeader* savedInstances = model->instances;
        InstanceHeader* savedNext = instance->nextInstance;
        // The lists are narrowed by hand just as the walk does it, so that preparation touches
        // this instance alone. All four links are put back before the next instance is handled.
        circuit->modelHeads[type] = model;
        model->nextModel = nullptr;
        model->instances = instance;
        instance->nextInstance = nullptr;
        const int stateBase = instance->stateBase;
        circuit->numStates = stateBase;
        kind->prepare(circuit->matrix, model, circuit, &circuit->numStates);
        instance->stateBase = stateBase;
        instance->nextInstance = savedNext;
        model->instances = savedInstances;
        model->nextModel = savedNextModel;
        circuit->modelHeads[type] = savedHead;
    }
    // The loop has wound the counter back to single instances; the circuit's full count of state
    // slots is needed again.
    circuit->numStates = savedStates;
}

} // namespace

void SENSfrequencyStep(int sweepType, int steps, double start, double stop, int* points, double* step)
{
    int n = steps < 1 ? 1 : steps;
    // A start of zero would make the ratios below infinite, so the counting uses a small positive
    // value.
    double countStart = start > 0 ? start : 0.001;
    double countStop = stop;
    int count = 1;
    *step = 0;
    switch (sweepType) {
    case SENS_DECADE:
        if (countStop <= countStart)
            countStop = 10 * countStart;
        // From 1 to 1000 with 10 steps per decade this gives 30 + 1.01, cut to 31 points, each
        // 1.2589 times the one before. The extra 0.01 keeps a logarithm that lands just under a
        // whole number from losing the last point.
        count = static_cast<int>(n * std::log10(countStop / countStart) + 1.01);
        *step = std::pow(10.0, 1.0 / n);
        break;
    case SENS_OCTAVE:
        if (countStop <= countStart)
            countStop = 2 * countStart;
        // From 100 to 800 with 2 steps per octave: three octaves give 6 + 1.01, cut to 7 points
        // with a factor of 1.41421.
        count = static_cast<int>(n * std::log2(countStop / countStart) + 1.01);
        *step = std::pow(2.0, 1.0 / n);
        break;
    case SENS_LINEAR:
        count = n;
        *step = (stop - start) / n;
        break;
    default:
        break;
    }
    *points = count < 1 ? 1 : count;
}

// Returns the walk on its first qualifying parameter, or null when there is none. While it lives,
// the circuit's device lists are cut to one instance; they are whole again only after the walk has
// run to its end or been abandoned.
SensParamWalk* SENSparamIterStart(CircuitRecord* circuit, int isDc)
{
    auto* walk = static_cast<SensParamWalk*>(mem_alloc(sizeof(SensParamWalk)));
    walk->circuit = circuit;
    walk->modelHeads = circuit->modelHeads;
    walk->kind = -1;
    // This index is never used to read a row: with no instance yet, SENSnextRow goes straight to
    // SENSnextInstance, and entering an instance sets it to -1.
    walk->index = 99999;
    walk->isDc = isDc;
    SENSparamIterNext(&walk);
    return walk;
}

void SENSparamIterNext(SensParamWalk** walk)
{
    SensParamWalk* w = *walk;
    while (SENSnextRow(w)) {
        if (SENSparamApply(w))
            return;
    }
    SENSreleaseWalk(walk);
}

void SENSparamIterAbandon(SensParamWalk** walk)
{
    if (*walk)
        SENSreleaseWalk(walk);
}

// Decides whether the row under the cursor takes part. The tests on the type bits come before the
// device is asked for a value, so that rows of other types are never queried.
int SENSparamApply(SensParamWalk* w)
{
    if (!w->table || w->index < 0 || w->index >= w->rowCount)
        return 0;
    const ParamDescriptor& row = w->table[w->index];
    if (!row.keyword)
        return 0;
    if ((row.dataType & SENS_TYPE_MASK) != SENS_TYPE_WANTED)
        return 0;
    if (w->isDc && (row.dataType & (PARM_NOT_DC | PARM_AC_ONLY)))
        return 0;
    // Gated rows count only after a gate row with a nonzero value, which makes the order of the
    // rows in the kind's table significant.
    if ((row.dataType & PARM_SENS_GATED) && !w->gateOpen)
        return 0;
    double value = 0;
    if (SENSparamValueGet(w->circuit, w, &value))
        return 0;
    // A value of practically zero closes the gate if the row is a PARM_SENS_GATE, and drops the
    // row unless it is principal. A principal value of 0, such as a source set to zero, stays in
    // and is perturbed by the absolute step.
    if (std::fabs(value) < 1e-30) {
        if (row.dataType & PARM_SENS_GATE)
            w->gateOpen = 0;
        if (!(row.dataType & PARM_PRINCIPAL))
            return 0;
    } else if (row.dataType & (PARM_SENS_GATE | PARM_SENS_GATE_SET)) {
        w->gateOpen = 1;
    }
    // The count lets SENSmakeNames give the bare instance name to the first principal parameter
    // only.
    if (row.dataType & PARM_PRINCIPAL)
        w->principalCount++;
    w->value = value;
    return 1;
}

ErrorCode SENSparamValueGet(CircuitRecord* circuit, SensParamWalk* w, double* value)
{
    DeviceDescriptor* kind = SENSkind(w);
    const ParamDescriptor& row = w->table[w->index];
    ParamValue pv {};
    ErrorCode error;
    // A kind without the matching ask operation counts as an error too, and SENSparamApply then
    // leaves the row out of the walk.
    if (w->isInstanceParam)
        error = kind->ask ? kind->ask(circuit, w->instance, row.paramId, &pv, nullptr) : ERR_IMPOSSIBLE;
    else
        error = kind->modelAsk ? kind->modelAsk(circuit, w->model, row.paramId, &pv) : ERR_IMPOSSIBLE;
    if (error) {
        std::printf(w->isInstanceParam ? "GET ERROR: %s:%s:%s -> param %s (%d)\n"
                                       : "GET ERROR: %s:%s:%s -> mparam %s (%d)\n",
            SENSname(kind->deviceName), SENSname(w->model->modelName), SENSname(w->instance->instanceName),
            row.keyword, row.paramId);
        return error;
    }
    *value = pv.rValue;
    return ERR_OK;
}

ErrorCode SENSparamValueSet(SensParamWalk* w, double value)
{
    DeviceDescriptor* kind = SENSkind(w);
    const ParamDescriptor& row = w->table[w->index];
    ParamValue pv {};
    // Only the real member is filled, which suffices because the walk lets through only rows with
    // the PARM_REAL bit.
    pv.rValue = value;
    ErrorCode error;
    if (w->isInstanceParam)
        error = kind->setParam ? kind->setParam(row.paramId, &pv, w->instance, nullptr) : ERR_IMPOSSIBLE;
    else
        error = kind->setModelParam ? kind->setModelParam(row.paramId, &pv, w->model) : ERR_IMPOSSIBLE;
    if (error) {
        std::printf(w->isInstanceParam ? "SET ERROR: %s:%s:%s -> param %s (%d)\n"
                                       : "SET ERROR: %s:%s:%s -> mparam %s (%d)\n",
            SENSname(kind->deviceName), SENSname(w->model->modelName), SENSname(w->instance->instanceName),
            row.keyword, row.paramId);
    }
    return error;
}

ErrorCode SENSrun(CircuitRecord* circuit, int)
{
    auto* job = reinterpret_cast<SensJob*>(circuit->currentJob);
    if (!job)
        return ERR_NO_ANALYSIS;
    const bool dc = job->sweepType == SENS_DC;
    int points = 1;
    double step = 0;
    SENSfrequencyStep(job->sweepType, job->numSteps, job->fstart, job->fstop, &points, &step);
    double frequency = dc ? 0.0 : job->fstart;

    // The initial-conditions bit is carried over from the circuit's mode into the operating point
    // and later into the small-signal solves.
    const int uic = circuit->mode & useInitialConditions;
    // Everything that follows is linearized around this solution, so a failure here ends the run
    // before anything has been allocated.
    if (ErrorCode error
        = CKTsolveOperatingPoint(circuit->itl1, circuit, modeDcOp | initJunction | uic, modeDcOp | initFloating | uic))
        return error;
    int outBranch = 0;
    if (!job->outputIsVoltage) {
        outBranch = job->outSource ? CKTlookupBranch(circuit, job->outSource) : 0;
        // Equation 0 belongs to ground and cannot be a branch, so 0 serves as "not found".
        if (!outBranch) {
            SENSwarnMissing(job->outSource);
            return ERR_NOT_FOUND;
        }
    }
    if (!activeFrontEnd || !activeFrontEnd->newUid || !activeFrontEnd->plotBegin || !activeFrontEnd->OUTpData)
        return ERR_UNSUPPORTED;

    SensRun run;
    ErrorCode created = ERR_OK;
    run.sensMatrix = sparse_create(mat_size(circuit->matrix), true, &created);
    if (created) {
        if (run.sensMatrix)
            sparse_destroy(run.sensMatrix);
        return created;
    }
    const size_t size = static_cast<size_t>(circuit->solutionSize);
    run.deltaRhs.assign(size, 0.0);
    run.deltaIrhs.assign(size, 0.0);
    run.deltaYE.assign(size, 0.0);
    run.deltaIYE.assign(size, 0.0);

    std::vector<char*> names;
    ErrorCode result = SENSmakeNames(circuit, dc, &run, &names);
    // A circuit without a qualifying parameter ends here without an error and without opening a
    // plot.
    if (result || names.empty()) {
        sparse_destroy(run.sensMatrix);
        return result;
    }

    char* scale = nullptr;
    if (!dc) {
        if (ErrorCode error = activeFrontEnd->newUid(circuit, &scale, nullptr, "frequency", UID_OTHER, nullptr)) {
            sparse_destroy(run.sensMatrix);
            return error;
        }
    }
    void* plot = nullptr;
    const int count = static_cast<int>(names.size());
    if (ErrorCode error = activeFrontEnd->plotBegin(circuit, circuit->currentJob, job->header.name, scale, IF_REAL,
            count, names.data(), dc ? IF_REAL : IF_COMPLEX, &plot)) {
        sparse_destroy(run.sensMatrix);
        return error;
    }
    if (!dc && job->sweepType != SENS_LINEAR && activeFrontEnd->plotAttributes)
        activeFrontEnd->plotAttributes(plot, nullptr, OUT_GRID_LOGARITHMIC, nullptr);
    run.values.assign(names.size(), 0.0);
    run.cvalues.assign(names.size(), ComplexValue { 0, 0 });
    const int outPos = job->outPos ? job->outPos->equation : 0;
    const int outNeg = job->outNeg ? job->outNeg->equation : 0;

    const int savedBypass = circuit->bypass;
    // Bypass lets a device reuse its last evaluation when its voltages have barely moved. Here
    // they do not move at all while a parameter does, so the second load could repeat the first
    // and the difference would vanish.
    circuit->bypass = 0;
    const int savedStates = circuit->numStates;
    bool smallSignalReady = false;
    bool plotOpen = true;

    for (int k = 0; k < points && !result; k++) {
        if (activeFrontEnd->stopRequested && activeFrontEnd->stopRequested()) {
            result = ERR_PAUSE;
            // On a pause the plot is not ended below, unlike on an ordinary finish or an error.
            plotOpen = false;
            break;
        }
        const double* E = circuit->rhs;
        const double* iE = circuit->irhs;
        if (frequency != 0) {
            // The small-signal values are those of the operating point:
            // the devices store them once, and every frequency is one
            // complex solve.
            if (!smallSignalReady) {
                circuit->mode = modeDcOp | initSmallSignal;
                if ((result = CKTassemble(circuit)))
                    break;
                smallSignalReady = true;
            }
            circuit->omega = SENS_TWO_PI * frequency;
            circuit->mode = modeSmallSignal | uic;
            if ((result = CKTacSolve(circuit)))
                break;
            E = circuit->rhsOld;
            iE = circuit->irhsOld;
        }
        SparseMatrix* Y = circuit->matrix;
        double* savedRhs = circuit->rhs;
        double* savedIrhs = circuit->irhs;
        // Device loads write through these circuit fields, so exchanging them sends the stamps to
        // the perturbation buffers and leaves the circuit's own matrix and vectors alone. E and iE
        // were taken before the exchange and still point to the solution.
        circuit->rhs = run.deltaRhs.data();
        circuit->irhs = run.deltaIrhs.data();
        circuit->matrix = run.sensMatrix;
        size_t index = 0;
        // The whole walk is repeated at each frequency. Because every perturbation is undone, it
        // meets the same parameters in the same order as the names.
        for (SensParamWalk* w = SENSparamIterStart(circuit, dc ? 1 : 0); w; SENSparamIterNext(&w), index++) {
            if (index >= names.size())
                break;
            result = SENSoneParameter(circuit, w, &run, E, iE, Y, dc, outPos, outNeg,
                outBranch, index);
            if (result) {
                SENSparamIterAbandon(&w);
                break;
            }
        }
        circuit->rhs = savedRhs;
        circuit->irhs = savedIrhs;
        circuit->matrix = Y;
        // The perturbed loads took the walked instances' elements into the
        // sensitivity matrix: they return to the circuit matrix before the
        // next frequency's solve stamps it.
        SENSprepareAgain(circuit, run, savedStates);
        if (result)
            break;

        ParamValue reference {};
        reference.rValue = frequency;
        ParamValue data {};
        data.v.numValue = count;
        if (dc)
            data.v.vec.rVec = run.values.data();
        else
            data.v.vec.cVec = run.cvalues.data();
        if ((result = activeFrontEnd->OUTpData(plot, &reference, &data)))
            break;
        // A linear sweep adds its increment, the others multiply: 1 with a factor of 10 goes to
        // 10, then 100. A DC run has a single point, so its zero step has no effect.
        frequency = job->sweepType == SENS_LINEAR ? frequency + step : frequency * step;
    }

    if (plotOpen && activeFrontEnd->plotEnd)
        activeFrontEnd->plotEnd(plot);
    sparse_destroy(run.sensMatrix);
    circuit->bypass = savedBypass;
    return result;
}
