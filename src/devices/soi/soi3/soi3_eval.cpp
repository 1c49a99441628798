// The SOI3 channel: gate drive, front surface potentials with their
// smooth ceilings, the drain current with mobility degradation, velocity
// saturation, channel-length modulation and self-heating, and the
// impact-ionisation current, each with its partial derivatives in vgfb,
// vdb, vsb and the temperature rise.
#include "devices/soi/soi3/soi3_eval.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using D = SOI3dual;

constexpr double EXP_LIMIT = 709.0;

// ln(1 + e^x) and its slope, the logistic factor e^x / (1 + e^x), from
// one exponential. The callers keep x at most the exponent limit, so e^x
// is finite and no exponential near its limit multiplies a derivative.
struct SOI3softPlusValue {
    double value, slope;
};

SOI3softPlusValue SOI3softPlusAt(double x)
{
    const double e = std::exp(x);
    return { std::log1p(e), e / (1.0 + e) };
}

// The smooth minimum of a raw value r and a ceiling c.
D SOI3smoothMin(const D& r, const D& c, double vt)
{
    if (r.v - c.v >= EXP_LIMIT * vt)
        return c;
    const SOI3softPlusValue toCeiling = SOI3softPlusAt((r.v - c.v) / vt);
    D z; // r / vt - ln(1 + e)
    z.v = r.v / vt - toCeiling.value;
    for (int k = 0; k < 4; k++)
        z.d[k] = (r.d[k] - toCeiling.slope * (r.d[k] - c.d[k])) / vt;
    if (r.v <= EXP_LIMIT * vt) {
        const SOI3softPlusValue u = SOI3softPlusAt(z.v);
        return DEVdualChain(z, vt * u.value, vt * u.slope);
    }
    return vt * z;
}

// The raw surface potential of one end: phi + chiphi dT + vt ln As, from
// the smoothed gate drive vg of that end; a body factor of 0 makes As
// infinite (the potential then takes its ceiling).
D SOI3rawPotential(const D& vg, const D& phi, const D& dT, double alpha, double gammaP, double chiphi, double vt)
{
    if (gammaP == 0.0)
        return D(std::numeric_limits<double>::infinity());
    const D x = (vg - alpha * (phi - vt)) / gammaP;
    D as = (x * x - phi) / vt;
    if (as.v <= 0.0)
        as = D(vt / (gammaP * gammaP));
    return phi + chiphi * dT + vt * DEVdualLog(as);
}

// The gate drive of one end, smoothed against the end's threshold term.
D SOI3endDrive(const D& vgeff, const D& phi, double alpha, double gammaP, double vt)
{
    const D phiS = SOI3softPlus(phi, vt);
    const D t = alpha * phiS - (alpha - 1.0) * vt + gammaP * DEVdualSqrt(phiS);
    const double vt5 = 5.0 * vt;
    if (vgeff.v - t.v >= EXP_LIMIT * vt5)
        return vgeff;
    return t + SOI3softPlus(vgeff - t, vt5);
}

// x^n by n multiplications.
D SOI3power(const D& x, int n)
{
    D r = x;
    for (int k = 1; k < n; k++)
        r = r * x;
    return r;
}

// The channel-length modulation of the device.
D SOI3lengthModulation(const SOI3model* model, const D& vDS, const D& vsatP)
{
    D dv;
    if (model->mexp > 0.0) {
        if (vsatP.v > 0.0) {
            const int n = std::max(1, static_cast<int>(std::ceil(2.0 * model->mexp)));
            const D sum = SOI3power(vDS, n) + SOI3power(vsatP, n);
            const D root = DEVdualExp(DEVdualLog(sum) / (2.0 * model->mexp));
            dv = vDS - vDS * vsatP / root;
        }
    } else {
        dv = vDS - vsatP;
    }
    if (model->useLambda)
        return model->lambda * dv;
    return model->lx * DEVdualLog(1.0 + dv / model->vp);
}

// The impact-ionisation current of the channel current id.
D SOI3impactIonisation(const SOI3model* model, const SOI3instance* here, const SOI3channel& ch, const D& vDS,
    const D& vsb, const D& dT, const D& psisat, double vt)
{
    if (model->alpha0 == 0.0)
        return D(0.0);
    D vii = vDS - model->eta * (psisat - ch.psis0p);
    if (vii.v <= EXP_LIMIT * vt)
        vii = SOI3softPlus(vii, vt) + 1e-25;
    const double sqrtPhi = std::sqrt(here->tPhi);
    const D x = vDS - (ch.vgeff - vsb - model->alpha * here->tPhi - ch.gammaP * sqrtPhi);
    // Lm = (lm / 40) ln(1 + e^a); its slope in X is taken as
    // e^a / (1 + e^a) (lm1 + 2 lm2 X) whatever lm.
    const double width = std::max(model->lm / 40.0, 1e-10);
    const double a = std::min((model->lm + model->lm1 * x.v + model->lm2 * x.v * x.v) / width, EXP_LIMIT);
    const double ea = std::exp(a);
    const D lm = DEVdualChain(x, model->lm / 40.0 * std::log1p(ea), ea / (1.0 + ea) * (model->lm1 + 2.0 * model->lm2 * x.v));
    const D bi = (model->beta0 + model->chibeta * dT) * 100.0;
    D exponent = -bi * lm / vii;
    if (exponent.v > EXP_LIMIT)
        exponent = D(EXP_LIMIT);
    return model->alpha0 * 100.0 / bi * vii * DEVdualExp(exponent) * ch.id;
}

} // namespace

D SOI3softPlus(const D& x, double vt)
{
    if (x.v > EXP_LIMIT * vt)
        return x;
    const SOI3softPlusValue s = SOI3softPlusAt(x.v / vt);
    return DEVdualChain(x, vt * s.value, s.slope);
}

void SOI3evaluate(const SOI3model* model, const SOI3instance* here, double vgfbValue, double vdbValue,
    double vsbValue, double dTValue, double t, double vt, SOI3channel* out)
{
    const D vgfb = D::variable(vgfbValue, SOI3_VAR_VGFB);
    const D vdb = D::variable(vdbValue, SOI3_VAR_VDB);
    const D vsb = D::variable(vsbValue, SOI3_VAR_VSB);
    const D dT = D::variable(dTValue, SOI3_VAR_DT);
    const D vDS = vdb - vsb;
    const double leff = here->l - 2.0 * model->ld;
    const double alpha = model->alpha;
    const double gammaP = model->gamma * (1.0 + model->deltaw / here->w) * (1.0 - model->deltal / leff);
    out->gammaP = gammaP;
    out->leff = leff;
    // Step 6: the gate drive and the surface potentials.
    const D vgeff = vgfb - model->type * here->tVfbF + (model->sigma / leff) * vDS - model->chifb * dT;
    out->vgeff = vgeff;
    const D vg1 = SOI3softPlus(vgeff, vt);
    const double g2a = gammaP / (2.0 * alpha);
    const D root = DEVdualSqrt(g2a * g2a + vg1 / alpha) - g2a;
    const D psimax = root * root;
    const D phiS = here->tPhi + vsb;
    const D phiD = here->tPhi + vdb;
    const D vgS = SOI3endDrive(vgeff, phiS, alpha, gammaP, vt);
    const D vgD = SOI3endDrive(vgeff, phiD, alpha, gammaP, vt);
    const D rawS = SOI3rawPotential(vgS, phiS, dT, alpha, gammaP, model->chiphi, vt);
    const D rawL = SOI3rawPotential(vgD, phiD, dT, alpha, gammaP, model->chiphi, vt);
    const D psis0 = SOI3smoothMin(rawS, psimax, vt);
    out->psis0 = psis0;
    // Step 7: the current.
    const double temp = t;
    const D fT = DEVdualExp(-model->k * DEVdualLog(1.0 + dT / temp));
    const D sq1 = DEVdualSqrt(psis0 + 1.0);
    const D s0 = DEVdualSqrt(psis0 + 1e-25) - psis0 * 0.5 / sq1;
    const D h = 0.5 / sq1;
    const D delta = alpha + gammaP * h;
    const D vgt = vgeff - gammaP * s0;
    out->s0 = s0;
    out->h = h;
    out->delta = delta;
    out->vgt = vgt;
    D fv(0.0);
    if (model->vsat != 0.0) {
        fv = (1.0 + 0.8 * DEVdualExp((temp + dT) / 600.0)) * (here->tU0 / model->vsat) * 0.01 * fT /
            ((1.0 + model->TVF0) * leff);
    }
    const D thetaP = fv - model->theta / 2.0;
    D vd0 = vgt / delta - psis0;
    if (vd0.v < 0.0)
        vd0 = D(0.0);
    const D q = (1.0 + DEVdualSqrt(1.0 + 2.0 * thetaP * vd0 / (1.0 + model->theta * (vgeff - psis0)))) / 2.0;
    const D psisat = psis0 + vd0 / q;
    const D psis0p = SOI3smoothMin(rawS, psisat, vt);
    D psisL = SOI3smoothMin(rawL, psisat, vt);
    if (psisL.v < psis0p.v)
        psisL.v = psis0p.v; // keeps the slope of its smooth minimum
    out->psis0p = psis0p;
    out->psisL = psisL;
    const double beta = here->tKP * here->w / leff;
    const D f = delta * vt + vgt;
    // beta [(F - delta psisL / 2) psisL - (F - delta psis0' / 2) psis0'],
    // grouped so that the weak-inversion current is not a difference of
    // two near values.
    const D i0 = beta * (psisL - psis0p) * (f - delta * (psisL + psis0p) / 2.0);
    const D den = 1.0 + model->theta * (vgeff - (psisL + psis0p) / 2.0) + fv * (psisL - psis0p);
    const D i1 = i0 / den;
    const D vsatP = psisat - psis0 + vt;
    const D clm = SOI3lengthModulation(model, vDS, vsatP);
    out->clm = clm;
    out->id = i1 * (1.0 + clm / leff) * fT;
    out->mobilityFactor = here->tKP / model->cof / den.v * fT.v;
    // Step 8.
    out->iii = SOI3impactIonisation(model, here, *out, vDS, vsb, dT, psisat, vt);
    const int type = model->type;
    out->limitVon = type * (type * here->tVfbF + psis0p.v + gammaP * std::sqrt(psis0.v + 1e-25) +
        (model->sigma / leff) * vDS.v - model->chifb * dTValue);
    out->vdsat = type * (psisat.v - psis0p.v);
}
