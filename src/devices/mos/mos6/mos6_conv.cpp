// The level-6 MOSFET's convergence test and initial conditions.
#include "devices/mos/mos6/mos6_defs.h"

#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

// Stops the walk once an instance has not converged.
constexpr ErrorCode MOS6_STOP_WALK = -2;

} // namespace

// The drain and bulk currents predicted from the last linearisation at
// the newest solution (rhs: the test runs before it becomes rhsOld) must
// agree with the currents the load computed.
ErrorCode MOS6convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    ErrorCode result = DEVvisitOwned<const Mos6Model, const Mos6Instance>(
        head, [circuit](const Mos6Model* model, const Mos6Instance* here) -> ErrorCode {
            const double* state0 = circuit->stateVectors[0] + here->head.header.stateBase;
            const MosBias b = MOSbias(model->type, here->head, circuit->rhs);
            const double vbd = b.vbs - b.vds;
            const double vgd = b.vgs - b.vds;
            const double vgdo = state0[MOS_VGS] - state0[MOS_VDS];
            const double delvbs = b.vbs - state0[MOS_VBS];
            const double delvbd = vbd - state0[MOS_VBD];
            const double delvgs = b.vgs - state0[MOS_VGS];
            const double delvds = b.vds - state0[MOS_VDS];
            const double delvgd = vgd - vgdo;
            const double cdhat = here->deviceMode >= 0
                ? here->cd - here->gbd * delvbd + here->gmbs * delvbs + here->gm * delvgs + here->gds * delvds
                : here->cd - (here->gbd - here->gmbs) * delvbd - here->gm * delvgd + here->gds * delvds;
            const double ibulk = here->ibs + here->ibd;
            const double cbhat = ibulk + here->gbd * delvbd + here->gbs * delvbs;
            const double reltol = circuit->reltol;
            const double abstol = circuit->abstol;
            if (std::fabs(cdhat - here->cd) >= reltol * std::max(std::fabs(cdhat), std::fabs(here->cd)) + abstol ||
                std::fabs(cbhat - ibulk) > reltol * std::max(std::fabs(cbhat), std::fabs(ibulk)) + abstol) {
                circuit->nonConverged++;
                circuit->troubleInstance = const_cast<InstanceHeader*>(&here->head.header);
                return MOS6_STOP_WALK;
            }
            return ERR_OK;
        });
    return result == MOS6_STOP_WALK ? ERR_OK : result;
}

// Each initial condition not given is the difference of the solution at
// its terminal and the source terminal (external nodes, not times the
// channel type).
ErrorCode MOS6initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* x = circuit->rhs;
    return DEVvisitOwned<Mos6Model, Mos6Instance>(head, [x](Mos6Model*, Mos6Instance* here) {
        const int* t = here->head.header.terminalNodes;
        const double vs = x[t[MOS_SOURCE_TERMINAL]];
        if (!DEVgiven(here->given, MOS6_ICVBS_GIVEN))
            here->icvbs = x[t[MOS_BULK_TERMINAL]] - vs;
        if (!DEVgiven(here->given, MOS6_ICVDS_GIVEN))
            here->icvds = x[t[MOS_DRAIN_TERMINAL]] - vs;
        if (!DEVgiven(here->given, MOS6_ICVGS_GIVEN))
            here->icvgs = x[t[MOS_GATE_TERMINAL]] - vs;
    });
}
