// What the BSIM3 kinds' setups share: the 31 matrix elements of an
// instance.
#pragma once

#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"
#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

enum : int { B3_ELEMENT_COUNT = 31 };

// An instance this process owns takes count state slots from *stateCount.
inline void B3claimStates(InstanceHeader* header, int count, int* stateCount)
{
    if (header->owner != processOwnerId)
        return;
    header->stateBase = *stateCount;
    *stateCount += count;
}

// The elements in the order (row, column; D' and S' the internal nodes, Q
// the charge node) (D,D) (G,G) (S,S) (B,B) (D',D') (S',S') (D,D') (G,B)
// (G,D') (G,S') (S,S') (B,D') (B,S') (D',S') (D',D) (B,G) (D',G) (S',G)
// (S',S) (D',B) (S',B) (S',D') (Q,Q) (Q,D') (Q,G) (Q,S') (Q,B) (D',Q)
// (G,Q) (S',Q) (B,Q); without a charge node the last nine are the trash
// element (row or column 0). ERR_NO_MEMORY when the matrix has none to
// give.
ErrorCode B3getElements(
    SparseMatrix* matrix, const MosInstanceHead& head, int chargeNode, SparseElement* elements[B3_ELEMENT_COUNT]);

// The initial voltages an instance was not given, from the solution:
// vbs, vds and vgs against the source, for every owned instance. Table is
// the kind's instance table, whose given-only fields hold the three.
template <const auto& Table, class Model, class Instance>
ErrorCode B3initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* rhs = circuit->rhs;
    return DEVvisitOwned<Model, Instance>(head, [rhs](Model*, Instance* here) {
        const int* t = here->head.header.terminalNodes;
        const double vs = rhs[t[MOS_SOURCE_TERMINAL]];
        if (!DEVisGiven<Table, &Instance::icVBS>(here))
            here->icVBS = rhs[t[MOS_BULK_TERMINAL]] - vs;
        if (!DEVisGiven<Table, &Instance::icVDS>(here))
            here->icVDS = rhs[t[MOS_DRAIN_TERMINAL]] - vs;
        if (!DEVisGiven<Table, &Instance::icVGS>(here))
            here->icVGS = rhs[t[MOS_GATE_TERMINAL]] - vs;
    });
}

// Each of the fields not given is 0.
template <const auto& Table, auto... Fields, class Instance> void B3zeroUnlessGiven(Instance* here)
{
    ((DEVisGiven<Table, Fields>(here) ? void() : void(here->*Fields = 0.0)), ...);
}

// The initial voltages not given are 0 (the setup's defaults).
template <const auto& Table, class Instance> void B3zeroInitialBias(Instance* here)
{
    B3zeroUnlessGiven<Table, &Instance::icVBS, &Instance::icVDS, &Instance::icVGS>(here);
}
