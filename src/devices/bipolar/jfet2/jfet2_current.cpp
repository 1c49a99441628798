// The level-2 JFET's device equations: the gate junctions with breakdown,
// the power-law channel with its subthreshold, velocity-saturation,
// feedback and self-heating terms, and the gate charge of both gate
// voltages with its split between the two charge slots.
#include "devices/bipolar/jfet2/jfet2_defs.h"

#include "devices/bipolar/common/bip_constants.h"
#include "devices/common/dev_junction.h"

#include <cmath>

namespace {

// A gate junction at v of saturation current csat and breakdown current
// ib: the exponential, constant below -10 nvt and linear above 40 nvt; the
// breakdown the mirror image in -v / vbd.
void JFET2junction(double v, double nvt, double csat, double ib, double vbd, double gmin, double* current,
    double* conductance)
{
    const double a = v / nvt;
    if (a <= -10.0) {
        *conductance = gmin;
        *current = gmin * v - csat;
    } else if (a >= 40.0) {
        *conductance = csat * BIP_EXP40 / nvt + gmin;
        *current = gmin * v + ((a - 40.0) + 1.0) * csat * BIP_EXP40 - csat;
    } else {
        const double ea = std::exp(a);
        *conductance = csat * ea / nvt + gmin;
        *current = csat * (ea - 1.0) + gmin * v;
    }
    const double b = -v / vbd;
    if (b <= -10.0) {
        *current += ib;
    } else if (b >= 40.0) {
        *conductance += ib * BIP_EXP40 / vbd;
        *current -= ((b - 40.0) + 1.0) * ib * BIP_EXP40 - ib;
    } else {
        const double eb = std::exp(b);
        *conductance += ib * eb / vbd;
        *current -= ib * eb - ib;
    }
}

// The first-order relaxation of a quantity over the step, (tau / (tau +
// step / 4))^4: 0 without relaxation time.
double JFET2relaxation(double tau, double step)
{
    const double f = tau / (tau + 0.25 * step);
    const double f2 = f * f;
    return f2 * f2;
}

// The channel of the effective gate drive vgt at vds >= 0: the current
// Ids0 per beta, the derivative of Ids0 sigma in vgt (gmc) and in vds (gds0).
struct Jfet2Channel {
    double ids0;
    double gmc;
    double gds0;
};

Jfet2Channel JFET2channel(const Jfet2Model* model, const Jfet2Instance* here, double vgt, double vds)
{
    const double vst = model->vst;
    const double vstE = vst * (1.0 + model->mvst * vds);
    if (vgt <= -10.0 * vstE)
        return {};
    double vgte = vgt;
    double sigma = 1.0 - 1.0 / BIP_EXP40;
    if (vgt <= 40.0 * vstE) {
        const double e = std::exp(vgt / vstE);
        vgte = vstE * std::log(1.0 + e);
        sigma = 1.0 - 1.0 / (1.0 + e);
    }
    const double p = model->p;
    const double q = model->q;
    const double mxi = model->mxi;
    const double shape = model->saturationShape;
    const double power = std::pow(vgte, p - q) * here->powerLawScale;
    const double vdp = vds * power;
    const double r = vgte / (mxi * vgte + here->xiPotential);
    const double vsat = vgte / (1.0 + r);
    const double a = 0.5 * vsat + shape * vdp;
    const double c = 0.25 * model->z * vsat * vsat;
    const double s1r = std::sqrt(a * a + c);
    const double s2r = std::sqrt((a - vsat) * (a - vsat) + c);
    const double vdt = s1r - s2r;
    const double dvdt = shape * (a / s1r - (a - vsat) / s2r);
    const double lower = std::pow(vgte - vdt, q - 1.0);
    const double upper = std::pow(vgte, q - 1.0);
    const double qd = q * lower;
    const double ids0 = lower * vdt + vgte * (upper - lower);
    const double gm0 = ((vdt - dvdt * vdp) * (mxi * r * r + 1.0) / (1.0 + r) / vgte) * qd + q * (upper - lower) +
                       (p - q) * vdp * dvdt * qd / vgte;
    double gds0 = qd * dvdt * power;
    if (vstE != 0.0)
        gds0 += vst * model->mvst * gm0 * (vgte - vgt * sigma) / vstE;
    return { ids0, gm0 * sigma, gds0 };
}

} // namespace

double JFET2drainCurrent(const Jfet2Instance* here, const Jfet2Model* model, CircuitRecord* circuit, double vA,
    double vB, Jfet2Junctions* junctions, double* gm, double* gds)
{
    const double area = here->area;
    const double nvt = model->n * DEVthermalVoltage(here->temp);
    const double csat = here->satCurrentT * area;
    const double ib = model->ibd * area;
    const double gmin = circuit->gmin;
    double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    double* s1 = circuit->stateVectors[1] + here->header.stateBase;
    const double vds = vA - vB;
    // 1-2. Both junctions with their breakdown.
    JFET2junction(vA, nvt, csat, ib, model->vbd, gmin, &junctions->cgA, &junctions->ggA);
    JFET2junction(vB, nvt, csat, ib, model->vbd, gmin, &junctions->cgB, &junctions->ggB);

    // 3. The gate voltages the traps see, relaxed over the step in a transient.
    const bool transient = circuit->mode & modeTransient;
    double fg = 0.0;
    double uA = vA;
    double uB = vB;
    if (transient) {
        fg = JFET2relaxation(model->taug, circuit->stepSize);
        uB = fg * s1[JFET2_STATE_TRAP_B] + (1.0 - fg) * vB;
        uA = (1.0 - fg) * vA + fg * s1[JFET2_STATE_TRAP_A];
    }
    s0[JFET2_STATE_TRAP_B] = uB;
    s0[JFET2_STATE_TRAP_A] = uA;

    // 4. The feedback terms and the effective gate drive.
    const double etaH = model->hfeta - model->hfe1 * uB + model->hfe2 * uA;
    const double gamH = model->hfgam - model->hfg1 * uA + model->hfg2 * uB;
    const double gamL = model->lfgam - model->lfg1 * uA + model->lfg2 * uB;
    const double vgt = vA - model->vto - gamL * uB + etaH * (uA - vA) + gamH * (uB - vB);

    // 5-6. The channel.
    const Jfet2Channel ch = JFET2channel(model, here, vgt, vds);

    // 7. -d vgt / d vB.
    const double kd = fg * gamH +
                      (1.0 - fg) * (2.0 * model->lfg2 * uB + model->hfe1 * (uA - vA) - model->hfg2 * (uB - vB) -
                                       model->lfg1 * uA + model->lfgam);
    // 8. The current before the self-heating.
    const double betaA = model->beta * area;
    const double betaE = betaA * (1.0 + model->lambda * vds);
    const double id = ch.ids0 * betaE;

    // 9. The dissipated power, relaxed over the step in a transient.
    double fd = 0.0;
    if (transient) {
        fd = JFET2relaxation(model->taud, circuit->stepSize);
        s0[JFET2_STATE_POWER] = fd * s1[JFET2_STATE_POWER] + (1.0 - fd) * vds * id;
    } else {
        s0[JFET2_STATE_POWER] = vds * id;
        s1[JFET2_STATE_POWER] = vds * id;
    }
    const double dA = model->delta / area;

    // 10-12. The self-heating reduction and the derivatives.
    const double den = 1.0 + dA * s0[JFET2_STATE_POWER];
    const double cdrain = id / den;
    const double dfac = (1.0 + fd * dA * s1[JFET2_STATE_POWER]) / (den * den);
    *gm = ((1.0 - fg) * (model->lfg1 * uB + model->hfe2 * (uA - vA) - model->hfg1 * (uB - vB)) + (1.0 - etaH * fg) -
              kd) *
          ch.gmc * betaE * dfac;
    *gds = dfac * ((ch.gmc * kd + ch.gds0) * betaE + model->lambda * betaA * ch.ids0) -
           (1.0 - fd) * dA * cdrain * cdrain;
    return cdrain;
}

FetGateCharge JFET2gateCharge(double vA, double vB, double acgam, double vbi, double smoothing, double vto,
    double corner, double xc, double c1, double c2)
{
    // 1. The effective voltage, the larger of vA and vB smoothed.
    const double d = vA - vB;
    const double r = std::sqrt(d * d + smoothing);
    const double veff = 0.5 * (r + vA + vB) + acgam * d;
    // 2. Its limit at pinch-off.
    const double w = (veff - vto) * (1.0 - xc);
    const double root = std::sqrt(w * w + 0.04);
    const double vnew = veff + 0.5 * (root - w);
    double h = (1.0 - xc) * w / root + 1.0 + xc;
    // 3. The depletion charge, linearised past the corner.
    double j = 0.0;
    double extension = 0.0;
    if (corner > vnew) {
        j = std::sqrt(1.0 - vnew / vbi);
        h = h * c1 * 0.5 / j;
    } else {
        j = std::sqrt(1.0 - corner / vbi);
        const double e = 0.5 * (vnew - corner);
        const double c = 1.0 + e / (vbi - corner);
        h = c * h * c1 * 0.5 / j;
        extension = (c + 1.0) * e / j;
    }
    // 4-5. The derivatives and the charge.
    const double o = d / r;
    const double dqA = h * (acgam + 0.5 * (1.0 + o)) + c2 * (acgam + 0.5 * (1.0 - o));
    const double dqB = h * (0.5 * (1.0 - o) - acgam) + c2 * (0.5 * (1.0 + o) - acgam);
    return { c1 * (2.0 * vbi * (1.0 - j) + extension) + c2 * (veff - r), dqA, dqB };
}

FetCharges JFET2charges(const Jfet2Model* model, const Jfet2Instance* here, CircuitRecord* circuit, double vgs,
    double vgd)
{
    const double area = here->area;
    auto charge = [&](double vA, double vB) {
        return JFET2gateCharge(vA, vB, model->acgam, here->gatePotentialT, here->chargeSmoothing, model->vto,
            here->depletionCorner, model->xc, here->cgsT * area, here->cgdT * area);
    };
    double* s1 = circuit->stateVectors[1] + here->header.stateBase;
    if (circuit->mode & modeTransient) {
        const std::array<FetGateCharge, 4> at =
            FETgateChargePoints(charge, vgs, vgd, s1[FET_STATE_VGS], s1[FET_STATE_VGD]);
        FetCharges q {};
        FETsplitGateCharge(at, s1[FET_STATE_QGS], s1[FET_STATE_QGD], &q.qgs, &q.qgd);
        q.capgs = 0.5 * (at[0].dqs + at[2].dqs);
        q.capgd = 0.5 * (at[0].dqd + at[1].dqd);
        return q;
    }
    // One evaluation; both slots of the previous point start from it.
    const FetGateCharge at = charge(vgs, vgd);
    s1[FET_STATE_QGS] = at.q;
    s1[FET_STATE_QGD] = at.q;
    return { at.q, at.dqs, at.q, at.dqd };
}
