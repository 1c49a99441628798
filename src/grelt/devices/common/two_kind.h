// Operations of the two-dimensional kinds (NUMD2, NBJT2, NUMOS) that only
// differ in the instance record: each record has the TwoDimDevice
// `device`, its GLOBvalues `globals` and the owned name `derivedIcFile`.
// The trunc, freeAll, load and small-signal loops are the one-dimensional
// kinds' (one_kind.h), on the device operations below.
#pragma once

#include "grelt/devices/common/one_kind.h"
#include "grelt/devices/common/two_model_setup.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_mesh.h"
#include "grelt/twod/twod_solve.h"

inline double kindTruncationError(TwoDimDevice* device, IntegrationInfo* info, double step)
{
    return TWOtruncationError(device, info, step);
}
inline void kindDeviceDestroy(TwoDimDevice* device)
{
    twoDeviceRelease(device);
}

// What twoKindPrepareModel needs of a kind (as OneKindSetup, with the
// terminal count the electrode check asks for).
template <typename Instance>
struct TwoKindSetup {
    NumericalKind kind;
    int terminalCount;
    int stateCount;
    int printGivenBit;
    int icFileGivenBit;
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
            kind.nodes(here);
            if (!DEVgiven(here->given, kind.printGivenBit))
                here->printInterval = 0;
            else if (here->printInterval < 1)
                here->printInterval = 1;
            oneInstanceIcFile(&here->icFile, &here->derivedIcFile, DEVgiven(here->given, kind.icFileGivenBit),
                              model->optionsCard, here->header.instanceName);
            here->header.stateBase = *stateCount;
            *stateCount += kind.stateCount;
            if (!here->device) {
                if (ErrorCode made = twoDeviceCreate(&here->device, here->header.instanceName, model, &lists))
                    return made;
            }
            TWOstateOffsets(stateCount, here->device);
            *here->device->statistics = SolverStatistics {};
            return ERR_OK;
        });
    }
    for (auto* here = reinterpret_cast<Instance*>(model->header.instances); here && error == ERR_OK;
         here = reinterpret_cast<Instance*>(here->header.nextInstance)) {
        kind.nodes(here);
        error = kind.elements(matrix, here);
    }
    twoModelListsFree(&lists);
    return error;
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
