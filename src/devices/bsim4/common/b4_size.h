// The size records of the BSIM4 4.5 and 4.6 kinds: one per distinct drawn
// (l, w, nf) of a model, found by exact comparison in that order in the
// model's list or made there, and then filled:
//
//   1. the offsets and effective sizes (Ldrn = l, Wdrn = w / nf, Lnew and
//      Wnew with xl and xw): leff, weff, leffCV, weffCV, weffCJ, each
//      checked positive in that order (else the fatal text, 7);
//   2. the binned values, P + lP Inv_L + wP Inv_W + pP Inv_LW with the
//      inverse sizes scaled by 1e-6 for binunit 1;
//   3. the derived values in their order: the temperature laws of the
//      mobility, saturation velocity and resistances by tempmod, u0 in
//      m^2/Vs, the depletion and built-in values, the gate-tunnelling
//      factors, k1 and k2 from the doping when neither was given, vfb and
//      vth0, the short-channel factors and the stress geometry.
//
// A finger count of 0 skips the divisions by it: Wdrn is w itself and the
// resistances per finger stay 0, so that the parameter check rejects the
// instance ("Number of finger") and no infinity is stored.
#pragma once

#include "devices/bsim4/common/b4_model_rows.h"
#include "devices/bsim4/common/b4_pass.h"
#include "devices/bsim4/common/b4_tables.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

// The binned values a kind sums into its size records: the family's list
// in its version.
template <class K>
inline constexpr auto B4binnedSums = DEVbinnedSumsIn<DEVbinnedSumCountIn(B4modelRows::binned, K::version)>(
    B4modelRows::binned, K::version);

namespace b4_size_detail {

inline double B4offset(double base, double byL, double byW, double byLW, double t0, double t1)
{
    return base + byL / t0 + byW / t1 + byLW / (t0 * t1);
}

// Step 1.
template <class K>
ErrorCode B4effectiveSizes(const typename K::Model* m, const typename K::Instance* here, typename K::Size* s)
{
    const double lnew = here->l + m->xl;
    const double wnew = (here->nf != 0.0 ? here->w / here->nf : here->w) + m->xw;
    double t0 = std::pow(lnew, m->lln);
    double t1 = std::pow(wnew, m->lwn);
    s->dl = B4offset(m->lint, m->ll, m->lw, m->lwl, t0, t1);
    s->dlc = B4offset(m->dlc, m->llc, m->lwc, m->lwlc, t0, t1);
    t0 = std::pow(lnew, m->wln);
    t1 = std::pow(wnew, m->wwn);
    s->dw = B4offset(m->wint, m->wl, m->ww, m->wwl, t0, t1);
    const double d = B4offset(0.0, m->wlc, m->wwc, m->wwlc, t0, t1);
    s->dwc = m->dwc + d;
    s->dwj = m->dwj + d;
    const char* name = here->header.instanceName;
    const char* model = m->header.modelName;
    struct {
        double* field;
        double value;
        const char* text;
    } sizes[] = {
        { &s->leff, lnew - 2.0 * s->dl, ": mosfet %s, model %s: Effective channel length <= 0" },
        { &s->weff, wnew - 2.0 * s->dw, ": mosfet %s, model %s: Effective channel width <= 0" },
        { &s->leffCV, lnew - 2.0 * s->dlc, ": mosfet %s, model %s: Effective channel length for C-V <= 0" },
        { &s->weffCV, wnew - 2.0 * s->dwc, ": mosfet %s, model %s: Effective channel width for C-V <= 0" },
        { &s->weffCJ, wnew - 2.0 * s->dwj, ": mosfet %s, model %s: Effective channel width for S/D junctions <= 0" },
    };
    for (const auto& size : sizes) {
        *size.field = size.value;
        if (size.value <= 0.0) {
            char text[128];
            std::snprintf(text, sizeof text, "%s%s", K::name, size.text);
            return B4fatal(text, name, model);
        }
    }
    return ERR_OK;
}

// Step 2; kvth0we, k2we and ku0we keep their coefficients in fields of
// their own.
template <class K> void B4binning(const typename K::Model* m, typename K::Size* s)
{
    const double unit = m->binunit == 1 ? 1.0e-6 : 1.0;
    const DevBinFactors f { unit / s->leff, unit / s->weff, unit * unit / (s->leff * s->weff) };
    for (const auto& sum : B4binnedSums<K>) {
        const int k = sum.index;
        s->*sum.value = m->*sum.base + m->lengthCoef[k] * f.invL + m->widthCoef[k] * f.invW + m->crossCoef[k] * f.invLW;
    }
    s->kvth0we = m->kvth0we + m->lkvth0we * f.invL + m->wkvth0we * f.invW + m->pkvth0we * f.invLW;
    s->k2we = m->k2we + m->lk2we * f.invL + m->wk2we * f.invW + m->pk2we * f.invLW;
    s->ku0we = m->ku0we + m->lku0we * f.invL + m->wku0we * f.invW + m->pku0we * f.invLW;
}

// A resistance at T below 0 is 0, with its warning.
inline double B4notNegative(double r, const char* text)
{
    if (r < 0.0) {
        std::printf("%s", text);
        return 0.0;
    }
    return r;
}

// Derived steps 2 to 4: the temperature laws by tempmod (power laws only
// for the 4.6 kind's tempmod 3) and the resistances per finger.
template <class K>
void B4temperatureLaws(const typename K::Model* m, const typename K::Instance* here, const B4PassTemps& t,
    typename K::Size* s)
{
    const double nf = here->nf;
    const double powWeffWr = std::pow(s->weffCJ * 1.0e6, s->wr) * nf;
    if constexpr (K::v6)
        s->ucs *= std::pow(t.tRatio, s->ucste);
    double rdwT = 0.0, rdwminT = 0.0, rswT = 0.0, rswminT = 0.0;
    double rdsT, rdswminT;
    if (m->tempmod == 0) {
        const double tr = t.tempRatio;
        s->ua += s->ua1 * tr;
        s->ub += s->ub1 * tr;
        s->uc += s->uc1 * tr;
        s->ud += s->ud1 * tr;
        s->vsattemp = s->vsat - s->at * tr;
        rdsT = s->rdsw + s->prt * tr;
        rdswminT = m->rdswmin + s->prt * tr;
        if (m->rdsmod != 0) {
            rdwT = s->rdw + s->prt * tr;
            rdwminT = m->rdwmin + s->prt * tr;
            rswT = s->rsw + s->prt * tr;
            rswminT = m->rswmin + s->prt * tr;
        }
    } else {
        if (K::v6 && m->tempmod == 3) {
            s->ua *= std::pow(t.tRatio, s->ua1);
            s->ub *= std::pow(t.tRatio, s->ub1);
            s->uc *= std::pow(t.tRatio, s->uc1);
            s->ud *= std::pow(t.tRatio, s->ud1);
        } else {
            s->ua *= 1.0 + s->ua1 * t.delTemp;
            s->ub *= 1.0 + s->ub1 * t.delTemp;
            s->uc *= 1.0 + s->uc1 * t.delTemp;
            s->ud *= 1.0 + s->ud1 * t.delTemp;
        }
        s->vsattemp = s->vsat * (1.0 - s->at * t.delTemp);
        const double factor = 1.0 + s->prt * t.delTemp;
        rdsT = s->rdsw * factor;
        rdswminT = m->rdswmin * factor;
        if (m->rdsmod != 0) {
            rdwT = s->rdw * factor;
            rdwminT = m->rdwmin * factor;
            rswT = s->rsw * factor;
            rswminT = m->rswmin * factor;
        }
    }
    rdwT = B4notNegative(rdwT, "Warning: Rdw at current temperature is negative; set to 0.\n");
    rdwminT = B4notNegative(rdwminT, "Warning: Rdwmin at current temperature is negative; set to 0.\n");
    rswT = B4notNegative(rswT, "Warning: Rsw at current temperature is negative; set to 0.\n");
    rswminT = B4notNegative(rswminT, "Warning: Rswmin at current temperature is negative; set to 0.\n");
    if (nf != 0.0) {
        s->rds0 = rdsT * nf / powWeffWr;
        s->rdswmin0 = rdswminT * nf / powWeffWr;
        s->rd0 = rdwT / powWeffWr;
        s->rdwmin0 = rdwminT / powWeffWr;
        s->rs0 = rswT / powWeffWr;
        s->rswmin0 = rswminT / powWeffWr;
    }
}

// Derived steps 5 to 9: mobility, the offsets at T, the back-scattering
// factor and the overlap capacitances.
template <class K>
void B4mobilityAndOverlap(const typename K::Model* m, const B4PassTemps& t, typename K::Size* s)
{
    if (s->u0 > 1.0)
        s->u0 /= 1.0e4; // given in cm^2/Vs
    s->u0temp = s->u0 * (1.0 - s->up * std::exp(-s->leff / s->lp)) * std::pow(t.tRatio, s->ute);
    if (s->eu < 0.0) {
        s->eu = 0.0;
        std::printf("Warning: eu has been negative; reset to 0.0.\n");
    }
    if constexpr (K::v6) {
        if (s->ucs < 0.0) {
            s->ucs = 0.0;
            std::printf("Warning: ucs has been negative; reset to 0.0.\n");
        }
    }
    s->vfbsdoff *= 1.0 + s->tvfbsdoff * t.delTemp;
    s->voff *= 1.0 + s->tvoff * t.delTemp;
    if constexpr (K::v47) {
        s->nfactor += s->tnfactor * t.delTemp / t.tnom;
        s->voffcv *= 1.0 + s->tvoffcv * t.delTemp;
        s->eta0 += s->teta0 * t.delTemp / t.tnom;
    }
    if (B4given<K, &B4model::vtl>(m) && m->vtl > 0.0) {
        s->lc = m->lc < 0.0 ? 0.0 : m->lc;
        const double t0 = s->leff / (s->xn * s->leff + s->lc);
        s->tfactor = (1.0 - t0) / (1.0 + t0);
    }
    s->cgdoTotal = (m->cgdo + s->cf) * s->weffCV;
    s->cgsoTotal = (m->cgso + s->cf) * s->weffCV;
    s->cgboTotal = m->cgbo * s->leffCV * s->nf;
}

// Derived steps 10 to 21: doping, depletion, built-in and flat-band
// values of the source and drain, gate-tunnelling factors, mstar, voffcbn.
template <class K>
void B4depletionValues(const typename K::Model* m, const B4PassTemps& t, typename K::Size* s)
{
    if (!B4given<K, &B4model::ndep>(m) && B4given<K, &B4model::gamma1>(m))
        s->ndep = 3.01248e22 * (m->coxe * s->gamma1) * (m->coxe * s->gamma1);
    const double vtm0 = t.vtm0;
    s->phi = vtm0 * std::log(s->ndep / t.ni) + s->phin + 0.4;
    s->sqrtPhi = std::sqrt(s->phi);
    s->phiSqrtPhi = s->phi * s->sqrtPhi;
    s->xdep0 = std::sqrt(2.0 * t.epssub / (B4_CHARGE * s->ndep * 1.0e6)) * s->sqrtPhi;
    s->sqrtXdep0 = std::sqrt(s->xdep0);
    bool material = false;
    if constexpr (K::v6)
        material = m->mtrlmod != 0;
    if constexpr (K::v6)
        s->litl = std::sqrt((material ? m->epsrsub : 11.7) / t.epsrox * s->xj * t.toxe);
    else
        s->litl = std::sqrt(3.0 * s->xj * t.toxe);
    s->vbi = vtm0 * std::log(s->nsd * s->ndep / (t.ni * t.ni));
    if (!material) {
        s->vfbsd = s->ngate > 0.0 ? vtm0 * std::log(s->ngate / s->nsd) : 0.0;
    } else if constexpr (K::v6) {
        const double t0 = std::min(vtm0 * std::log(s->nsd / t.ni), t.eg0 / 2.0);
        s->vfbsd = m->phig - (m->easub + t.eg0 / 2.0 - m->polarity * t0);
    }
    s->cdep0 = std::sqrt(B4_CHARGE * t.epssub * s->ndep * 1.0e6 / 2.0 / s->phi);
    s->toxRatio = std::exp(s->ntox * std::log(m->toxref / t.toxe)) / (t.toxe * t.toxe);
    s->toxRatioEdge = std::exp(s->ntox * std::log(m->toxref / (t.toxe * s->poxedge))) / (t.toxe * t.toxe)
        / (s->poxedge * s->poxedge);
    const bool n = m->polarity == 1;
    const double a = n ? 4.97232e-7 : 3.42537e-7;
    const double bb = n ? 7.45669e11 : 1.16645e12;
    if constexpr (K::v6) {
        s->aechvbEdgeS = a * s->weff * m->dlcig * s->toxRatioEdge;
        s->aechvbEdgeD = a * s->weff * m->dlcigd * s->toxRatioEdge;
    } else {
        s->aechvbEdge = a * s->weff * m->dlcig * s->toxRatioEdge;
    }
    s->bechvbEdge = -bb * t.toxe * s->poxedge;
    s->aechvb = a * s->leff * s->weff * s->toxRatio;
    s->bechvb = -bb * t.toxe;
    s->mstar = 0.5 + std::atan(s->minv) / B4_PI;
    s->voffcbn = s->voff + m->voffl / s->leff;
    if constexpr (K::v6) {
        s->mstarcv = 0.5 + std::atan(s->minvcv) / B4_PI;
        s->voffcbncv = s->voffcv + m->voffcvl / s->leff;
    }
    s->ldeb = std::sqrt(t.epssub * vtm0 / (B4_CHARGE * s->ndep * 1.0e6)) / 3.0;
    s->acde *= std::pow(s->ndep / 2.0e16, -0.25);
}

// Derived step 22's warnings, silent in sensitivity and periodic
// steady-state analyses.
template <class K> void B4bodyWarnings(const typename K::Model* m, const CircuitRecord* circuit)
{
    if (B4warningsQuiet(circuit))
        return;
    if (!B4given<K, &B4model::k1>(m))
        std::printf("Warning: k1 should be specified with k2.\n");
    if (!B4given<K, &B4model::k2>(m))
        std::printf("Warning: k2 should be specified with k1.\n");
    const struct {
        bool given;
        const char* text;
    } ignored[] = {
        { B4given<K, &B4model::nsub>(m), "Warning: nsub is ignored because k1 or k2 is given.\n" },
        { B4given<K, &B4model::xt>(m), "Warning: xt is ignored because k1 or k2 is given.\n" },
        { B4given<K, &B4model::vbx>(m), "Warning: vbx is ignored because k1 or k2 is given.\n" },
        { B4given<K, &B4model::gamma1>(m), "Warning: gamma1 is ignored because k1 or k2 is given.\n" },
        { B4given<K, &B4model::gamma2>(m), "Warning: gamma2 is ignored because k1 or k2 is given.\n" },
    };
    for (const auto& row : ignored) {
        if (row.given)
            std::printf("%s", row.text);
    }
}

// Derived steps 22 to 25: the body-effect coefficients, vfb and vth0.
template <class K>
void B4bodyEffect(const typename K::Model* m, const B4PassTemps& t, const CircuitRecord* circuit, typename K::Size* s)
{
    if (!B4given<K, &B4model::k1>(m) && !B4given<K, &B4model::k2>(m)) {
        if (!B4given<K, &B4model::vbx>(m))
            s->vbx = s->phi - 7.7348e-4 * s->ndep * s->xt * s->xt;
        if (s->vbx > 0.0)
            s->vbx = -s->vbx;
        if (s->vbm > 0.0)
            s->vbm = -s->vbm;
        if (!B4given<K, &B4model::gamma1>(m))
            s->gamma1 = 5.753e-12 * std::sqrt(s->ndep) / m->coxe;
        if (!B4given<K, &B4model::gamma2>(m))
            s->gamma2 = 5.753e-12 * std::sqrt(s->nsub) / m->coxe;
        const double t0 = s->gamma1 - s->gamma2;
        const double t1 = std::sqrt(s->phi - s->vbx) - s->sqrtPhi;
        const double t2 = std::sqrt(s->phi * (s->phi - s->vbm)) - s->phi;
        s->k2 = t0 * t1 / (2.0 * t2 + s->vbm);
        s->k1 = s->gamma2 - 2.0 * s->k2 * std::sqrt(s->phi - s->vbm);
    } else {
        B4bodyWarnings<K>(m, circuit);
        if (!B4given<K, &B4model::k1>(m))
            s->k1 = 0.53;
        if (!B4given<K, &B4model::k2>(m))
            s->k2 = -0.0186;
    }
    const int polarity = m->polarity;
    if (!B4given<K, &B4model::vfb>(m)) {
        bool material = false;
        if constexpr (K::v6)
            material = m->mtrlmod == 1 && B4given<K, &B4model::phig>(m) && B4given<K, &B4model::nsub>(m);
        if (B4given<K, &B4model::vth0>(m)) {
            s->vfb = polarity * s->vth0 - s->phi - s->k1 * s->sqrtPhi;
        } else if (material) {
            if constexpr (K::v6) {
                const double t0 = std::min(t.vtm0 * std::log(s->nsub / t.ni), t.eg0 / 2.0);
                s->vfb = m->phig - (m->easub + t.eg0 / 2.0 + polarity * t0);
            }
        } else {
            s->vfb = -1.0;
        }
    }
    if (!B4given<K, &B4model::vth0>(m))
        s->vth0 = polarity * (s->vfb + s->phi + s->k1 * s->sqrtPhi);
    s->k1ox = s->k1 * t.toxe / m->toxm;
}

// Derived steps 26 and 27: the short-channel factors and the flat band at
// zero bias (less the per-instance threshold).
template <class K> void B4shortChannel(const typename K::Model* m, const B4PassTemps& t, typename K::Size* s)
{
    const double lt0 = std::sqrt(t.epssub / (t.epsrox * B4_EPS0) * t.toxe * s->xdep0);
    s->theta0vb0 = B4shortChannelFactor(s->dsub * s->leff / lt0);
    s->thetaRout = s->pdiblc1 * B4shortChannelFactor(s->drout * s->leff / lt0) + s->pdiblc2;
    const double v0 = s->vbi - s->phi;
    const double lt1 = m->factor1 * s->sqrtXdep0;
    const double deltVth = s->dvt0 * B4shortChannelFactor(s->dvt1 * s->leff / lt1) * v0;
    const double t2 = s->dvt0w * B4shortChannelFactor(s->dvt1w * s->weff * s->leff / lt1) * v0;
    const double vthNarrowW = t.toxe * s->phi / (s->weff + s->w0);
    const double t0 = std::sqrt(1.0 + s->lpe0 / s->leff);
    const double tTemp = m->tempmod < 2 ? (s->kt1 + s->kt1l / s->leff) * t.tempRatio : -s->kt1 * t.tempRatio;
    s->vfbzbFactor = s->k3 * vthNarrowW - deltVth - t2 + tTemp + (t0 - 1.0) * s->k1ox * s->sqrtPhi - s->phi
        - s->k1 * s->sqrtPhi;
}

// The stress references of a record of drawn length ldrn, length lnew
// (ldrn + xl) and layout width wlod: the mobility and threshold geometry
// factors, the temperature's ku0 and the reference inverse distances.
template <class M, class S>
void B4stressReferences(const M* m, const B4PassTemps& t, S* s, double ldrn, double lnew, double wlod)
{
    const double lu = std::pow(lnew, m->llodku0);
    const double wu = std::pow(wlod, m->wlodku0);
    s->ku0Geom = 1.0 + m->lku0 / lu + m->wku0 / wu + m->pku0 / (lu * wu);
    const double lv = std::pow(lnew, m->llodvth);
    const double wv = std::pow(wlod, m->wlodvth);
    const double k = 1.0 + m->lkvth0 / lv + m->wkvth0 / wv + m->pkvth0 / (lv * wv);
    s->kvth0Geom = std::sqrt(k * k + 1.0e-9);
    s->ku0Temp = s->ku0Geom * (1.0 + m->tku0 * t.tempRatio) + 1.0e-9;
    s->invOdRef = 1.0 / (m->saref + 0.5 * ldrn) + 1.0 / (m->sbref + 0.5 * ldrn);
    s->rhoRef = m->ku0 / s->ku0Temp * s->invOdRef;
}

// Derived step 28: the stress geometry of the record's length and width.
template <class K>
void B4stressGeometry(const typename K::Model* m, const typename K::Instance* here, const B4PassTemps& t,
    typename K::Size* s)
{
    const double ldrn = here->l;
    const double lnew = ldrn + m->xl;
    const double wnew = (here->nf != 0.0 ? here->w / here->nf : here->w) + m->xw;
    if (m->wlod < 0.0)
        std::fprintf(stderr, "Warning: WLOD = %g is less than 0. 0.0 is used\n", m->wlod);
    const double wlod = wnew + std::max(m->wlod, 0.0);
    B4stressReferences(m, t, s, ldrn, lnew, wlod);
}

} // namespace b4_size_detail

// The size record of `here` found in the model's list by its exact
// (l, w, nf): null when it is there (`here` then points to it), else
// appended with that size, the rest to be filled.
template <class K> typename K::Size* B4newSizeRecord(typename K::Model* m, typename K::Instance* here)
{
    using Size = typename K::Size;
    const double l = here->l, w = here->w, nf = here->nf;
    bool created = false;
    Size* s = DEVsizeRecordFindOrAppend(
        &m->sizeParamsList,
        [l, w, nf](const Size& r) { return r.length == l && r.width == w && r.nf == nf; }, &created);
    here->sizeParams = s;
    if (!created)
        return nullptr;
    s->length = l;
    s->width = w;
    s->nf = nf;
    return s;
}

// The size record of `here`: found in the model's list by its exact
// (l, w, nf), or appended and filled. 7 (after the fatal text) when an
// effective size is not positive; the record then stays in the list.
template <class K>
ErrorCode B4sizeRecord(typename K::Model* m, typename K::Instance* here, const B4PassTemps& t, const CircuitRecord* circuit)
{
    using namespace b4_size_detail;
    typename K::Size* s = B4newSizeRecord<K>(m, here);
    if (!s)
        return ERR_OK;
    if (ErrorCode error = B4effectiveSizes<K>(m, here, s))
        return error;
    B4binning<K>(m, s);
    s->abulkCvFactor = 1.0 + std::pow(s->clc / s->leffCV, s->cle);
    B4temperatureLaws<K>(m, here, t, s);
    B4mobilityAndOverlap<K>(m, t, s);
    B4depletionValues<K>(m, t, s);
    B4bodyEffect<K>(m, t, circuit, s);
    B4shortChannel<K>(m, t, s);
    B4stressGeometry<K>(m, here, t, s);
    return ERR_OK;
}
