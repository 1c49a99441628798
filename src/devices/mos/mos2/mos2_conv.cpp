// The level-2 MOSFET's convergence test and initial conditions.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

// Stops the walk once an instance has not converged.
constexpr ErrorCode MOS2_STOP_WALK = -2;

} // namespace

// The drain and bulk currents predicted from the last linearisation at
// the newest solution (rhs: the test runs before it becomes rhsOld) must
// agree with the currents the load computed.
ErrorCode MOS2convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    ErrorCode result = DEVvisitOwned<const Mos2Model, const Mos2Instance>(
        head, [circuit](const Mos2Model* model, const Mos2Instance* here) -> ErrorCode {
            const double* state0 = circuit->stateVectors[0] + here->head.header.stateBase;
            const MosBias b = MOSbias(model->channelType, here->head, circuit->rhs);
            const double vbd = b.vbs - b.vds;
            const double vgd = b.vgs - b.vds;
            const double vgdo = state0[MOS_VGS] - state0[MOS_VDS];
            const double delvbs = b.vbs - state0[MOS_VBS];
            const double delvbd = vbd - state0[MOS_VBD];
            const double delvgs = b.vgs - state0[MOS_VGS];
            const double delvds = b.vds - state0[MOS_VDS];
            const double delvgd = vgd - vgdo;
            const double cdhat = here->conductionMode >= 0
                ? here->id - here->gbd * delvbd + here->gmbs * delvbs + here->gm * delvgs + here->gds * delvds
                : here->id - (here->gbd - here->gmbs) * delvbd - here->gm * delvgd + here->gds * delvds;
            const double ibulk = here->ibs + here->ibd;
            const double cbhat = ibulk + here->gbd * delvbd + here->gbs * delvbs;
            const double reltol = circuit->reltol;
            const double abstol = circuit->abstol;
            if (std::fabs(cdhat - here->id) >= reltol * std::max(std::fabs(cdhat), std::fabs(here->id)) + abstol ||
                std::fabs(cbhat - ibulk) > reltol * std::max(std::fabs(cbhat), std::fabs(ibulk)) + abstol) {
                circuit->nonConverged++;
                circuit->troubleInstance = const_cast<InstanceHeader*>(&here->head.header);
                return MOS2_STOP_WALK;
            }
            return ERR_OK;
        });
    return result == MOS2_STOP_WALK ? ERR_OK : result;
}

// Each initial condition not given is the difference of the solution at
// its terminal and the source terminal (external nodes, not times the
// channel type).
ErrorCode MOS2initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* x = circuit->rhs;
    return DEVvisitOwned<Mos2Model, Mos2Instance>(head, [x](Mos2Model*, Mos2Instance* here) {
        const int* t = here->head.header.terminalNodes;
        const double vs = x[t[MOS_SOURCE_TERMINAL]];
        if (!DEVgiven(here->given, MOS2_ICVBS_GIVEN))
            here->icvbs = x[t[MOS_BULK_TERMINAL]] - vs;
        if (!DEVgiven(here->given, MOS2_ICVDS_GIVEN))
            here->icvds = x[t[MOS_DRAIN_TERMINAL]] - vs;
        if (!DEVgiven(here->given, MOS2_ICVGS_GIVEN))
            here->icvgs = x[t[MOS_GATE_TERMINAL]] - vs;
    });
}
