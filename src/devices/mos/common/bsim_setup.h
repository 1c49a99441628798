// The preparation of one instance of a short-channel kind (BSIM1, BSIM2):
// its 35 state slots when this process owns it, the internal drain and
// source nodes behind rsh nrd and rsh nrs (kept by a second preparation),
// and its 22 matrix elements. The instance record starts with
// BsimInstanceHead and names the elements dd ... spdp.
#pragma once

#include "devices/common/dev_node.h"
#include "devices/mos/common/bsim_common.h"
#include "maths/sparse/sparse.h"

template <typename Instance>
ErrorCode BSIMprepareInstance(
    SparseMatrix* matrix, CircuitRecord* circuit, Instance* here, double rsh, int* stateCount)
{
    InstanceHeader& header = here->head.header;
    if (header.owner == processOwnerId) {
        header.stateBase = *stateCount;
        *stateCount += BSIM_STATE_COUNT;
    }
    here->von = 0.0;
    here->vdsat = 0.0;
    const int* t = header.terminalNodes;
    const int d = t[MOS_DRAIN_TERMINAL];
    const int g = t[MOS_GATE_TERMINAL];
    const int s = t[MOS_SOURCE_TERMINAL];
    const int b = t[MOS_BULK_TERMINAL];
    if (rsh == 0.0 || here->nrd == 0.0)
        here->head.drainPrimeNode = d;
    else if (ErrorCode error = DEVinternalNode(circuit, &here->head.drainPrimeNode, header.instanceName, "drain", d))
        return error;
    if (rsh == 0.0 || here->nrs == 0.0)
        here->head.sourcePrimeNode = s;
    else if (ErrorCode error = DEVinternalNode(circuit, &here->head.sourcePrimeNode, header.instanceName, "source", s))
        return error;
    const int dp = here->head.drainPrimeNode;
    const int sp = here->head.sourcePrimeNode;
    // Columns: the instance's pointer, row node, column node.
    const struct {
        SparseElement** element;
        int row;
        int column;
    } entries[] = {
        { &here->el.dd, d, d }, { &here->el.gg, g, g }, { &here->el.ss, s, s }, { &here->el.bb, b, b },
        { &here->el.dpdp, dp, dp }, { &here->el.spsp, sp, sp }, { &here->el.ddp, d, dp }, { &here->el.gb, g, b },
        { &here->el.gdp, g, dp }, { &here->el.gsp, g, sp }, { &here->el.ssp, s, sp }, { &here->el.bdp, b, dp },
        { &here->el.bsp, b, sp }, { &here->el.dpsp, dp, sp }, { &here->el.dpd, dp, d }, { &here->el.bg, b, g },
        { &here->el.dpg, dp, g }, { &here->el.spg, sp, g }, { &here->el.sps, sp, s }, { &here->el.dpb, dp, b },
        { &here->el.spb, sp, b }, { &here->el.spdp, sp, dp },
    };
    static_assert(sizeof(entries) / sizeof(entries[0]) == 22);
    for (const auto& entry : entries) {
        if (!(*entry.element = sparse_element_at(matrix, entry.row, entry.column)))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}
