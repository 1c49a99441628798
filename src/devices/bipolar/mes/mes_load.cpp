// The MESFET's real load: the group's load frame (bipolar/common/fet_load.h)
// with the gate junctions at the fixed thermal voltage, the Statz drain
// current and the split gate charges.
#include "devices/bipolar/mes/mes_defs.h"

#include "devices/bipolar/common/fet_load.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

// The junction kinds' members but the thermal voltage (vt0 at any
// temperature), the model's critical voltage, the off word and the modes
// that form charges.
struct MesKind : FetJunctionKind<MesModel, MesInstance, 0> {
    // Not in plain small-signal mode.
    static constexpr int chargeModes = modeTransient | initSmallSignal;

    static double thermalVoltage(const MesModel*, const MesInstance*)
    {
        return BIP_VT_REF;
    }
    static double criticalVoltage(const MesModel* model, const MesInstance*)
    {
        return model->vcrit;
    }
    static bool off(const MesInstance* here)
    {
        return here->off != 0;
    }

    // The forward branch strictly above -3 vt0 (both give the same current
    // and conductance there).
    static void currents(const MesModel* model, const MesInstance* here, CircuitRecord* circuit, double vgs,
        double vgd, FetPoint* p)
    {
        const double betaA = model->beta * here->area;
        FETjunctionChannel(vgs, vgd, BIP_VT_REF, model->is * here->area, circuit->gmin, true, model->vto,
            [&](double vgst, double vds) { return MESchannel(model, betaA, vgst, vds); }, p);
    }

    // Four evaluations of the gate charge split between the slots; the
    // capacitances are the derivatives at the present point. The first
    // transient step starts both slots of the previous point from q.
    static FetCharges charges(
        const MesModel* model, const MesInstance* here, CircuitRecord* circuit, double vgs, double vgd)
    {
        const double c1 = model->cgs * here->area;
        const double c2 = model->cgd * here->area;
        const double vcap = 1.0 / model->alpha;
        auto charge = [&](double a, double b) { return MESgateCharges(a, b, model->pb, vcap, model->vto, c1, c2); };
        double* s1 = circuit->stateVectors[1] + here->header.stateBase;
        const std::array<FetGateCharge, 4> at =
            FETgateChargePoints(charge, vgs, vgd, s1[FET_STATE_VGS], s1[FET_STATE_VGD]);
        if (circuit->mode & initTransient) {
            s1[FET_STATE_QGS] = at[0].q;
            s1[FET_STATE_QGD] = at[0].q;
        }
        FetCharges q { 0.0, at[0].dqs, 0.0, at[0].dqd };
        FETsplitGateCharge(at, s1[FET_STATE_QGS], s1[FET_STATE_QGD], &q.qgs, &q.qgd);
        return q;
    }
};

} // namespace

MesChannel MESchannel(const MesModel* model, double betaA, double vgst, double vds)
{
    if (vgst <= 0.0)
        return {};
    const double lambda = model->lambda;
    const double alpha = model->alpha;
    const double prod = 1.0 + lambda * vds;
    const double betap = betaA * prod;
    const double denom = 1.0 + model->b * vgst;
    const double invd = 1.0 / denom;
    if (vds >= 3.0 / alpha) {
        return { betap * vgst * vgst * invd, betap * vgst * (1.0 + denom) * invd * invd,
            lambda * betaA * vgst * vgst * invd };
    }
    const double lfact = 1.0 - alpha * vds / 3.0;
    const double c3 = 1.0 - lfact * lfact * lfact;
    return { betap * vgst * vgst * invd * c3, betap * vgst * (1.0 + denom) * invd * invd * c3,
        betaA * vgst * vgst * invd * (alpha * lfact * lfact * prod + lambda * c3) };
}

FetGateCharge MESgateCharges(double vgs, double vgd, double pb, double vcap, double vto, double c1, double c2)
{
    // 1-2. The larger and the smaller gate voltage, smoothed, and the
    // larger limited at pinch-off.
    const double veroot = std::sqrt((vgs - vgd) * (vgs - vgd) + vcap * vcap);
    const double veff1 = 0.5 * (vgs + vgd + veroot);
    const double veff2 = veff1 - veroot;
    const double vnroot = std::sqrt((veff1 - vto) * (veff1 - vto) + 0.04000000000000001);
    double vnew = 0.5 * (veff1 + vto + vnroot);
    // 3. Linear past 0.5 V.
    double ext = 0.0;
    if (vnew >= 0.5) {
        ext = (vnew - 0.5) / std::sqrt(1.0 - 0.5 / pb);
        vnew = 0.5;
    }
    // 4-6. The charge and its derivatives.
    const double qroot = std::sqrt(1.0 - vnew / pb);
    const double q = c1 * (2.0 * pb * (1.0 - qroot) + ext) + c2 * veff2;
    const double h = (vgs - vgd) / veroot;
    const double cplus = 0.5 * (1.0 + h);
    const double cminus = cplus - h;
    const double par1 = 0.5 * (1.0 + (veff1 - vto) / vnroot) * c1 / qroot;
    return { q, cplus * par1 + cminus * c2, cminus * par1 + cplus * c2 };
}

ErrorCode MESload(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const MesModel, MesInstance>(head, [circuit](const MesModel* model, MesInstance* here) {
        return FETloadInstance<MesKind>(model, here, circuit);
    });
}
