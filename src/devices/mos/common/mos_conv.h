// The convergence test and the initial-condition capture the MOSFET level
// kinds share, over records that name their fields as the level kinds do
// (head, the linearisation's fields, id, ibs, ibd, icvbs, icvds, icvgs,
// given).
#pragma once

#include "devices/common/dev_param.h"
#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_load.h"

#include <algorithm>
#include <cmath>

// The drain and bulk currents predicted from the last linearisation at
// the newest solution (rhs: the test runs before it becomes rhsOld) must
// agree with the currents the load computed; the first instance that
// fails is counted and named, and the test ends there.
template <typename Model, typename Instance> ErrorCode MOSconvCheck(ModelHeader* head, CircuitRecord* circuit)
{
    constexpr ErrorCode stopWalk = -2;
    ErrorCode result = DEVvisitOwned<const Model, const Instance>(
        head, [circuit](const Model* model, const Instance* here) -> ErrorCode {
            const double* state0 = circuit->stateVectors[0] + here->head.header.stateBase;
            const MosBias b = MOSbias(model->channelType, here->head, circuit->rhs);
            const double vbd = b.vbs - b.vds;
            const double vgd = b.vgs - b.vds;
            const double vgdo = state0[MOS_VGS] - state0[MOS_VDS];
            const MosPrediction p = MOSpredict(here, b.vbs - state0[MOS_VBS], vbd - state0[MOS_VBD],
                b.vgs - state0[MOS_VGS], b.vds - state0[MOS_VDS], vgd - vgdo);
            const double ibulk = here->ibs + here->ibd;
            const double reltol = circuit->reltol;
            const double abstol = circuit->abstol;
            if (std::fabs(p.cdhat - here->id) >= reltol * std::max(std::fabs(p.cdhat), std::fabs(here->id)) + abstol
                || std::fabs(p.cbhat - ibulk) > reltol * std::max(std::fabs(p.cbhat), std::fabs(ibulk)) + abstol) {
                circuit->nonConverged++;
                circuit->troubleInstance = const_cast<InstanceHeader*>(&here->head.header);
                return stopWalk;
            }
            return ERR_OK;
        });
    return result == stopWalk ? ERR_OK : result;
}

// Each initial condition not given (its given bit in the instance) is the
// difference of the solution at its terminal and the source terminal
// (external nodes, not times the channel type).
template <typename Model, typename Instance>
ErrorCode MOSinitialCond(ModelHeader* head, CircuitRecord* circuit, int icvbsGiven, int icvdsGiven, int icvgsGiven)
{
    const double* x = circuit->rhs;
    return DEVvisitOwned<Model, Instance>(head, [&](Model*, Instance* here) {
        const int* t = here->head.header.terminalNodes;
        const double vs = x[t[MOS_SOURCE_TERMINAL]];
        if (!DEVgiven(here->given, icvbsGiven))
            here->icvbs = x[t[MOS_BULK_TERMINAL]] - vs;
        if (!DEVgiven(here->given, icvdsGiven))
            here->icvds = x[t[MOS_DRAIN_TERMINAL]] - vs;
        if (!DEVgiven(here->given, icvgsGiven))
            here->icvgs = x[t[MOS_GATE_TERMINAL]] - vs;
    });
}
