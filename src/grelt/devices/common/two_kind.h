// Operations of the two-dimensional kinds (NUMD2, NBJT2, NUMOS) that only
// differ in the instance record: each record has the TwoDimDevice
// `device`, its GLOBvalues `globals` and the owned name `derivedIcFile`.
// The trunc, freeAll, load and small-signal loops are the one-dimensional
// kinds' (one_kind.h), on the device operations below.
#pragma once

#include "grelt/devices/common/one_kind.h"
#include "grelt/devices/common/two_model_setup.h"
#include "grelt/input/global_cards.h"
#include "grelt/support/solver_statistics.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_mesh.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_solve.h"
#include "grelt/twod/twod_state.h"
#include "maths/sparse/sparse.h"

#include <type_traits>

inline double kindTruncationError(TwoDimDevice* device, IntegrationInfo* info, double step)
{
    return TWOtruncationError(device, info, step);
}
inline void kindDeviceDestroy(TwoDimDevice* device)
{
    twoDeviceRelease(device);
}
// Whether a load must start the device from zero bias: the projection to
// the new bias needs the real factors of the last bias solve, which a
// device not solved yet lacks and a direct small-signal solve has replaced
// by complex ones (the block iteration keeps them).
inline bool twoNeedsBiasRestart(const TwoDimDevice* device)
{
    return device->solverState < TWO_SOLVER_BIAS
           || (device->solverState == TWO_SOLVER_SMALL_SIGNAL && device->matrix->Complex);
}

inline constexpr NumericalDeviceOps<TwoDimDevice> twoDeviceOps = {
    TWOequilSolve, TWObiasSolve, TWOprevStateToNodes, TWOpredictPoint, TWOnodesToSolution, TWOconvergenceCheck,
    twoStepBack, twoNeedsBiasRestart,
    [](const char* name, TwoDimDevice* device, int count, double* v) {
        return TWOloadStateFile(name, device, count, &v[0], count > 1 ? &v[1] : nullptr, count > 2 ? &v[2] : nullptr);
    },
    &numericalSettings.dcDebug2D, &numericalSettings.tranDebug2D, twoModelLoadSettings, TWOwriteState,
    TWOmemoryTable, TWOtimeTable,
};

// What the prepare and temperature passes of a two-dimensional kind need
// of it (as OneKindSetup, with the terminal count the electrode check asks
// for, the given bits of the temperature, area and width, and the sign of
// the polarity on an n-type first contact).
template <typename Instance>
struct TwoKindSetup {
    using InstanceType = Instance;
    NumericalKind kind;
    int terminalCount;
    int stateCount;
    int printGivenBit;
    int icFileGivenBit;
    int tempGivenBit;
    int areaGivenBit;
    int widthGivenBit;
    int nTypeSign;
    void (*nodes)(Instance* here);
    ErrorCode (*elements)(SparseMatrix* matrix, Instance* here);
};

// One model's prepare, as oneKindPrepareModel on a two-dimensional device.
template <typename Instance>
ErrorCode twoKindPrepareModel(const TwoKindSetup<Instance>& kind, SparseMatrix* matrix, NumericalModel* model,
                              CircuitRecord* circuit, int* stateCount)
{
    TwoModelLists lists {};
    ErrorCode error = twoModelCards(model, kind.kind, kind.terminalCount, circuit->reltol, &lists);
    if (error == ERR_OK) {
        error = DEVvisitOwnedOf<NumericalModel, Instance>(model, [&](NumericalModel*, Instance* here) -> ErrorCode {
            kindPrepareInstance(kind, here, model, stateCount);
            if (!here->device) {
                if (ErrorCode made = twoDeviceCreate(&here->device, here->header.instanceName, model, &lists))
                    return made;
            }
            TWOstateOffsets(stateCount, here->device);
            *here->device->statistics = SolverStatistics {};
            return ERR_OK;
        });
    }
    if (error == ERR_OK)
        error = kindInstanceElements<Instance>(kind, matrix, model);
    twoModelListsFree(&lists);
    return error;
}

// The prepare of every model of the kind.
template <const auto& kind>
ErrorCode twoKindPrepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    // The program's start-up finds the machine limits; a simulator built
    // without it (a test's or a bench's) would solve with B(x) = 0.
    if (machineLimits.expArgumentLimit == 0.0)
        computeMachineLimits();
    return DEVvisitModels<NumericalModel>(
        head, [&](NumericalModel* model) { return twoKindPrepareModel(kind, matrix, model, circuit, stateCount); });
}

// Every matrix element of the table, ERR_NO_MEMORY for a null one.
struct KindElementEntry {
    SparseElement** element;
    int row;
    int column;
};
template <std::size_t N>
ErrorCode kindElements(SparseMatrix* matrix, const KindElementEntry (&entries)[N])
{
    for (const KindElementEntry& entry : entries) {
        if (!(*entry.element = sparse_element_at(matrix, entry.row, entry.column)))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

// The temperature pass of every model of a kind: tnom and the settings,
// then for every owned instance its temperature, area and width factors
// (1 when not given or not positive), device width = area x width x defw,
// globals and device values at its temperature, and the polarity from the
// first contact's net doping (the kind's nTypeSign for zero or positive, else its
// negative); a onecarrier method card takes the carrier kind of that doping.
template <const auto& kind>
ErrorCode twoKindTemp(ModelHeader* head, CircuitRecord* circuit)
{
    using Instance = typename std::remove_cvref_t<decltype(kind)>::InstanceType;
    return DEVvisitModels<NumericalModel>(head, [&](NumericalModel* model) {
        oneModelTemperature(model, circuit);
        twoModelTempSettings(model);
        const OptionsCardRec* options = model->optionsCard;
        return DEVvisitOwnedOf<NumericalModel, Instance>(model, [&](NumericalModel*, Instance* here) -> ErrorCode {
            const double start = oneElapsedSeconds();
            if (!DEVgiven(here->given, kind.tempGivenBit))
                here->temp = circuit->temp;
            if (!DEVgiven(here->given, kind.areaGivenBit) || here->area <= 0.0)
                here->area = 1.0;
            if (!DEVgiven(here->given, kind.widthGivenBit) || here->width <= 0.0)
                here->width = 1.0;
            TwoDimDevice* device = here->device;
            device->width = here->area * here->width * options->defw;
            twoDeviceTemperature(device, &here->globals, here->temp, options->tnom, model);
            const double dopNet = twoFirstContactDoping(device);
            here->type = dopNet >= 0.0 ? kind.nTypeSign : -kind.nTypeSign;
            if (model->methodCard->oneCarrier)
                model->methodCard->oneCarrier = twoCarrierKind(dopNet);
            device->statistics->totalTime[STAT_SETUP] += oneElapsedSeconds() - start;
            return ERR_OK;
        });
    });
}
