// The preparation of one instance of a short-channel kind (BSIM1, BSIM2):
// its 35 state slots when this process owns it, the internal drain and
// source nodes behind rsh nrd and rsh nrs (kept by a second preparation),
// and its 22 matrix elements. The instance record starts with
// BsimInstanceHead and names the elements dd ... spdp.
#pragma once

#include "devices/mos/common/mos_matrix.h"
#include "devices/mos/common/mos_prepare.h"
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
    const double vtm = MOS_VT_REF;
    here->drainVcrit = vtm * std::log(vtm / (PHYS_SQRT2 * std::max(js * here->ad, 1e-15)));
    here->sourceVcrit = vtm * std::log(vtm / (PHYS_SQRT2 * std::max(js * here->as, 1e-15)));
    const bool drainResistance = MOShasResistance(0.0, rsh, here->nrd);
    const bool sourceResistance = MOShasResistance(0.0, rsh, here->nrs);
    if (ErrorCode error = MOSinternalNodes(circuit, &here->head, drainResistance, sourceResistance, "drain", "source"))
        return error;
    return MOSgetElements(matrix, here->head, &here->el.at, &here->el.stamps);
}
