// The B3SOIFD and B3SOIDD temperature pass, one algorithm for both kinds
// (their texts and checks differ, B3SOIFDvariant):
//   1. per model: pbswg clamped, the previous size records freed, sqrt(3
//      tox), the band gap at Tnom, the thermal voltage, the band gap and
//      ni at T;
//   2. per owned instance: rbodyExt; the record of its (l, w, rth0, cth0),
//      built and checked when new: offsets and effective sizes, copies and
//      binning, the values at T, the check, overlaps, junction saturation
//      currents, the substrate values, sidewalls, depletion, body effect,
//      threshold and short-channel factors;
//   3. the instance's own values: minIsub, box and least capacitances with
//      their curve, phi, the series conductances, the overlaps.
// A fatal finding ends the pass with 7 after its report. A kind whose
// evaluation needs the film term Xa, while this build has none
// (B3SOIFDfilmTerm null), ends the pass with ERR_UNSUPPORTED after the
// first instance's record and check: no analysis could evaluate it.
#include "devices/soi/common/b3soifd_tables.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_bsim_doping.h"
#include "devices/common/dev_check.h"
#include "devices/common/dev_visit.h"
#include "devices/soi/common/b3soi_shared.h"
#include "devices/soi/common/soi_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using I = B3SOIFDinstance;
using M = B3SOIFDmodel;
using S = B3SOIFDsizeParam;

struct B3SOIFDpassTemps {
    double ratio; // T / Tnom
    double delta; // T / Tnom - 1
    B3Intrinsic intrinsic; // at T
};

// The fatal report of the pass, the kind's name before the text; 7.
ErrorCode B3SOIFDfatal(const B3SOIFDvariant& kind, const char* text, const I* here, const M* m)
{
    char format[160];
    std::snprintf(format, sizeof format, "%s%s", kind.name, text);
    return B3fatal(format, here->head.header.instanceName, m->header.modelName);
}

// Step 1.
B3SOIFDpassTemps B3SOIFDmodelValues(M* m, double temp)
{
    if (m->pbswg < 0.1)
        m->pbswg = 0.1;
    DEVsizeRecordRelease(&m->sizeList);
    B3SOIFDpassTemps t;
    t.ratio = temp / m->tnom;
    t.delta = t.ratio - 1.0;
    m->toxFactor = std::sqrt(SOI_EPS_RATIO * m->tox);
    m->eg0 = 1.16 - 7.02e-4 * m->tnom * m->tnom / (m->tnom + 1108.0);
    m->vtm = SOI_KB_Q * temp;
    t.intrinsic = B3intrinsic(temp);
    return t;
}

double B3SOIFDoffset(double base, double byL, double byW, double byLW, double pl, double pw)
{
    return base + byL / pl + byW / pw + byLW / (pl * pw);
}

// Steps 9 and 10: offsets and effective sizes, each required positive.
ErrorCode B3SOIFDgeometry(const M* m, const I* here, S* s, const B3SOIFDvariant& kind)
{
    double pl = std::pow(here->l, m->lln);
    double pw = std::pow(here->w, m->lwn);
    s->dlIV = B3SOIFDoffset(m->lint, m->ll, m->lw, m->lwl, pl, pw);
    s->dlCV = B3SOIFDoffset(m->dlc, m->ll, m->lw, m->lwl, pl, pw);
    pl = std::pow(here->l, m->wln);
    pw = std::pow(here->w, m->wwn);
    s->dwIV = B3SOIFDoffset(m->wint, m->wl, m->ww, m->wwl, pl, pw);
    s->dwCV = B3SOIFDoffset(m->dwc, m->wl, m->ww, m->wwl, pl, pw);
    s->leff = here->l - 2.0 * s->dlIV;
    if (!(s->leff > 0.0))
        return B3SOIFDfatal(kind, ": mosfet %s, model %s: Effective channel length <= 0", here, m);
    s->weff = here->w - 2.0 * s->dwIV;
    if (!(s->weff > 0.0))
        return B3SOIFDfatal(kind, ": mosfet %s, model %s: Effective channel width <= 0", here, m);
    s->leffCV = here->l - 2.0 * s->dlCV;
    if (!(s->leffCV > 0.0))
        return B3SOIFDfatal(kind, ": mosfet %s, model %s: Effective channel length for C-V <= 0", here, m);
    s->weffCV = here->w - 2.0 * s->dwCV;
    if (!(s->weffCV > 0.0))
        return B3SOIFDfatal(kind, ": mosfet %s, model %s: Effective channel width for C-V <= 0", here, m);
    return ERR_OK;
}

// Steps 13 and 14: the nominal values, the thermal network and body
// resistance of the geometry, the values at T.
void B3SOIFDtemperatureValues(const M* m, const I* here, S* s, const B3SOIFDpassTemps& t)
{
    s->uaNom = s->ua;
    s->ubNom = s->ub;
    s->ucNom = s->uc;
    s->rdsWidthScale = std::pow(s->weff * 1.0e6, s->wr);
    s->rthScaled = here->rth0 * std::sqrt(m->tbox / m->tsi) / s->weff;
    s->cthScaled = here->cth0 * m->tsi;
    s->rbodyScaled = m->rbody * s->weff / s->leff;
    B3SOItemperatureMobility(s, t);
    s->rds0 = (s->rdsw + s->prt * t.delta) / s->rdsWidthScale;
}

// Steps 16 to 18: overlaps, nch from gamma1, junction saturation currents.
void B3SOIFDjunctionValues(const M* m, S* s, const B3SOIFDpassTemps& t)
{
    s->cgdoTotal = (m->cgdo + s->cf) * s->weffCV;
    s->cgsoTotal = (m->cgso + s->cf) * s->weffCV;
    s->cgeoTotal = m->cgeo * s->leffCV;
    if (!DEVisGiven<B3SOIFDmodelTable, &M::nch>(m) && DEVisGiven<B3SOIFDmodelTable, &M::gamma1>(m)) {
        const double c = s->gamma1 * m->cox;
        s->nch = 3.021e22 * c * c;
    }
    const double t3 = std::exp(-(m->eg0 / s->ndiode / m->vtm) * (1.0 - t.ratio));
    s->isbjtT = s->isbjt * std::pow(t.ratio, m->xbjt / s->ndiode) * t3;
    s->isdifT = s->isdif * std::pow(t.ratio, m->xdif / s->ndiode) * t3;
    s->isrecT = s->isrec * std::pow(t.ratio, 0.5 * m->xrec / s->ndiode) * std::sqrt(t3);
    s->istunT = s->istun * std::pow(t.ratio, m->xtun / s->ntun);
}

// Steps 24 to 28: depletion, body effect, the body-bias clamp, the flat
// band (or vth0 from it), the short-channel and DIBL factors.
void B3SOIFDthreshold(const M* m, S* s, const B3SOIFDpassTemps& t)
{
    B3SOIdepletionValues<B3SOIFDmodelTable>(m, s, t.intrinsic);
    double clamp = -30.0;
    if (s->k2 < 0.0) {
        const double t0 = 0.5 * s->k1 / s->k2;
        clamp = std::clamp(0.9 * (s->phi - t0 * t0), -30.0, -3.0);
    }
    s->vbsClamp = s->vbm < clamp ? s->vbm : clamp;
    if (DEVisGiven<B3SOIFDmodelTable, &M::vth0>(m)) {
        s->vfb = m->type * s->vth0 - s->phi - s->k1 * s->sqrtPhi;
    } else {
        s->vfb = -1.0;
        s->vth0 = m->type * (s->phi - 1.0 + s->k1 * s->sqrtPhi);
    }
    const double lt = std::sqrt(SOI_EPS_RATIO * m->tox * s->depWidth0);
    double e = std::exp(-0.5 * s->dsub * s->leff / lt);
    s->sceTheta0 = e * (1.0 + 2.0 * e);
    e = std::exp(-0.5 * s->drout * s->leff / lt);
    s->routTheta = s->pdiblc1 * e * (1.0 + 2.0 * e) + s->pdiblc2;
}

// Steps 8 to 28: the new record of the instance's geometry (its key set).
ErrorCode B3SOIFDbuildSize(M* m, I* here, const B3SOIFDpassTemps& t, const B3SOIFDvariant& kind)
{
    S* s = here->sizeParams;
    if (ErrorCode error = B3SOIFDgeometry(m, here, s, kind))
        return error;
    B3SOIcopyAndBin<B3SOIFDbinnedSums>(m, s);
    s->clcFactor = std::pow(1.0 + s->clc / s->leff, s->cle);
    B3SOIFDtemperatureValues(m, here, s, t);
    if (B3SOIFDcheckKind(m, here, kind)) {
        char format[128];
        std::snprintf(format, sizeof format, "Fatal error(s) detected during %s parameter checking for %%s in model %%s",
            kind.checkName);
        return B3fatal(format, here->head.header.instanceName, m->header.modelName);
    }
    B3SOIFDjunctionValues(m, s, t);
    B3SOIsubstrateValues<B3SOIFDmodelTable>(m, s, t.intrinsic.ni);
    const double sidewall = m->csdesw * std::log(1.0 + m->tsi / m->tbox);
    s->sourceSidewallCap = here->ps - s->weff > 0.0 ? (here->ps - s->weff) * sidewall : 0.0;
    s->drainSidewallCap = here->pd - s->weff > 0.0 ? (here->pd - s->weff) * sidewall : 0.0;
    B3SOIFDthreshold(m, s, t);
    return ERR_OK;
}

// Steps 29 to 34.
void B3SOIFDinstanceValues(const M* m, I* here)
{
    const S* s = here->sizeParams;
    here->minIsub = 0.05 * s->weff * m->tsi * std::max(s->isdif, s->isrec);
    here->sourceBoxCap = here->as * m->cbox;
    here->sourceMinCap = here->as * s->csdmin;
    here->drainBoxCap = here->ad * m->cbox;
    here->drainMinCap = here->ad * s->csdmin;
    B3SOIsubstrateCurve(m, s, here);
    here->phi = s->phi;
    here->drainConductance = here->nrd * m->rsh > 0.0 ? 1.0 / (here->nrd * m->rsh) : 0.0;
    here->sourceConductance = here->nrs * m->rsh > 0.0 ? 1.0 / (here->nrs * m->rsh) : 0.0;
    here->cgsoEff = s->cgsoTotal;
    here->cgdoEff = s->cgdoTotal;
}

// Steps 6 and 7.
ErrorCode B3SOIFDinstanceTemp(M* m, I* here, const B3SOIFDpassTemps& t, const B3SOIFDvariant& kind)
{
    here->rbodyExt = here->nrb * m->rbsh;
    bool created = false;
    B3SOIsizeRecord(m, here, &created);
    if (created) {
        if (ErrorCode error = B3SOIFDbuildSize(m, here, t, kind))
            return error;
    }
    B3SOIFDinstanceValues(m, here);
    return ERR_OK;
}

// The report of the missing film term, with the instance and model names;
// ERR_UNSUPPORTED.
ErrorCode B3SOIFDnoFilmTerm(const I* here, const M* m)
{
    if (activeFrontEnd && activeFrontEnd->reportError) {
        const char* names[] = { here->head.header.instanceName, m->header.modelName };
        activeFrontEnd->reportError(ERR_FATAL,
            "B3SOIFD: mosfet %s, model %s: the film term Xa of the fully depleted bulk-charge correction is defined "
            "only in the published BSIMSOI 2.1 FD equations, which this build does not have",
            names);
    }
    return ERR_UNSUPPORTED;
}

} // namespace

ErrorCode B3SOIFDtempKind(ModelHeader* head, CircuitRecord* circuit, const B3SOIFDvariant& kind)
{
    return DEVvisitModels<M>(head, [circuit, &kind](M* model) -> ErrorCode {
        const B3SOIFDpassTemps t = B3SOIFDmodelValues(model, circuit->temp);
        return DEVvisitOwnedOf<M, I>(model, [&](M* m, I* here) -> ErrorCode {
            if (ErrorCode error = B3SOIFDinstanceTemp(m, here, t, kind))
                return error;
            return kind.filmTerm && !B3SOIFDfilmTerm ? B3SOIFDnoFilmTerm(here, m) : ERR_OK;
        });
    });
}

ErrorCode B3SOIFDtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return B3SOIFDtempKind(head, circuit, B3SOIFDkind);
}
