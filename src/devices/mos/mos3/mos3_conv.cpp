// The convergence test and the initial conditions of the level-3 and
// level-9 MOSFETs.
#include "devices/mos/mos3/mos3_defs.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_load.h"

#include <algorithm>
#include <cmath>

namespace {

// Stops the walk once an instance has not converged.
constexpr ErrorCode MOS3_STOP_WALK = -2;

} // namespace

// The drain and bulk currents predicted from the last linearisation at
// the newest solution (rhs: the test runs before it becomes rhsOld) must
// agree with the currents the load computed.
ErrorCode MOS3convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    ErrorCode result = DEVvisitOwned<const Mos3Model, const Mos3Instance>(
        head, [circuit](const Mos3Model* model, const Mos3Instance* here) -> ErrorCode {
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
            if (std::fabs(p.cdhat - here->id) >= reltol * std::max(std::fabs(p.cdhat), std::fabs(here->id)) + abstol ||
                std::fabs(p.cbhat - ibulk) > reltol * std::max(std::fabs(p.cbhat), std::fabs(ibulk)) + abstol) {
                circuit->nonConverged++;
                circuit->troubleInstance = const_cast<InstanceHeader*>(&here->head.header);
                return MOS3_STOP_WALK;
            }
            return ERR_OK;
        });
    return result == MOS3_STOP_WALK ? ERR_OK : result;
}

// Each initial condition not given is the difference of the solution at
// its terminal and the source terminal (external nodes, not times the
// channel type).
ErrorCode MOS3initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* x = circuit->rhs;
    return DEVvisitOwned<Mos3Model, Mos3Instance>(head, [x](Mos3Model*, Mos3Instance* here) {
        const int* t = here->head.header.terminalNodes;
        const double vs = x[t[MOS_SOURCE_TERMINAL]];
        if (!DEVgiven(here->given, MOS3_ICVBS_GIVEN))
            here->icvbs = x[t[MOS_BULK_TERMINAL]] - vs;
        if (!DEVgiven(here->given, MOS3_ICVDS_GIVEN))
            here->icvds = x[t[MOS_DRAIN_TERMINAL]] - vs;
        if (!DEVgiven(here->given, MOS3_ICVGS_GIVEN))
            here->icvgs = x[t[MOS_GATE_TERMINAL]] - vs;
    });
}
