/*
 * Creates and destroys the circuit record and keeps its per-kind arrays, the model heads and the
 * device counters, at one common length. Creation fills in the defaults and also points the
 * process-wide code model call context at the new circuit, so the circuit created last is the one
 * that context names. Destruction walks the same ownership tree from the models down to the record
 * itself, releasing inner blocks before the structures that hold their pointers. Type numbers
 * beyond the current length need the growth function first; the lookup answers null for them.
 */
#include "circuit/circuit.h"

#include "circuit/codemodel.h"
#include "circuit/models.h"
#include "circuit/options.h"
#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

int CKTsetupErrorFlag = 0;

namespace {

// A kind without a freeAll operation: its records are plain blocks.
void CKTreleaseKind(ModelHeader* model)
{
    // Both next pointers are read before the block holding them is released, and a model goes only
    // after its whole instance list.
    while (model) {
        ModelHeader* nextModel = model->nextModel;
        InstanceHeader* instance = model->instances;
        while (instance) {
            InstanceHeader* nextInstance = instance->nextInstance;
            mem_release(instance);
            instance = nextInstance;
        }
        mem_release(model);
        model = nextModel;
    }
}

} // namespace

ErrorCode CKTinit(CircuitRecord** out)
{
    auto* circuit = mem_alloc_array<CircuitRecord>(1);
    // At least one entry is allocated even when no device kind is registered, so a null result can
    // only mean that memory ran out.
    int heads = deviceKindCount > 0 ? deviceKindCount : 1;
    circuit->modelHeads = mem_alloc_array<ModelHeader*>(static_cast<size_t>(heads));
    if (!circuit->modelHeads) {
        mem_release(circuit);
        return ERR_NO_MEMORY;
    }
    circuit->modelHeadCount = heads;
    circuit->statistics = mem_alloc_array<CircuitStatistics>(1);
    circuit->statistics->perKind = mem_alloc_array<DeviceKindCounts>(static_cast<size_t>(heads));

    OPTIONSsetCircuitDefaults(circuit);
    circuit->integOrder = 1;
    // Equation 0 belongs to ground, so the first unknown receives 1.
    circuit->nextEquation = 1;
    // Full source strength: the DC loads multiply pinned node values by this factor, so 0 would
    // pin each of them to zero.
    circuit->srcFact = 1;

    circuit->eventState = mem_alloc_array<EventState>(1);
    // While this is non-zero, CKTeventsBeforeStep skips the extra settling of events at time 0.
    circuit->eventState->opAlternate = 1;

    ConvergenceAids* aids = mem_alloc_array<ConvergenceAids>(1);
    aids->reserved1 = 1e30;
    aids->reserved2 = 1e30;
    aids->convLimit = 1;
    aids->convAbsStep = 0.1;
    aids->convStep = 0.25;
    circuit->convergenceAids = aids;

    *out = circuit;

    mif_call_context.circuit = circuit;
    mif_call_context.currentInstance = nullptr;
    // These two flags stay up until the first completed pass over the device loads, real or
    // complex, which clears them.
    mif_call_context.firstCall = 1;
    mif_call_context.analysisInit = 1;
    mif_call_context.analysisKind = MIF_ANALYSIS_DC;
    mif_call_context.errorText = nullptr;
    mif_call_context.automaticPartials = 0;
    mif_call_context.partialsRequested = 0;
    return ERR_OK;
}

ErrorCode CKTfree(CircuitRecord* circuit)
{
    if (!circuit)
        return ERR_OK;
    // Walks modelHeadCount rather than the number of registered kinds, since the heads array can
    // be longer than the device table; a kind without a descriptor or freeAll falls back to plain
    // block release.
    for (int type = 0; type < circuit->modelHeadCount; type++) {
        if (!circuit->modelHeads[type])
            continue;
        DeviceDescriptor* kind = DEVdescriptor(type);
        if (kind && kind->freeAll)
            kind->freeAll(&circuit->modelHeads[type]);
        else
            CKTreleaseKind(circuit->modelHeads[type]);
        circuit->modelHeads[type] = nullptr;
    }
    CKTreleaseInstanceIndex(circuit);
    // Taken by reference so that the member itself is nulled, not a copy of the pointer.
    for (double*& vector : circuit->stateVectors) {
        mem_release(vector);
        vector = nullptr;
    }
    if (circuit->matrix)
        sparse_destroy(circuit->matrix);
    for (double* vector : { circuit->rhs, circuit->rhsOld, circuit->rhsSpare, circuit->irhs, circuit->irhsOld,
                            circuit->irhsSpare })
        mem_release(vector);
    mem_release(circuit->breakpoints);
    mem_release(circuit->timePoints);
    // Only the records are released here; the name strings belong to the front end.
    NodeRecord* node = circuit->nodeList;
    while (node) {
        NodeRecord* next = node->next;
        mem_release(node);
        node = next;
    }
    mem_release(circuit->nodeByEquation);
    mem_release(circuit->equationKinds);
    mem_release(circuit->outputValues);
    mem_release(circuit->outputComplex);
    mem_release(circuit->rowMarks);
    for (int type = 0; type < circuit->truncationSlotKinds; type++) {
        mem_release(circuit->truncationSlots[type].slots);
        mem_release(circuit->truncationSlots[type].kept);
    }
    mem_release(circuit->truncationSlots);
    mem_release(circuit->statistics->perKind);
    mem_release(circuit->statistics);
    mem_release(circuit->modelHeads);
    // Must run before eventState is released below, because the event-driven layer keeps its own
    // data behind that record. The pointer is null when no such layer is installed.
    if (eventDrivenServices.release)
        eventDrivenServices.release(circuit);
    mem_release(circuit->eventState->hybridIndices);
    mem_release(circuit->eventState);
    mem_release(circuit->convergenceAids->shuntDiagonals);
    mem_release(circuit->convergenceAids);
    // The call context must not keep pointing at a released circuit.
    if (mif_call_context.circuit == circuit)
        mif_call_context.circuit = nullptr;
    mem_release(circuit);
    return ERR_OK;
}

ModelHeader* CKTmodelHead(CircuitRecord* circuit, int type)
{
    if (type < 0 || type >= circuit->modelHeadCount)
        return nullptr;
    return circuit->modelHeads[type];
}

void CKTgrowModelHeads(CircuitRecord* circuit, int type)
{
    if (type < circuit->modelHeadCount)
        return;
    int old = circuit->modelHeadCount;
    int count = type + 1;
    // Either array may move, so a pointer into modelHeads or perKind taken before this call is
    // stale afterwards.
    circuit->modelHeads =
        static_cast<ModelHeader**>(mem_realloc(circuit->modelHeads, static_cast<size_t>(count) * sizeof(ModelHeader*)));
    circuit->statistics->perKind = static_cast<DeviceKindCounts*>(
        mem_realloc(circuit->statistics->perKind, static_cast<size_t>(count) * sizeof(DeviceKindCounts)));
    // With 3 entries and type 5 the count becomes 6 and entries 3, 4 and 5 are cleared; CKTfree
    // relies on a null head to skip an unused kind.
    for (int i = old; i < count; i++) {
        circuit->modelHeads[i] = nullptr;
        circuit->statistics->perKind[i] = DeviceKindCounts {};
    }
    circuit->modelHeadCount = count;
}
