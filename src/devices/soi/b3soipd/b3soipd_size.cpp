// Building a B3SOIPD size record, the recipe of one geometry:
//   1. offsets and effective sizes (fatal when one is not positive);
//   2. the unbinned copies and the binning sums;
//   3. the values at the circuit temperature;
//   4. the parameter check (fatal findings end the pass);
//   5. overlap capacitances, the doping from gamma1, junction saturation
//      currents, the substrate flat band and the substrate capacitance
//      curve's voltages;
//   6. the depletion values, the body effect (k1, k2), the threshold and
//      the short-channel factors, the scaled acde.
#include "devices/soi/b3soipd/b3soipd_tables.h"
#include "devices/soi/b3soipd/b3soipd_temp.h"

#include "devices/common/dev_check.h"
#include "devices/soi/common/b3soi_shared.h"
#include "devices/soi/common/soi_constants.h"
#include "devices/soi/common/soi_exp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using I = B3SOIPDinstance;
using M = B3SOIPDmodel;
using S = B3SOIPDsizeParam;

// Tells a value on the model card from a default: the B3SOIPDdefault helper of the setup code
// writes the field without marking it given.
template <auto Field> bool B3SOIPDgiven(const M* model)
{
    return DEVisGiven<B3SOIPDmodelTable, Field>(model);
}

// pl and pw are length and width already raised to their exponents. With the three coefficients
// zero the offset is just base.
double B3SOIPDoffset(double base, double byL, double byW, double byLW, double pl, double pw)
{
    return base + byL / pl + byW / pw + byLW / (pl * pw);
}

// Step 1.
ErrorCode B3SOIPDgeometry(const M* m, const I* here, S* s)
{
    const double l = here->l;
    const double w = here->w;
    double pl = std::pow(l, m->lln);
    double pw = std::pow(w, m->lwn);
    s->dlIV = B3SOIPDoffset(m->lint, m->ll, m->lw, m->lwl, pl, pw);
    s->dlCV = B3SOIPDoffset(m->dlc, m->llc, m->lwc, m->lwlc, pl, pw);
    // The width offsets have exponents of their own, so both powers are recomputed; dlIV and dlCV
    // must be taken before this.
    pl = std::pow(l, m->wln);
    pw = std::pow(w, m->wwn);
    s->dwIV = B3SOIPDoffset(m->wint, m->wl, m->ww, m->wwl, pl, pw);
    s->dwCV = B3SOIPDoffset(m->dwc, m->wlc, m->wwc, m->wwlc, pl, pw);
    s->leff = l - 2.0 * s->dlIV;
    // The negated test also stops a NaN length, which a plain <= 0 comparison would let through.
    if (!(s->leff > 0.0))
        return B3SOIPDfatal("B3SOIPD: mosfet %s, model %s: Effective channel length <= 0", here, m);
    // Each isolation edge swaps one of the two dwIV edge offsets for dwbc: nbc = 0 subtracts 2
    // dwIV, nbc = 1 subtracts dwbc + dwIV.
    s->weff = w - here->nbc * m->dwbc - (2.0 - here->nbc) * s->dwIV;
    if (s->weff <= 0.0)
        return B3SOIPDfatal("B3SOIPD: mosfet %s, model %s: Effective channel width <= 0", here, m);
    s->drainDiodeWidth = s->weff / here->nseg + here->pdbcp;
    s->sourceDiodeWidth = s->weff / here->nseg + here->psbcp;
    s->leffCV = l - 2.0 * s->dlCV;
    if (s->leffCV <= 0.0)
        return B3SOIPDfatal("B3SOIPD: mosfet %s, model %s: Effective channel length for C-V <= 0", here, m);
    s->weffCV = w - here->nbc * m->dwbc - (2.0 - here->nbc) * s->dwCV;
    if (s->weffCV <= 0.0)
        return B3SOIPDfatal("B3SOIPD: mosfet %s, model %s: Effective channel width for C-V <= 0", here, m);
    s->drainDiodeWidthCV = s->weffCV / here->nseg + here->pdbcp;
    s->sourceDiodeWidthCV = s->weffCV / here->nseg + here->psbcp;
    s->leffCVbody = l - 2.0 * s->dlCV - m->dlcb;
    if (s->leffCVbody <= 0.0)
        return B3SOIPDfatal("B3SOIPD: mosfet %s, model %s: Effective channel length for C-V (body) <= 0", here, m);
    s->leffCVbackgate = s->leffCVbody + 2.0 * m->dlbg;
    if (s->leffCVbackgate <= 0.0)
        return B3SOIPDfatal("B3SOIPD: mosfet %s, model %s: Effective channel length for C-V (backgate) <= 0", here, m);
    return ERR_OK;
}

// Step 2.
void B3SOIPDbinning(const M* m, S* s)
{
    B3SOIcopyAndBin<B3SOIPDbinnedSums>(m, s);
    // Reads clc and cle from the size record, so it follows the copy and binning, and needs the
    // positive leff of step 1.
    s->clcFactor = 1.0 + std::pow(s->clc / s->leff, s->cle);
}

// Step 3, with the thermal network and body resistance of the geometry.
void B3SOIPDtemperatureValues(const M* m, const I* here, S* s, const B3SOIPDpassTemps& t)
{
    // Saved ahead of B3SOItemperatureMobility, so these three hold the binned mobility
    // coefficients.
    s->uaNom = s->ua;
    s->ubNom = s->ub;
    s->ucNom = s->uc;
    s->rdsWidthScale = std::pow(s->weff * 1.0e6, s->wr);
    // Width and segment count cancel between resistance and capacitance: rthScaled times cthScaled
    // is rth0 times cth0 for every geometry.
    s->rthScaled = here->rth0 / (m->wth0 + s->weff) * here->nseg;
    s->cthScaled = (s->weff + m->wth0) * here->cth0 / here->nseg;
    // The quotient equals 1 / (leff / rbody + 2 / rhalo), so a very large rhalo leaves rbody /
    // leff, and rbody = 0 gives zero.
    s->rbodyScaled = here->frbody * m->rbody * m->rhalo / (m->rhalo * s->leff + 2.0 * m->rbody) * s->weff / here->nseg;
    s->oxideRatio = std::pow(m->toxref / m->toxqm, m->ntox) / (m->toxqm * m->toxqm);
    B3SOItemperatureMobility(s, t);
    s->rds0 = (s->rdsw + s->prt * t.delta) / std::pow(s->weff * 1.0e6, s->wr);
}

// Step 5.
void B3SOIPDjunctionValues(M* m, S* s, const B3SOIPDpassTemps& t)
{
    s->cgsoTotal = (m->cgso + s->cf) * s->sourceDiodeWidthCV;
    s->cgdoTotal = (m->cgdo + s->cf) * s->drainDiodeWidthCV;
    s->cgeoTotal = m->cgeo * s->leffCV;
    // A given nch wins over gamma1. The derived doping must be stored before the substrate and
    // depletion values, acde and the Debye length are worked out.
    if (!B3SOIPDgiven<&M::nch>(m) && B3SOIPDgiven<&M::gamma1>(m)) {
        const double t0 = m->cox * s->gamma1;
        s->nch = 3.021e22 * t0 * t0;
    }
    // The exponents are proportional to t.delta and vanish with it. ahli and isbjt share one
    // factor, while diffusion and recombination have their own.
    const double x0 = 1.115 * t.delta / m->vtm;
    const double tb = SOIdexp(x0 * m->xbjt / s->ndiode);
    const double td = SOIdexp(x0 * m->xdif / s->ndiode);
    const double tr = SOIdexp(x0 * m->xrec / s->nrecf0);
    s->ahliT = s->ahli * tb;
    s->isbjtT = s->isbjt * tb;
    s->isdifT = s->isdif * td;
    s->isrecT = s->isrec * tr;
    s->istunT = s->istun * SOIdexp(m->xtun * t.delta);
    B3SOIsubstrateValues<B3SOIPDmodelTable>(m, s, t.intrinsic.ni);
}

// Step 6, the rest: the body-bias clamp, k1 with its width terms, the flat
// band (or vth0 from it), the short-channel and DIBL factors, acde.
void B3SOIPDthreshold(const M* m, S* s)
{
    // With negative k2, k1 sqrt(phi - vbs) - k2 vbs turns around at vbs = phi - (k1 / 2k2)^2; the
    // clamp stays at 90% of that. For k1 = 0.6, k2 = -0.1, phi = 0.8: t0 = -3, the turning point
    // is -8.2 and the clamp -7.38.
    double clamp = -30.0;
    if (s->k2 < 0.0) {
        const double t0 = 0.5 * s->k1 / s->k2;
        clamp = std::clamp(0.9 * (s->phi - t0 * t0), -30.0, -3.0);
    }
    s->vbsClamp = s->vbm < clamp ? s->vbm : clamp;
    // The floor keeps the divisor positive when k1w2 is negative enough to cancel weff.
    s->k1Eff = s->k1 * (1.0 + s->k1w1 / std::max(s->k1w2 + s->weff, 1.0e-8));
    if (B3SOIPDgiven<&M::vth0>(m)) {
        s->vfb = m->type * s->vth0 - s->phi - s->k1Eff * s->sqrtPhi;
    } else {
        // Without a given vth0 the flat band is fixed at -1 and the default threshold is replaced.
        // With phi = 0.8 and k1Eff sqrtPhi = 0.5, vth0 becomes 0.3 for type 1 and -0.3 for type
        // -1.
        s->vfb = -1.0;
        s->vth0 = m->type * (s->vfb + s->phi + s->k1Eff * s->sqrtPhi);
    }
    // Characteristic length at depWidth0; both factors below die out exponentially as leff grows
    // against it.
    const double lt0 = std::sqrt(SOI_EPS_RATIO * m->tox * s->depWidth0);
    double e = std::exp(-0.5 * s->dsub * s->leff / lt0);
    s->sceTheta0 = e * (1.0 + 2.0 * e);
    e = std::exp(-0.5 * s->drout * s->leff / lt0);
    s->routTheta = s->pdiblc1 * e * (1.0 + 2.0 * e) + s->pdiblc2;
    // Scaled in place, so it may run only once after each binning. nch = 2e16 leaves acde
    // unchanged; 3.2e17 halves it, as 16^-0.25 = 0.5.
    s->acde *= std::pow(s->nch / 2.0e16, -0.25);
}

// The short-channel factor e (1 + 2e) of the zero-bias flat band, with the
// exponential floored below -100.
double B3SOIPDshortChannel(double exponent)
{
    const double e = exponent > -100.0 ? std::exp(exponent) : SOI_EXP_MIN;
    return e * (1.0 + 2.0 * e);
}

} // namespace

// The format must hold exactly two %s, the instance name first and the model name second.
ErrorCode B3SOIPDfatal(const char* format, const B3SOIPDinstance* here, const B3SOIPDmodel* model)
{
    return B3fatal(format, here->head.header.instanceName, model->header.modelName);
}

// Fills the record here->sizeParams already points to. The order matters: each step reads what
// earlier ones stored, and an error leaves the record partly filled.
ErrorCode B3SOIPDbuildSize(B3SOIPDmodel* m, B3SOIPDinstance* here, const B3SOIPDpassTemps& t)
{
    S* s = here->sizeParams;
    if (ErrorCode error = B3SOIPDgeometry(m, here, s))
        return error;
    B3SOIPDbinning(m, s);
    B3SOIPDtemperatureValues(m, here, s, t);
    // Checked after binning and temperature scaling; any nonzero result stops the build before the
    // junction and threshold values.
    if (B3SOIPDcheckModel(m, here))
        return B3SOIPDfatal("Fatal error(s) detected during B3SOIPDV3 parameter checking for %s in model %s", here, m);
    B3SOIPDjunctionValues(m, s, t);
    B3SOIdepletionValues<B3SOIPDmodelTable>(m, s, t.intrinsic);
    B3SOIPDthreshold(m, s);
    return ERR_OK;
}

// Needs a record B3SOIPDbuildSize has completed, since it reads depWidth0, k1Eff, phi and the
// final vth0.
void B3SOIPDfinishSize(const B3SOIPDmodel* m, B3SOIPDsizeParam* s, const B3SOIPDpassTemps& t)
{
    s->bjtLeffFactor = SOIdexp(-0.5 * s->leff * s->leff / (m->ln * m->ln));
    const double x = s->lbjt0 * (1.0 / s->leff + 1.0 / m->ln);
    s->bjtLenPowN = std::pow(x, s->nbjt);
    s->difLenFactor = 1.0 + m->ldif0 * std::pow(x, m->ndif);
    // The floor of 1 keeps the value positive for a short channel or negative coefficients.
    s->vEarly = std::max(s->aely * s->leff + s->vabjt, 1.0);
    const double lt1 = m->toxFactor * std::sqrt(s->depWidth0);
    const double tw = B3SOIPDshortChannel(-0.5 * s->dvt1w * s->weff * s->leff / lt1);
    const double tl = B3SOIPDshortChannel(-0.5 * s->dvt1 * s->leff / lt1);
    // Starts from the long-channel flat band, then adds the nlx, temperature and narrow-width
    // terms and subtracts the two short-channel ones. The nlx term is zero when nlx is.
    s->vfbZeroBias = m->type * s->vth0 - s->phi - s->k1Eff * s->sqrtPhi
        + s->k1Eff * s->sqrtPhi * (std::sqrt(1.0 + s->nlx / s->leff) - 1.0) + (s->kt1 + s->kt1l / s->leff) * t.delta
        + s->k3 * (m->tox - m->dtoxcv) * s->phi / (s->w0 + s->weff) - s->dvt0w * tw * (s->vbi - s->phi)
        - s->dvt0 * tl * (s->vbi - s->phi);
    // The factor 1e6 turns nch from per cubic centimetre to per cubic metre; a third of the Debye
    // length is stored.
    s->debyeLength = std::sqrt(SOI_EPSSI * t.vtm0 / (s->nch * SOI_CHARGE * 1.0e6)) / 3.0;
}
