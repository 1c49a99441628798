// Setting a VBIC transistor up: model and instance defaults, 66 state slots
// per owned instance, the internal nodes (CX, BX, EI, SI behind non-zero
// rcx, rbx, re, rs; CI, BP, BI always) and the 51 matrix element pointers;
// and the removal of the internal nodes before a new setup.
#include "devices/bipolar/vbic/vbic_stamp.h"

#include "devices/common/dev_node.h"
#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

namespace {

void VBICmodelDefaults(VbicModel* model)
{
    // A model for which neither flag set a type becomes npn (1) here. The loads multiply voltages
    // and currents by type, so it has to be 1 or -1.
    if (model->type != 1 && model->type != -1)
        model->type = 1;
    DEVapplyDefaults(VBICmodelTable, model);
}

// The node behind a series resistance: the terminal itself when it is 0.
ErrorCode VBICseriesNode(
    VbicInstance* here, CircuitRecord* circuit, double resistance, int terminal, const char* suffix, int* node)
{
    const int outer = here->header.terminalNodes[terminal];
    // VBICsetModelParam floors a set resistance at 0.1 (re at 0.01), so a set rcx=0 arrives as 0.1
    // and gets its own node. The exact test holds only for a value left at zero.
    if (resistance == 0.0) {
        *node = outer;
        return ERR_OK;
    }
    return DEVinternalNode(circuit, node, here->header.instanceName, suffix, outer);
}

ErrorCode VBICprepareInstance(
    SparseMatrix* matrix, const VbicModel* model, VbicInstance* here, CircuitRecord* circuit, int* stateCount)
{
    // State slots go to owned instances only, while the nodes and matrix elements below are made
    // for every instance.
    if (here->header.owner == processOwnerId) {
        DEVapplyDefaults(VBICinstanceTable, here);
        // The base is the count before the advance: at 100 the instance takes slots 100 to 165 and
        // leaves 166 for the next.
        here->header.stateBase = *stateCount;
        *stateCount += VBIC_STATE_COUNT;
    }
    const double* p = model->par;
    char* name = here->header.instanceName;
    const struct {
        double resistance;
        int terminal;
        const char* suffix;
        int* node;
    } series[] = {
        { p[VP_RCX], 0, "collector", &here->collCXnode },
        { p[VP_RBX], 1, "base", &here->baseBXnode },
        { p[VP_RE], 2, "emitter", &here->emitEInode },
        { p[VP_RS], 3, "substrate", &here->subsSInode },
    };
    // On failure the nodes already made stay recorded in the instance, where VBICunprepare finds
    // them.
    for (const auto& s : series) {
        if (ErrorCode error = VBICseriesNode(here, circuit, s.resistance, s.terminal, s.suffix, s.node))
            return error;
    }
    // The intrinsic nodes, in this order.
    const struct {
        const char* suffix;
        int* node;
    } intrinsic[] = { { "collCI", &here->collCInode }, { "baseBP", &here->baseBPnode }, { "baseBI", &here->baseBInode } };
    for (const auto& s : intrinsic) {
        if (ErrorCode error = DEVinternalNode(circuit, s.node, name, s.suffix, 0, false))
            return error;
    }
    int nodes[VN_COUNT];
    // This copies the node numbers, so it must follow both loops above.
    VBICnodes(here, nodes);
    for (int i = 0; i < VBIC_ELEMENT_COUNT; i++) {
        const VbicPair pair = VBICelementPairs[i];
        // The index i must stay that of VBICelementPairs, since the corner table refers to
        // elements by it. With rcx zero, CX equals C, and the pairs (C, C), (C, CX), (CX, C) and
        // (CX, CX) all name one position.
        if (!(here->elements[i] = sparse_element_at(matrix, nodes[pair.row], nodes[pair.column])))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

} // namespace

ErrorCode VBICprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    // Every model gets its defaults first, because the instances read the resistances from par.
    DEVvisitModels<VbicModel>(head, VBICmodelDefaults);
    return DEVvisitAll<const VbicModel, VbicInstance>(head, [&](const VbicModel* model, VbicInstance* here) {
        return VBICprepareInstance(matrix, model, here, circuit, stateCount);
    });
}

ErrorCode VBICunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitAll<VbicModel, VbicInstance>(head, [&](VbicModel*, VbicInstance* here) {
        const int* t = here->header.terminalNodes;
        int* series[] = { &here->collCXnode, &here->baseBXnode, &here->emitEInode, &here->subsSInode };
        for (int k = 0; k < 4; k++) {
            // A node equal to its terminal belongs to the circuit and must not be removed. It
            // keeps that number until the next setup overwrites it.
            if (*series[k] != 0 && *series[k] != t[k]) {
                CKTremoveNodeNum(circuit, *series[k]);
                *series[k] = 0;
            }
        }
        // These nodes never stand for a terminal, so non-zero is test enough. Clearing them makes
        // a repeated call harmless.
        for (int* node : { &here->collCInode, &here->baseBInode, &here->baseBPnode }) {
            if (*node != 0) {
                CKTremoveNodeNum(circuit, *node);
                *node = 0;
            }
        }
    });
}
