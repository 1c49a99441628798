// The SOI3 temperature pass: per model the oxide and film capacitances,
// the surface-state charges, the mobility, surface potential, body factors
// and flat-band voltages with the film-thickness and doping checks; per
// instance the temperature-scaled transconductance, mobility, surface
// potential, threshold and flat-band voltages, saturation currents,
// junction capacitances and their coefficients, critical voltages and the
// series conductances.
#include "devices/soi/soi3/soi3_tables.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

using I = SOI3instance;
using M = SOI3model;

constexpr double Q = 1.6021918e-19; // C
constexpr double KB = 1.3806226e-23; // J/K
constexpr double KOVERQ = 8.617086918058125e-5; // V/K
constexpr double EPSOX = 3.45314379969e-11; // F/m
constexpr double EPSSI = 1.0359431399069999e-10; // F/m
constexpr double NI = 1.45e16; // m^-3
// This is 2 * Q * EPSSI worked out in advance; it has to change along with either constant.
constexpr double TWO_Q_EPSSI = 3.3195592080504964e-29;
constexpr double REFTEMP = 300.15;

// The gap comes out in electronvolts: at 300.15 K the quotient is about 0.0449, which leaves about
// 1.115.
double SOI3bandgap(double t)
{
    return 1.16 - 7.02e-4 * t * t / (t + 1108.0);
}

// -2 vt (1.5 ln(T / 300.15) + q (1.3454442398941469e20 - Eg / (2 k T))).
double SOI3pbFactor(double t, double vt, double eg)
{
    // Q turns the electronvolts of eg into joules to match KB * t. At REFTEMP the logarithm is
    // zero and eg / (2 KB t) equals the constant, so the result is practically zero there and
    // grows only with the distance from 300.15 K.
    return -2.0 * vt * (1.5 * std::log(t / REFTEMP) + Q * (1.3454442398941469e20 - eg / (2.0 * KB * t)));
}

void SOI3report(int severity, const char* format, char* name)
{
    // The front end takes an array of names, hence the one-element array. Without a front end the
    // message is dropped, so callers signal failure through their own return value.
    const char* names[] = { name };
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(severity, format, names);
}

// vfbf from an extracted threshold voltage (vtex at drain bias vdex).
double SOI3vfbFromVtex(M* model)
{
    // Both corrections are written back to the model, so later readers see a delta0 that is not
    // negative and the magnitude of vdex.
    if (model->delta0 < 0.0)
        model->delta0 = 0.0;
    if (model->vdex < 0.0)
        model->vdex = -model->vdex;
    // The cap keeps std::exp finite, as a double overflows just above an exponent of 709. With
    // delta0 and vdex both zero, x is 0 and psi is phi, so the root is taken of phi + vtnom.
    const double x = std::min(model->delta0 * model->phi / (2.0 * model->vtnom), 709.0);
    const double psi = ((2.0 + model->delta0) * model->phi + model->vdex) / 2.0;
    return model->vtex - model->type * (model->gamma * std::sqrt(psi + model->vtnom * std::exp(x)) + model->alpha * psi);
}

// This is the inverse of the tVto formula in SOI3instanceTemp: an instance at tnom gets vto back.
// A change to one formula must be made in the other.
double SOI3vfbFromVto(const M* model)
{
    return model->vto - model->type * (model->gamma * std::sqrt(model->phi) + model->alpha * model->phi);
}

// The model steps 1 to 8; 7 after a fatal finding.
ErrorCode SOI3modelTemp(M* model, const CircuitRecord* circuit)
{
    char* name = model->header.modelName;
    if (!SOI3given<&M::tnom>(model))
        model->tnom = circuit->tnom;
    model->fact1 = model->tnom / REFTEMP;
    model->vtnom = model->tnom * KOVERQ;
    model->Eg1 = SOI3bandgap(model->tnom);
    model->pbfact1 = SOI3pbFactor(model->tnom, model->vtnom, model->Eg1);
    // An explicit zero counts as missing, because each thickness becomes a divisor below.
    const bool thickness = SOI3given<&M::tof>(model) && model->tof != 0.0 && SOI3given<&M::tob>(model) &&
        model->tob != 0.0 && SOI3given<&M::tb>(model) && model->tb != 0.0;
    if (!thickness) {
        SOI3report(ERR_FATAL, "%s: SOI3 device film thickness must be supplied", name);
        return ERR_NO_PARAM;
    }
    model->cof = EPSOX / model->tof;
    model->cob = EPSOX / model->tob;
    model->cb = EPSSI / model->tb;
    model->QSSf = model->nssf * Q * 1.0e4;
    model->QSSb = model->nssb * Q * 1.0e4;
    // Without surface states alpha is exactly 1; each of the threshold formulas multiplies the
    // surface potential by it.
    model->alpha = 1.0 + model->QSSf / model->cof;
    // The mobility default applies only when kp has to be derived. With u0 = 600 and a 10 nm front
    // oxide, cof is about 3.45e-3 F/m^2 and kp about 2.07e-4 A/V^2.
    if (!SOI3given<&M::kp>(model)) {
        if (!SOI3given<&M::u0>(model))
            model->u0 = 600.0;
        model->kp = model->u0 * model->cof * 1.0e-4;
    }
    if (SOI3given<&M::nsub>(model)) {
        const double doping = model->nsub * 1.0e6;
        // The doping must exceed NI for the logarithm below to be positive.
        if (doping <= NI) {
            model->nsub = 0.0;
            SOI3report(ERR_FATAL, "%s: Nsub < Ni", name);
            return ERR_NO_PARAM;
        }
        // For nsub = 1e17 the doping is 1e23 per m^3, the logarithm about 15.75 and phi about 0.81
        // V at 300.15 K. The lower bound of 0.1 keeps the later square roots well above zero. phi
        // must be settled first, since the flat-band voltages and the thickness check use it.
        if (!SOI3given<&M::phi>(model))
            model->phi = std::max(2.0 * model->vtnom * std::log(doping / NI), 0.1);
        // This compares the film with twice the depletion width at a band bending of phi. For a
        // doping of 1e23 and phi = 0.81 V that is about 0.2 um; a thinner film brings a warning
        // but the pass goes on.
        if (2.0 * std::sqrt(2.0 * EPSSI * model->phi / (Q * doping)) > model->tb)
            SOI3report(ERR_WARNING, "%s: Body Film thickness may be too small \nfor this model to be valid", name);
        if (!SOI3given<&M::vfbf>(model)) {
            if (!SOI3given<&M::tpg>(model))
                model->tpg = 1;
            const double halfGap = model->Eg1 / 2.0;
            // With type 1, tpg = 1 cancels the half gap and gives 3.25, while tpg = -1 adds it
            // twice and gives 3.25 + Eg1. A tpg of 0 selects a fixed value that ignores the gap.
            const double workFunction = model->tpg != 0 ? 3.25 + halfGap - model->tpg * model->type * halfGap : 3.2;
            model->vfbf = workFunction - (3.25 + halfGap + model->type * model->phi / 2.0) -
                model->nqff * 1.0e4 * Q / model->cof;
        }
        // The factor (1 - type) / 2 is 0 for type 1 and 1 for type -1, so phi enters only for the
        // latter.
        if (!SOI3given<&M::vfbb>(model))
            model->vfbb = (1 - model->type) * model->phi / 2.0 - model->nqfb * 1.0e4 * Q / model->cob;
        if (!SOI3given<&M::gamma>(model))
            model->gamma = std::sqrt(TWO_Q_EPSSI * doping) / model->cof;
        if (!SOI3given<&M::gammab>(model))
            model->gammab = std::sqrt(TWO_Q_EPSSI * doping) / model->cob;
        // A threshold voltage overrides the flat-band voltage found above, even a given one, and
        // vto wins over vtex. This must follow gamma, which both conversions read.
        if (SOI3given<&M::vto>(model))
            model->vfbf = SOI3vfbFromVto(model);
        else if (SOI3given<&M::vtex>(model))
            model->vfbf = SOI3vfbFromVtex(model);
    } else {
        if (2.0 * EPSSI * std::sqrt(model->phi) / (model->gamma * model->cof) > model->tb)
            SOI3report(ERR_WARNING, "%s :Body Film thickness may be too small \nfor this model to be valid", name);
        if (SOI3given<&M::vtex>(model) && !SOI3given<&M::vto>(model))
            model->vfbf = SOI3vfbFromVtex(model);
        else
            model->vfbf = SOI3vfbFromVto(model);
        if (!SOI3given<&M::vfbb>(model))
            model->vfbb = 0.0;
    }
    // Zero marks a missing or zero vsat. Otherwise the value follows tnom, not the instance
    // temperature: about 1.32 at 300.15 K.
    model->TVF0 = SOI3given<&M::vsat>(model) && model->vsat != 0.0 ? 0.8 * std::exp(model->tnom / 600.0) : 0.0;
    return ERR_OK;
}

// The zero-bias junction capacitance of one junction and its coefficients
// above the depletion knee.
void SOI3junctionCoefficients(const M* model, double c0, double depCap, double bulkPot, double* f2, double* f3, double* f4)
{
    // Above the knee the capacitance is the straight line f2 + f3 * v, and f4 makes the charge
    // continuous there. With fc = mj = 0.5, s is 1.414, f2 is 0.707 c0 and f3 * bulkPot is 1.414
    // c0; at v = bulkPot / 2 the line gives 1.414 c0, the same as c0 * s. fc must stay below 1 and
    // mj must differ from 1.
    const double fc = model->fc;
    const double mj = model->mj;
    const double s = std::pow(1.0 - fc, -mj);
    *f2 = c0 * (1.0 - (1.0 + mj) * fc) * s / (1.0 - fc);
    *f3 = c0 * mj * s / (1.0 - fc) / bulkPot;
    *f4 = c0 * bulkPot * (1.0 - (1.0 - fc) * s) / (1.0 - mj) - *f3 * depCap * depCap / 2.0 - depCap * *f2;
}

// The series conductance of one side: the resistance, else the sheet
// resistance over the squares, else the width-scaled resistance.
double SOI3seriesConductance(bool rGiven, double r, bool rshGiven, double rsh, double squares, double rw, double w)
{
    // A given resistance decides alone: zero returns 0 without a division and does not fall
    // through to the sheet resistance.
    if (rGiven)
        return r != 0.0 ? 1.0 / r : 0.0;
    if (rshGiven)
        return rsh != 0.0 ? 1.0 / (rsh * squares) : 0.0;
    // rw counts per micrometre of width, so w = 10e-6 and rw = 500 give 10 / 500 = 0.02 S.
    if (rw != 0.0)
        return w * 1.0e6 / rw;
    return 0.0;
}

// The instance steps 1 to 12.
void SOI3instanceTemp(M* model, I* here, const CircuitRecord* circuit)
{
    here->stamps.valid = 0; // the stamps kept by the load were made with the old values
    // The instance keeps its own temperature only if it was given and rt is zero; otherwise each
    // pass starts again from the circuit temperature.
    if (!(SOI3given<&I::temp>(here) && here->rt == 0.0))
        here->temp = circuit->temp;
    const double t = here->temp;
    const double vt = t * KOVERQ;
    const double fact2 = t / REFTEMP;
    const double eg = SOI3bandgap(t);
    if (!SOI3given<&M::chid>(model))
        model->chid = eg * Q / KB;
    if (!SOI3given<&M::chid1>(model))
        model->chid1 = eg * Q / KB;
    const double pbfact = SOI3pbFactor(t, vt, eg);
    if (!SOI3given<&I::l>(here))
        here->l = circuit->defl;
    if (!SOI3given<&I::w>(here))
        here->w = circuit->defw;
    // With l = 1 um and ld = 0.6 um the effective length would be -0.2 um; l becomes 2.2 um, which
    // leaves 1 um after the subtraction. A repeated pass then finds a positive length and does not
    // add again.
    if (here->l - 2.0 * model->ld <= 0.0) {
        SOI3report(ERR_WARNING,
            "%s: Effective channel length less than zero \nIncreasing                   this instance length by 2*LD to "
            "remove effect of LD",
            here->header.instanceName);
        here->l += 2.0 * model->ld;
    }
    const double r = std::pow(t / model->tnom, model->k);
    here->tKP = model->kp / r;
    here->tU0 = model->u0 / r;
    here->mobilityFactor = here->tKP / model->cof;
    // Dividing by fact1 takes phi back to 300.15 K, and fact2 with pbfact carries it on to t. At t
    // = tnom the two steps cancel and tPhi equals phi.
    here->tPhi = fact2 * (model->phi - model->pbfact1) / model->fact1 + pbfact;
    const int type = model->type;
    // These are the changes of the gap and phi terms in the model's vfbf formula, so a vfbf found
    // from vto or vtex is shifted in the same way.
    here->tVfbF = model->vfbf + model->tpg * type * (model->Eg1 - eg) / 2.0 + type * (model->phi - here->tPhi) / 2.0;
    here->tVfbB = model->vfbb + (1 - type) * (here->tPhi - model->phi) / 2.0;
    here->tVto = here->tVfbF + type * (model->gamma * std::sqrt(here->tPhi) + model->alpha * here->tPhi);
    // One factor scales all four saturation currents; it is 1 when t equals tnom.
    const double e = std::exp(model->Eg1 / model->vtnom - eg / vt);
    here->tIs = model->is * e;
    here->tIs1 = model->is1 * e;
    here->tJs = model->js * e;
    here->tJs1 = model->js1 * e;
    // pbo is the junction potential at 300.15 K. oldFactor takes the capacitances from tnom to
    // that reference and newFactor from there to t, so tBulkPot must be known before newFactor.
    const double pbo = (model->pb - model->pbfact1) / model->fact1;
    const double oldFactor = 1.0 + model->mj * (4.0e-4 * (model->tnom - REFTEMP) - (model->pb - pbo) / pbo);
    here->tBulkPot = fact2 * pbo + pbfact;
    const double newFactor = 1.0 + model->mj * (4.0e-4 * (t - REFTEMP) - (here->tBulkPot - pbo) / pbo);
    here->tCbd = model->cbd / oldFactor * newFactor;
    here->tCbs = model->cbs / oldFactor * newFactor;
    here->tCj = model->cj / oldFactor * newFactor;
    here->tDepCap = model->fc * here->tBulkPot;
    // The area current goes first, then the plain one; the last value keeps the divisor of the
    // critical voltage from being zero. At 300.15 K, 1.0e-15 gives about 0.79 V.
    const double is = here->tJs != 0.0 ? here->tJs * here->w : here->tIs != 0.0 ? here->tIs : 1.0e-15;
    here->sourceVcrit = here->drainVcrit = vt * std::log(vt / (std::sqrt(2.0) * is));
    // The zero-bias capacitance from the doping of the film and the
    // diffusions when neither a capacitance nor one per area is given.
    auto zeroBias = [&](bool given, double tC) {
        if (given)
            return tC;
        if (SOI3given<&M::cj>(model))
            return here->w * model->tb * here->tCj;
        // This is the series combination of the two dopings, ruled by the lighter side: 1e20 and
        // 1e17 per cm^3 give about 9.99e22 per m^3.
        const double n = model->nplus * model->nsub * 1.0e6 / (model->nplus + model->nsub);
        return here->w * model->tb * std::sqrt(Q * EPSSI * n / (2.0 * here->tBulkPot)) * newFactor / oldFactor;
    };
    here->Cbd0 = zeroBias(SOI3given<&M::cbd>(model), here->tCbd);
    here->Cbs0 = zeroBias(SOI3given<&M::cbs>(model), here->tCbs);
    SOI3junctionCoefficients(model, here->Cbd0, here->tDepCap, here->tBulkPot, &here->f2d, &here->f3d, &here->f4d);
    SOI3junctionCoefficients(model, here->Cbs0, here->tDepCap, here->tBulkPot, &here->f2s, &here->f3s, &here->f4s);
    here->drainConductance = SOI3seriesConductance(SOI3given<&M::rd>(model), model->rd, SOI3given<&M::rsh>(model),
        model->rsh, here->nrd, model->rdw, here->w);
    here->sourceConductance = SOI3seriesConductance(SOI3given<&M::rs>(model), model->rs, SOI3given<&M::rsh>(model),
        model->rsh, here->nrs, model->rsw, here->w);
}

} // namespace

ErrorCode SOI3temp(ModelHeader* head, CircuitRecord* circuit)
{
    // The model step comes first because the instances read its derived values, such as alpha,
    // gamma and pbfact1. If it fails, its instances are not touched.
    return DEVvisitModels<M>(head, [circuit](M* model) -> ErrorCode {
        if (ErrorCode error = SOI3modelTemp(model, circuit))
            return error;
        return DEVvisitOwnedOf<M, I>(model, [&](M*, I* here) { SOI3instanceTemp(model, here, circuit); });
    });
}
