// Operations of the one-dimensional kinds (NUMD, NBJT) that only differ in
// the instance record: each record has the OneDimDevice `device`, its
// GLOBvalues `globals` and the owned name `derivedIcFile`.
#pragma once

#include "grelt/devices/common/one_device_setup.h"
#include "grelt/devices/common/one_model_setup.h"
#include "grelt/input/card_list.h"
#include "grelt/input/mesh_card.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/input/structure_cards.h"
#include "grelt/devices/numerical_model.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_projection.h"
#include "grelt/oned/one_solve.h"
#include "grelt/oned/one_state.h"
#include "grelt/support/globals.h"

#include "circuit/circuit.h"
#include "circuit/util/memory.h"
#include "devices/common/dev_param.h"
#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

#include <algorithm>

// Whether the junction initialisation reads the instance's ic.file: with
// given initial conditions at a transient's operating point, or at any
// other junction initialisation of an instance that is not off.
inline bool oneReadsIcFile(int mode, int off)
{
    if (!(mode & initJunction))
        return false;
    return ((mode & modeTransientOp) && (mode & useInitialConditions)) || !off;
}

// The device operations the kind templates below call, by device type
// (two_kind.h adds the two-dimensional ones).
inline double kindTruncationError(OneDimDevice* device, IntegrationInfo* info, double step)
{
    return ONEtruncationError(device, info, step);
}
inline void kindDeviceDestroy(OneDimDevice* device)
{
    ONEdestroy(device);
}

// The device operations of a numerical kind's load (numerical_load.h), by
// device type: its equilibrium and bias solves, the moves between the
// device's nodes, its solution and its states, the convergence test, the
// step back after a failed solve, whether the projection to a new bias
// lacks the factors it needs, the first `count` voltages of a state file
// into v, the debug switches of the DC and transient solves, the model's
// solver settings for a load, and the device's internal state and its
// memory and time tables into a file.
template <typename Device>
struct NumericalDeviceOps {
    void (*equilSolve)(Device* device);
    void (*biasSolve)(Device* device, int iterationLimit, bool transient, const IntegrationInfo* info);
    void (*prevStateToNodes)(Device* device);
    void (*predictPoint)(Device* device, const IntegrationInfo* info);
    void (*nodesToSolution)(Device* device);
    int (*convergenceCheck)(Device* device);
    ErrorCode (*stepBack)(Device* device, CircuitRecord* circuit, InstanceHeader* instance);
    bool (*needsBiasRestart)(const Device* device);
    int (*loadStateFile)(const char* name, Device* device, int count, double* v);
    const int* dcDebug;
    const int* tranDebug;
    void (*loadSettings)(const NumericalModel* model);
    void (*writeState)(FILE* stream, const Device* device, OutputCardRec* output);
    void (*memoryTable)(const Device* device, FILE* stream);
    void (*timeTable)(const Device* device, FILE* stream);
};

inline constexpr NumericalDeviceOps<OneDimDevice> oneDeviceOps = {
    ONEequilSolve, ONEbiasSolve, ONEprevStateToNodes, ONEpredictPoint, ONEnodesToSolution, ONEconvergenceCheck,
    oneStepBack, [](const OneDimDevice* device) { return device->solverState != ONE_SOLVER_FULL; },
    [](const char* name, OneDimDevice* device, int count, double* v) {
        return ONEloadStateFile(name, device, count, &v[0], count > 1 ? &v[1] : nullptr);
    },
    &numericalSettings.dcDebug1D, &numericalSettings.tranDebug1D, oneModelLoadSettings,
    [](FILE* stream, const OneDimDevice* device, OutputCardRec* output) { ONEwriteState(output, stream, device); },
    ONEmemoryTable, ONEtimeTable,
};

// The smallest step the owned devices allow, into *step.
template <typename Instance>
ErrorCode oneKindTrunc(ModelHeader* head, CircuitRecord* circuit, double* step)
{
    return DEVvisitModels<NumericalModel>(head, [&](NumericalModel* model) {
        oneModelTruncation(model, circuit);
        return DEVvisitOwnedOf<NumericalModel, Instance>(model, [&](NumericalModel* m, Instance* here) {
            restoreGlobals(&here->globals);
            const double start = oneElapsedSeconds();
            *step = std::min(*step, kindTruncationError(here->device, m->integration, circuit->stepSize));
            here->device->statistics->totalTime[STAT_TRAN] += oneElapsedSeconds() - start;
            return ERR_OK;
        });
    });
}

// Every model with its instances, their devices and owned names, and the
// model's sub-cards with what was built from them; the list becomes empty.
template <typename Instance>
ErrorCode oneKindFreeAll(ModelHeader** head)
{
    ModelHeader* model = *head;
    while (model) {
        ModelHeader* nextModel = model->nextModel;
        InstanceHeader* instance = model->instances;
        while (instance) {
            InstanceHeader* nextInstance = instance->nextInstance;
            auto* here = reinterpret_cast<Instance*>(instance);
            kindDeviceDestroy(here->device);
            oneInstanceIcFileFree(&here->derivedIcFile);
            mem_release(instance);
            instance = nextInstance;
        }
        // Nothing else frees the sub-cards and what the setup built.
        numericalModelCardsFree(reinterpret_cast<NumericalModel*>(model));
        mem_release(model);
        model = nextModel;
    }
    *head = nullptr;
    return ERR_OK;
}

// What oneKindPrepareModel needs of a kind: its card kind, state slots and
// given bits, and three operations on an instance: its terminal nodes from
// the header, its matrix elements (ERR_NO_MEMORY for a null one) and what
// follows the creation of its device on the mesh lines.
template <typename Instance>
struct OneKindSetup {
    NumericalKind kind;
    int stateCount;
    int printGivenBit;
    int icFileGivenBit;
    void (*nodes)(Instance* here);
    ErrorCode (*elements)(SparseMatrix* matrix, Instance* here);
    void (*created)(Instance* here, const NumericalModel* model, const MeshLineRec* lines);
};

// What a prepare does for an owned instance before its device (the
// kind's setup record gives the bits, slots and operations): its nodes,
// its print interval (0 when not given, else at least 1), its
// initial-condition file and its state slots.
template <typename Setup, typename Instance>
void kindPrepareInstance(const Setup& kind, Instance* here, NumericalModel* model, int* stateCount)
{
    kind.nodes(here);
    if (!DEVgiven(here->given, kind.printGivenBit))
        here->printInterval = 0;
    else if (here->printInterval < 1)
        here->printInterval = 1;
    oneInstanceIcFile(&here->icFile, &here->derivedIcFile, DEVgiven(here->given, kind.icFileGivenBit),
                      model->optionsCard, here->header.instanceName);
    here->header.stateBase = *stateCount;
    *stateCount += kind.stateCount;
}

// The matrix elements of every instance of the model, up to the first
// error.
template <typename Instance, typename Setup>
ErrorCode kindInstanceElements(const Setup& kind, SparseMatrix* matrix, NumericalModel* model)
{
    ErrorCode error = ERR_OK;
    for (auto* here = reinterpret_cast<Instance*>(model->header.instances); here && error == ERR_OK;
         here = reinterpret_cast<Instance*>(here->header.nextInstance)) {
        kind.nodes(here);
        error = kind.elements(matrix, here);
    }
    return error;
}

// One model's prepare: the cards, then for every owned instance its print
// interval, initial-condition file, state slots and device (built once with
// its solver storage, later prepares renumber its slots and zero its
// statistics), and for every instance its matrix elements.
template <typename Instance>
ErrorCode oneKindPrepareModel(const OneKindSetup<Instance>& kind, SparseMatrix* matrix, NumericalModel* model,
                              CircuitRecord* circuit, int* stateCount)
{
    MeshLineRec* lines = nullptr;
    DomainBoxRec* domains = nullptr;
    int lineCount = 0;
    ErrorCode error = oneModelCards(model, kind.kind, circuit->reltol, &lines, &lineCount, &domains);
    if (error == ERR_OK) {
        // The model's devices share one mesh: the first one's ordering of
        // its full system serves the others.
        const OneDimDevice* first = nullptr;
        error = DEVvisitOwnedOf<NumericalModel, Instance>(model, [&](NumericalModel*, Instance* here) -> ErrorCode {
            kindPrepareInstance(kind, here, model, stateCount);
            if (!here->device) {
                ErrorCode made = oneDeviceCreate(&here->device, here->header.instanceName, model, lines, lineCount,
                                                 domains);
                if (made != ERR_OK)
                    return made;
                if (kind.created)
                    kind.created(here, model, lines);
                // The solver storage now, so that the first loads allocate
                // none of it.
                ONEsystemsSetup(here->device, model->modelsCard->avalanche);
            }
            here->device->orderPeer = first;
            if (!first) {
                first = here->device;
                // It keeps its equilibrium for the devices of equal inputs.
                ONEequilibriumKeep(here->device);
            }
            ONEstateOffsets(stateCount, here->device);
            *here->device->statistics = SolverStatistics {};
            return ERR_OK;
        });
    }
    if (error == ERR_OK)
        error = kindInstanceElements<Instance>(kind, matrix, model);
    cardListFree(lines);
    cardListFree(domains);
    return error;
}

// The options card's tnom (the circuit's unless given) into the model's
// materials, and the models card's temperature settings.
void oneModelTemperature(NumericalModel* model, const CircuitRecord* circuit);

// A small-signal pass (AC or pole-zero) of every model: its solver
// settings, then for every owned instance its globals and visit(model,
// instance), timed into the device's AC column.
template <typename Instance, typename Visit>
ErrorCode oneKindSmallSignalPass(ModelHeader* head, Visit visit,
                                 void (*settings)(const NumericalModel*) = oneModelLoadSettings)
{
    return DEVvisitModels<NumericalModel>(head, [&](NumericalModel* model) {
        settings(model);
        return DEVvisitOwnedOf<NumericalModel, Instance>(model, [&](NumericalModel* m, Instance* here) {
            const double start = oneElapsedSeconds();
            restoreGlobals(&here->globals);
            visit(m, here);
            here->device->statistics->totalTime[STAT_AC] += oneElapsedSeconds() - start;
            return ERR_OK;
        });
    });
}
