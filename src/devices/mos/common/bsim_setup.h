// The preparation of one instance of a short-channel kind (BSIM1, BSIM2):
// its 35 state slots when this process owns it, the internal drain and
// source nodes behind rsh nrd and rsh nrs (kept by a second preparation),
// and its 22 matrix elements. The instance record starts with
// BsimInstanceHead and names the elements dd ... spdp.
#pragma once

#include "devices/common/dev_node.h"
#include "devices/mos/common/bsim_common.h"
#include "circuit/util/constants.h"
#include "maths/sparse/sparse.h"

#include <algorithm>
#include <cmath>

template <typename Instance>
ErrorCode BSIMprepareInstance(
    SparseMatrix* matrix, CircuitRecord* circuit, Instance* here, double rsh, double js, int* stateCount)
{
    InstanceHeader& header = here->head.header;
    if (header.owner == processOwnerId) {
        header.stateBase = *stateCount;
        *stateCount += BSIM_STATE_COUNT;
    }
    here->von = 0.0;
    here->vdsat = 0.0;
    const double vtm = BSIM_JUNCTION_VTM;
    here->drainVcrit = vtm * std::log(vtm / (PHYS_SQRT2 * std::max(js * here->ad, 1e-15)));
    here->sourceVcrit = vtm * std::log(vtm / (PHYS_SQRT2 * std::max(js * here->as, 1e-15)));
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
    // Columns: row node, column node (the order of the element enum).
    const int entries[BSIM_ELEMENT_COUNT][2] = { { d, d }, { g, g }, { s, s }, { b, b }, { dp, dp }, { sp, sp },
        { d, dp }, { g, b }, { g, dp }, { g, sp }, { s, sp }, { b, dp }, { b, sp }, { dp, sp }, { dp, d }, { b, g },
        { dp, g }, { sp, g }, { sp, s }, { dp, b }, { sp, b }, { sp, dp } };
    BsimElements& el = here->el;
    for (int k = 0; k < BSIM_ELEMENT_COUNT; k++) {
        if (!(el.at[k] = sparse_element_at(matrix, entries[k][0], entries[k][1])))
            return ERR_NO_MEMORY;
    }
    bool taken[BSIM_ELEMENT_COUNT] = {};
    int count = 0;
    int sources = 0;
    for (int k = 0; k < BSIM_ELEMENT_COUNT; k++) {
        if (taken[k] || entries[k][0] == 0 || entries[k][1] == 0)
            continue;
        for (int j = k; j < BSIM_ELEMENT_COUNT; j++) {
            if (el.at[j] == el.at[k]) {
                taken[j] = true;
                el.sources[sources++] = static_cast<unsigned char>(j);
            }
        }
        el.targets[count] = el.at[k];
        el.end[count++] = static_cast<unsigned char>(sources);
    }
    el.targetCount = count;
    return ERR_OK;
}
