// BSIM1's equations at one bias point of the n-channel form (vds >= 0):
// the drain current with gm, gds, gmbs, the threshold and saturation
// voltages, and the gate, bulk and drain charges of the channel with their
// nine capacitances.
//
// Strong inversion (VgsVth = vgs - Von >= 0), with Beta the mobility
// interpolated between vds = 0 and vdd and degraded by Ugs:
//   saturation (vds >= VdsSat)  Ids = Beta VgsVth^2 / (2 A K)
//   linear                      Ids = Beta (VgsVth - A vds / 2) vds / (1 + Uds vds)
// with Von = vfb + phi + k1 sqrt(phi - vbs) - k2 (phi - vbs) - Eta vds,
// K = (1 + Vc + sqrt(1 + 2 Vc)) / 2, Vc = Uds VgsVth / A. Below n0 = 200
// the subthreshold current L Iexp / (L + Iexp) is added, Iexp =
// X2 exp(VgsVth / (N Vtm)) (1 - exp(-vds / Vtm)).
#include "devices/mos/bsim1/bsim1_defs.h"

#include "devices/mos/bsim1/bsim1_equations.h"

#include <algorithm>
#include <cmath>

namespace {

// The body and threshold terms that the current and the charges share.
struct B1Body {
    double vpb, sqrtVpb;
    double a, dAdVbs;
};

// Steps 5 and 8: Vpb = phi - vbs below 0, phi above; A >= 1 with its slope
// kept where A is held at 1.
B1Body B1body(const Bsim1Instance* here, double vbs)
{
    B1Body b;
    b.vpb = vbs < 0.0 ? here->phi - vbs : here->phi;
    b.sqrtVpb = std::sqrt(b.vpb);
    const double g = 1.0 - 1.0 / (1.744 + 0.8364 * b.vpb);
    b.a = std::max(1.0 + 0.5 * g * here->k1 / b.sqrtVpb, 1.0);
    b.dAdVbs = (0.25 * here->k1 / b.sqrtVpb) * (g / b.vpb - 2.0 * 0.8364 * (1.0 - g) * (1.0 - g));
    return b;
}

struct B1Threshold {
    double von, dVondVds, dVondVbs;
    double ugs, dUgsdVbs;
    double uds, dUdsdVds, dUdsdVbs;
};

// Steps 2 to 6.
B1Threshold B1threshold(const Bsim1Instance* here, const Bsim1Model* model, const B1Body& body, double vds, double vbs)
{
    B1Threshold t {};
    t.ugs = here->ugs + here->ugsB * vbs;
    if (t.ugs <= 0.0)
        t.ugs = 0.0;
    else
        t.dUgsdVbs = here->ugsB;
    t.uds = here->uds + here->udsB * vbs + here->udsD * (vds - model->vdd);
    if (t.uds <= 0.0) {
        t.uds = 0.0;
    } else {
        const double lu = 1e6 * here->l - model->dl;
        t.uds /= lu;
        t.dUdsdVbs = here->udsB / lu;
        t.dUdsdVds = here->udsD / lu;
    }
    double eta = here->eta + here->x2e * vbs + here->x3e * (vds - model->vdd);
    double dEtadVds = 0.0;
    double dEtadVbs = 0.0;
    if (eta <= 0.0) {
        eta = 0.0;
    } else if (eta > 1.0) {
        eta = 1.0;
    } else {
        dEtadVds = here->x3e;
        dEtadVbs = here->x2e;
    }
    t.von = here->vfb + here->phi + here->k1 * body.sqrtVpb - here->k2 * body.vpb - eta * vds;
    t.dVondVds = -eta - dEtadVds * vds;
    t.dVondVbs = here->k2 - 0.5 * here->k1 / body.sqrtVpb - dEtadVbs * vds;
    return t;
}

// Step 10: strong inversion.
void B1strongInversion(const Bsim1Instance* here, const Bsim1Model* model, const B1Body& body, const B1Threshold& t,
    double vds, double vbs, double vgsVth, BsimEval* e)
{
    const double vdd = model->vdd;
    const double bz = here->betaZero + here->betaZeroB * vbs;
    const double bv = here->betaVdd + here->betaVddB * vbs;
    const double d = std::max(here->betaVddD, 0.0);
    double beta0, dBeta0dVds, dBeta0dVbs;
    // vdd = 0 leaves no interpolation: the vds > vdd form (also at vds = 0).
    if (vds <= vdd && vdd != 0.0) {
        const double c1 = (d * vdd + bz - bv) / (vdd * vdd);
        const double c2 = 2.0 * (bv - bz) / vdd - d;
        beta0 = (c1 * vds + c2) * vds + bz;
        dBeta0dVds = 2.0 * c1 * vds + c2;
        const double c3 = (here->betaZeroB - here->betaVddB) / (vdd * vdd);
        dBeta0dVbs = c3 * vds * vds - 2.0 * c3 * vdd * vds + here->betaZeroB;
    } else {
        beta0 = bv + d * (vds - vdd);
        dBeta0dVds = d;
        dBeta0dVbs = here->betaVddB;
    }
    const double a = body.a;
    const double b = std::max(1.0 + t.ugs * vgsVth, 1.0);
    const double beta = beta0 / b;
    const double dBetadVgs = -beta * t.ugs / b;
    const double dBetadVds = dBeta0dVds / b - dBetadVgs * t.dVondVds;
    const double dBetadVbs = dBeta0dVbs / b + t.ugs * beta * t.dVondVbs / b - beta * vgsVth * t.dUgsdVbs / b;
    const double vc = std::max(t.uds * vgsVth / a, 0.0);
    const double t1 = std::sqrt(1.0 + 2.0 * vc);
    const double k = 0.5 * (1.0 + vc + t1);
    e->vdsat = std::max(vgsVth / (a * std::sqrt(k)), 0.0);
    if (vds >= e->vdsat) {
        const double dVcdVgs = t.uds / a;
        const double dVcdVds = vgsVth * t.dUdsdVds / a - dVcdVgs * t.dVondVds;
        const double dVcdVbs = (vgsVth * t.dUdsdVbs - t.uds * (t.dVondVbs + vgsVth * body.dAdVbs / a)) / a;
        const double dKdVc = 0.5 * (1.0 + 1.0 / t1);
        const double r1 = vgsVth / (a * k);
        const double r2 = r1 * vgsVth;
        const double r3 = r1 * beta;
        e->ids = 0.5 * beta * r2;
        e->gm = 0.5 * r2 * dBetadVgs + r3 - dKdVc * dVcdVgs * e->ids / k;
        e->gds = 0.5 * r2 * dBetadVds - r3 * t.dVondVds - dKdVc * dVcdVds * e->ids / k;
        e->gmbs = 0.5 * r2 * dBetadVbs - r3 * t.dVondVbs - e->ids * (dKdVc * dVcdVbs / k + body.dAdVbs / a);
        return;
    }
    const double e1 = std::max(1.0 + t.uds * vds, 1.0);
    const double e2 = vgsVth - 0.5 * a * vds;
    e->ids = beta * e2 * vds / e1;
    e->gm = (e2 * dBetadVgs * vds + beta * vds) / e1;
    e->gds = (dBetadVds * e2 * vds + beta * (vgsVth - t.dVondVds * vds - a * vds) - (t.dUdsdVds * vds + t.uds) * e->ids) /
        e1;
    e->gmbs = (dBetadVbs * e2 * vds + beta * vds * (-t.dVondVbs - 0.5 * vds * body.dAdVbs) - e->ids * vds * t.dUdsdVbs) /
        e1;
}

// Step 12: the subthreshold current, joined to the strong-inversion one.
void B1subthreshold(const Bsim1Instance* here, const B1Threshold& t, double vds, double vbs, double vgsVth, BsimEval* e)
{
    const double vtm = MOS_VT_REF;
    const double n = std::max(here->n0 + here->nB * vbs + here->nD * vds, 0.5);
    const double w1 = std::exp(-vds / vtm);
    const double wgs = std::exp(vgsVth / (n * vtm));
    const double x2 = 6.04965 * vtm * vtm * here->betaZero;
    const double l = 4.5 * vtm * vtm * here->betaZero;
    const double iexp = x2 * wgs * (1.0 - w1);
    e->ids += l * iexp / (l + iexp);
    const double ratio = l / (iexp + l);
    const double tt = ratio * ratio * iexp;
    e->gm += tt / (n * vtm);
    e->gmbs -= (here->nB * vgsVth / n + t.dVondVbs) * tt / (n * vtm);
    const double p = l / (x2 * wgs + l);
    e->gds += p * p * x2 * wgs * (w1 / vtm - (here->nD * vgsVth / n + t.dVondVds) * (1.0 - w1) / (n * vtm));
}

// The charges and, as their derivatives, the nine capacitances: S with
// the slope -1 / (2 S) and A with dA/dvbs of step 8 everywhere.
void B1charges(const Bsim1Instance* here, const Bsim1Model* model, const B1Body& body, double vds, double vbs,
    double vgs, BsimEval* e)
{
    const double coxWL = model->cox * (here->l - model->dl * 1e-6) * (here->w - model->dw * 1e-6) * 1e4;
    const B1Charges<BsimDual> q = B1channelCharges(here, model, coxWL, BSIMdual(vds, 0.0, 1.0, 0.0),
        BSIMdual(vbs, 0.0, 0.0, 1.0), BSIMdual(vgs, 1.0, 0.0, 0.0),
        BSIMdual(body.sqrtVpb, 0.0, 0.0, -0.5 / body.sqrtVpb), BSIMdual(body.a, 0.0, 0.0, body.dAdVbs));
    BSIMstoreCharges(q.qg, q.qb, q.qd, e);
}

} // namespace

BsimEval B1modelEquations(const Bsim1Instance* here, const Bsim1Model* model, const CircuitRecord* circuit,
    double vds, double vbs, double vgs)
{
    BsimEval e {};
    const B1Body body = B1body(here, vbs);
    const B1Threshold t = B1threshold(here, model, body, vds, vbs);
    const double vgsVth = vgs - t.von;
    if (vgsVth >= 0.0)
        B1strongInversion(here, model, body, t, vds, vbs, vgsVth, &e);
    if (here->n0 < 200.0)
        B1subthreshold(here, t, vds, vbs, vgsVth, &e);
    e.ids = std::max(e.ids, 0.0);
    e.gm = std::max(e.gm, 0.0);
    e.gds = std::max(e.gds, 0.0);
    e.gmbs = std::max(e.gmbs, 0.0);
    e.von = t.von;
    if (BSIMneedsCharges(circuit->mode))
        B1charges(here, model, body, vds, vbs, vgs, &e);
    return e;
}
