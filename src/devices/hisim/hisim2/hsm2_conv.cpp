// HiSIM2's current predictions, its convergence test and its truncation.
//
// The convergence test, for every instance (an instance that is off is
// skipped while the mode has initFixed): the biases from rhsOld at the
// bulk and gate terminals (not the body and gate nodes of the networks)
// and the internal drain and source, their changes against state vector
// 0, the predictions of the drain, gate-source, gate-drain, gate-bulk and
// bulk currents in that order; the first one outside the circuit's
// tolerances adds 1 to nonConverged and ends the test for the kind. A
// prediction that is not a number counts as outside.
// The truncation lowers the step by the bulk, gate and drain charges.
#include "devices/hisim/hisim2/hsm2_predict.h"

#include "circuit/circuit.h"
#include "circuit/integrate.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

HSM2prediction HSM2predict(const HSM2outputs& o, int mode, const HSM2deltas& d, HSM2predictionUse use)
{
    HSM2prediction p {};
    p.cb = o.HSM2_ibs + o.HSM2_ibd - o.HSM2_isub - o.HSM2_igidl - o.HSM2_igisl;
    p.igb = o.HSM2_igb;
    p.igs = o.HSM2_igs;
    p.igd = o.HSM2_igd;
    const double isl = -o.HSM2_gigislgd * d.vgd - o.HSM2_gigislbd * d.vbd + o.HSM2_gigislsd * d.vds;
    if (mode >= 0) {
        p.cd = o.HSM2_isub + o.HSM2_ids - o.HSM2_ibd + o.HSM2_igidl;
        p.cdhat = p.cd - o.HSM2_gbd * d.vbdJunction + (o.HSM2_gmbs + o.HSM2_gbbs + o.HSM2_gigidlbs) * d.vbs
            + (o.HSM2_gm + o.HSM2_gbgs + o.HSM2_gigidlgs) * d.vgs + (o.HSM2_gds + o.HSM2_gbds + o.HSM2_gigidlds) * d.vds;
        p.cbhat = p.cb + o.HSM2_gbs * d.vbsJunction + o.HSM2_gbd * d.vbdJunction
            - (o.HSM2_gbbs + o.HSM2_gigidlbs) * d.vbs - (o.HSM2_gbgs + o.HSM2_gigidlgs) * d.vgs
            - (o.HSM2_gbds + o.HSM2_gigidlds) * d.vds + isl;
        p.igbhat = o.HSM2_igb + o.HSM2_gigbg * d.vgs + o.HSM2_gigbd * d.vds + o.HSM2_gigbb * d.vbs;
        p.igshat = o.HSM2_igs + o.HSM2_gigsg * d.vgs + o.HSM2_gigsd * d.vds + o.HSM2_gigsb * d.vbs;
        p.igdhat = o.HSM2_igd + o.HSM2_gigdg * d.vgs + o.HSM2_gigdd * d.vds + o.HSM2_gigdb * d.vbs;
        return p;
    }
    p.cd = use == HSM2_PREDICT_BYPASS ? o.HSM2_ibd + o.HSM2_ids - o.HSM2_igidl
                                      : o.HSM2_ids - o.HSM2_ibd - o.HSM2_igidl;
    p.cdhat = p.cd + o.HSM2_gbd * d.vbdJunction + o.HSM2_gmbs * d.vbd + o.HSM2_gm * d.vgd - o.HSM2_gds * d.vds
        - o.HSM2_gigidlgs * d.vgd - o.HSM2_gigidlbs * d.vbd + o.HSM2_gigidlds * d.vds;
    p.cbhat = p.cb + o.HSM2_gbs * d.vbsJunction + o.HSM2_gbd * d.vbdJunction - (o.HSM2_gbbs + o.HSM2_gigidlbs) * d.vbd
        - (o.HSM2_gbgs + o.HSM2_gigidlgs) * d.vgd + (o.HSM2_gbds + o.HSM2_gigidlds) * d.vds + isl;
    p.igbhat = o.HSM2_igb + o.HSM2_gigbg * d.vgd - o.HSM2_gigbs * d.vds + o.HSM2_gigbb * d.vbd;
    p.igshat = o.HSM2_igs + o.HSM2_gigsg * d.vgd - o.HSM2_gigss * d.vds + o.HSM2_gigsb * d.vbd;
    p.igdhat = o.HSM2_igd + o.HSM2_gigdg * d.vgd - o.HSM2_gigds * d.vds + o.HSM2_gigdb * d.vbd;
    return p;
}

HSM2deltas HSM2deltasAgainst(const double* state0, double vbs, double vgs, double vds)
{
    const double vbd = vbs - vds;
    const double vgd = vgs - vds;
    const double dvbs = vbs - state0[HSM2_st_vbs];
    const double dvbd = vbd - state0[HSM2_st_vbd];
    return { dvbs, dvbd, vgs - state0[HSM2_st_vgs], vds - state0[HSM2_st_vds],
        vgd - (state0[HSM2_st_vgs] - state0[HSM2_st_vds]), dvbs, dvbd };
}

bool HSM2within(double hat, double value, double reltol, double abstol)
{
    return std::fabs(hat - value) < reltol * std::max(std::fabs(hat), std::fabs(value)) + abstol;
}

namespace {

bool HSM2converged(const HSM2model* model, const HSM2instance* here, const CircuitRecord* c)
{
    if (here->HSM2_off != 0 && (c->mode & initFixed))
        return true;
    const double* v = c->rhsOld;
    const int type = model->HSM2_type;
    const double vs = v[here->sNodePrime];
    const double vbs = type * (v[here->header.terminalNodes[3]] - vs);
    const double vgs = type * (v[here->header.terminalNodes[1]] - vs);
    const double vds = type * (v[here->dNodePrime] - vs);
    const HSM2deltas d = HSM2deltasAgainst(c->stateVectors[0] + here->header.stateBase, vbs, vgs, vds);
    const HSM2prediction p = HSM2predict(here->out, here->HSM2_mode, d, HSM2_PREDICT_CONVERGENCE);
    const double r = c->reltol;
    const double a = c->abstol;
    return HSM2within(p.cdhat, p.cd, r, a) && HSM2within(p.igshat, p.igs, r, a) && HSM2within(p.igdhat, p.igd, r, a)
        && HSM2within(p.igbhat, p.igb, r, a) && HSM2within(p.cbhat, p.cb, r, a);
}

} // namespace

ErrorCode HSM2convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    DEVvisitAll<HSM2model, HSM2instance>(head, [circuit](HSM2model* model, HSM2instance* here) -> ErrorCode {
        if (HSM2converged(model, here, circuit))
            return ERR_OK;
        circuit->nonConverged++;
        return ERR_SKIP_REST;
    });
    return ERR_OK;
}

ErrorCode HSM2trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return DEVvisitAll<HSM2model, HSM2instance>(head, [circuit, timeStep](HSM2model*, HSM2instance* here) {
        const int base = here->header.stateBase;
        CKTchargeTruncation(base + HSM2_st_qb, circuit, timeStep);
        CKTchargeTruncation(base + HSM2_st_qg, circuit, timeStep);
        CKTchargeTruncation(base + HSM2_st_qd, circuit, timeStep);
        return ERR_OK;
    });
}
