// The convergence test of the short-channel kinds.
#include "devices/mos/common/bsim_conv.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/common/bsim_common.h"

#include <algorithm>
#include <cmath>

namespace {

// Stops the walk once an instance has not converged.
constexpr ErrorCode BSIM_STOP_WALK = -2;

} // namespace

// The voltages come from the newest solution (rhs: the test runs before it
// becomes rhsOld); an instance that is off at the fixed initialisation is
// not tested.
ErrorCode B2convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    // Records are read through their common heads alone, which lets one walk serve both kinds.
    const ErrorCode result = DEVvisitOwned<const BsimModelHead, const BsimInstanceHead>(
        head, [circuit](const BsimModelHead* model, const BsimInstanceHead* here) -> ErrorCode {
            if (here->off && (circuit->mode & initFixed))
                return ERR_OK;
            const double* s0 = circuit->stateVectors[0] + here->head.header.stateBase;
            const double* x = circuit->rhs;
            const int* t = here->head.header.terminalNodes;
            const int type = model->channelType;
            // Voltages are taken from the internal source node and multiplied by the channel type,
            // because the load stored its own in that n-channel form.
            const double vsp = x[here->head.sourcePrimeNode];
            const double vbs = type * (x[t[MOS_BULK_TERMINAL]] - vsp);
            const double vgs = type * (x[t[MOS_GATE_TERMINAL]] - vsp);
            const double vds = type * (x[here->head.drainPrimeNode] - vsp);
            const double vbd = vbs - vds;
            const double vgd = vgs - vds;
            // No state slot holds vgd, so the stored value is rebuilt from vgs and vds.
            const double vgdo = s0[BSIM_VGS] - s0[BSIM_VDS];
            const double delvbs = vbs - s0[BSIM_VBS];
            const double delvbd = vbd - s0[BSIM_VBD];
            const double delvgs = vgs - s0[BSIM_VGS];
            const double delvds = vds - s0[BSIM_VDS];
            const double delvgd = vgd - vgdo;
            // This slot already has the drain junction current subtracted, which is why a rise in
            // vbd lowers the prediction by gbd times the change.
            const double cd = s0[BSIM_CD];
            const double cdhat = here->mode >= 0
                ? cd - s0[BSIM_GBD] * delvbd + s0[BSIM_GMBS] * delvbs + s0[BSIM_GM] * delvgs + s0[BSIM_GDS] * delvds
                : cd - (s0[BSIM_GBD] - s0[BSIM_GMBS]) * delvbd - s0[BSIM_GM] * delvgd + s0[BSIM_GDS] * delvds;
            const double cbulk = s0[BSIM_CBS] + s0[BSIM_CBD];
            const double cbhat = cbulk + s0[BSIM_GBD] * delvbd + s0[BSIM_GBS] * delvbs;
            const double reltol = circuit->reltol;
            const double abstol = circuit->abstol;
            // With cd = 1 mA, gm = 1 mS, reltol = 1e-3 and abstol = 1e-12 in mode +1, a vgs change
            // of 1 mV alone predicts 1.001 mA: the difference of 1 uA is within 1.001 uA and
            // passes, while 2 mV fails. A drain difference equal to its tolerance fails, a bulk
            // one passes.
            if (std::fabs(cdhat - cd) >= reltol * std::max(std::fabs(cdhat), std::fabs(cd)) + abstol ||
                std::fabs(cbhat - cbulk) > reltol * std::max(std::fabs(cbhat), std::fabs(cbulk)) + abstol) {
                circuit->nonConverged++;
                circuit->troubleInstance = const_cast<InstanceHeader*>(&here->head.header);
                return BSIM_STOP_WALK;
            }
            return ERR_OK;
        });
    // The stop code stays inside this function: callers learn of the failure from nonConverged,
    // and other results pass through unchanged.
    return result == BSIM_STOP_WALK ? ERR_OK : result;
}
