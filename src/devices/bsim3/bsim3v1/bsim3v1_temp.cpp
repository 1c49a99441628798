// The BSIM3v1 temperature pass: the junction potentials clamped, the
// junction current densities at the circuit temperature, then for every
// distinct drawn size (w, l) among a model's owned instances one size
// record of binned, temperature-adjusted and derived values, each new one
// checked (bsim3v1_check.cpp); every owned instance then takes its series
// conductances and overlap capacitances. The list is rebuilt on every
// pass; the instances of the model drop their records first, so none keeps
// a released one when a pass stops early.
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include "devices/bsim3/common/b3_constants.h"

#include "circuit/frontend_interface.h"
#include "devices/bsim3/common/b3_family.h"
#include "devices/bsim3/common/b3_temp.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cmath>
#include <cstdio>

namespace {

struct BSIM3v1passTemps {
    double temp; // circuit
    double tnom; // model
    double ratio; // temp / tnom
    B3Intrinsic intrinsic; // at tnom
};

ErrorCode BSIM3v1fatal(const char* format, const BSIM3v1instance* here, const BSIM3v1model* model)
{
    return B3fatal(format, here->v0.head.header.instanceName, model->header.modelName);
}

// Steps 1 to 5: the model's values at the circuit temperature.
void BSIM3v1modelTemperature(BSIM3v1model* model, ModelHeader* header, const BSIM3v1passTemps& t)
{
    model->pb = std::fmax(model->pb, 0.1);
    model->pbsw = std::fmax(model->pbsw, 0.1);
    model->pbswg = std::fmax(model->pbswg, 0.1);
    DEVvisitAll<BSIM3v1model, BSIM3v1instance>(header, [model](BSIM3v1model* owner, BSIM3v1instance* here) {
        if (owner == model)
            here->sizeParams = nullptr;
    });
    DEVsizeRecordRelease(&model->sizeParamList);
    const double vt0 = B3_VT0;
    model->vcrit = vt0 * std::log(vt0 / (std::sqrt(2.0) * 1.0e-14));
    model->factor1 = std::sqrt(B3_EPS_RATIO * model->tox);
    model->vtm = B3_KB_Q * t.temp;
    double factor = 1.0;
    if (t.temp != t.tnom) {
        const double eg = 1.16 - 7.02e-4 * t.temp * t.temp / (t.temp + 1108.0);
        const double t0 = t.intrinsic.Eg0 / t.intrinsic.Vtm0 - eg / model->vtm + model->xti * std::log(t.ratio);
        factor = std::exp(t0 / model->nj);
    }
    model->jctTempSatCurDensity = std::fmax(model->js * factor, 0.0);
    model->jctSidewallTempSatCurDensity = std::fmax(model->jsw * factor, 0.0);
}

// Steps 6.3 and 6.4.
ErrorCode BSIM3v1effectiveSizes(const BSIM3v1model* m, const BSIM3v1instance* here, BSIM3v1sizeParams* s)
{
    const double l = here->v0.l;
    const double w = here->v0.w;
    const double lengthOffset = B3sizeOffset(0.0, l, w, m->ll, m->lw, m->lwl, m->lln, m->lwn);
    const double widthOffset = B3sizeOffset(0.0, l, w, m->wl, m->ww, m->wwl, m->wln, m->wwn);
    s->dl = m->lint + lengthOffset;
    s->dlc = m->dlc + lengthOffset;
    s->dw = m->wint + widthOffset;
    s->dwc = m->dwc + widthOffset;
    s->leff = l - 2.0 * s->dl;
    if (s->leff <= 0.0)
        return BSIM3v1fatal("BSIM3v1: mosfet %s, model %s: Effective channel length <= 0", here, m);
    s->weff = w - 2.0 * s->dw;
    if (s->weff <= 0.0)
        return BSIM3v1fatal("BSIM3v1: mosfet %s, model %s: Effective channel width <= 0", here, m);
    s->leffCV = l - 2.0 * s->dlc;
    if (s->leffCV <= 0.0)
        return BSIM3v1fatal("BSIM3v1: mosfet %s, model %s: Effective channel length for C-V <= 0", here, m);
    s->weffCV = w - 2.0 * s->dwc;
    if (s->weffCV <= 0.0)
        return BSIM3v1fatal("BSIM3v1: mosfet %s, model %s: Effective channel width for C-V <= 0", here, m);
    return ERR_OK;
}

// Steps 6.5 to 6.7.
void BSIM3v1binnedAtTemperature(const BSIM3v1model* m, const BSIM3v1passTemps& t, BSIM3v1sizeParams* s)
{
    B3binning<B3_V31>(m, s);
    s->abulkCVfactor = 1.0 + std::pow(s->clc / s->leff, s->cle);
    const double t0 = t.ratio - 1.0;
    s->ua += s->ua1 * t0;
    s->ub += s->ub1 * t0;
    s->uc += s->uc1 * t0;
    if (s->u0 > 1.0)
        s->u0 /= 1.0e4;
    s->u0temp = s->u0 * std::pow(t.ratio, s->ute);
    s->vsattemp = s->vsat - s->at * t0;
    s->rds0 = (s->rdsw + s->prt * t0) / std::pow(s->weff * 1e6, s->wr);
}

// Step 6.11 with k1 or k2 on the card: the one missing takes its default;
// the process parameters given beside them are ignored, and said so.
void BSIM3v1bodyFromCard(const BSIM3v1model* m, B3BodyEffect* body)
{
    if (!B3given<B3_V31, &B3model::k1>(m)) {
        std::printf("Warning: k1 should be specified with k2.\n");
        body->k1 = 0.53;
    }
    if (!B3given<B3_V31, &B3model::k2>(m)) {
        std::printf("Warning: k2 should be specified with k1.\n");
        body->k2 = -0.0186;
    }
    // Columns: given, the warning.
    const struct {
        bool given;
        const char* text;
    } ignored[] = {
        { B3given<B3_V31, &B3model::nsub>(m), "Warning: nsub is ignored because k1 or k2 is given.\n" },
        { B3given<B3_V31, &B3model::xt>(m), "Warning: xt is ignored because k1 or k2 is given.\n" },
        { B3given<B3_V31, &B3model::vbx>(m), "Warning: vbx is ignored because k1 or k2 is given.\n" },
        { B3given<B3_V31, &B3model::vbm>(m), "Warning: vbm is ignored because k1 or k2 is given.\n" },
        { B3given<B3_V31, &B3model::gamma1>(m), "Warning: gamma1 is ignored because k1 or k2 is given.\n" },
        { B3given<B3_V31, &B3model::gamma2>(m), "Warning: gamma2 is ignored because k1 or k2 is given.\n" },
    };
    for (const auto& row : ignored) {
        if (row.given)
            std::printf("%s", row.text);
    }
}

// Steps 6.9 to 6.12, after the check.
void BSIM3v1derivedValues(const BSIM3v1model* m, const BSIM3v1passTemps& t, BSIM3v1sizeParams* s)
{
    s->cgdo = (m->cgdo + s->cf) * s->weffCV;
    s->cgso = (m->cgso + s->cf) * s->weffCV;
    s->cgbo = m->cgbo * s->leffCV;
    if (!B3given<B3_V31, &B3model::nch>(m) && B3given<B3_V31, &B3model::gamma1>(m))
        s->nch = 3.021e22 * (s->gamma1 * m->cox) * (s->gamma1 * m->cox);
    const B3Depletion d = B3depletion(s->nch, t.intrinsic);
    s->phi = d.phi;
    s->sqrtPhi = d.sqrtPhi;
    s->phis3 = d.phis3;
    s->Xdep0 = d.Xdep0;
    s->litl = std::sqrt(3.0 * s->xj * m->tox);
    s->vbi = d.vbi;
    s->cdep0 = d.cdep0;
    B3BodyEffect body { s->vbx, s->vbm, s->gamma1, s->gamma2, s->k1, s->k2, 0.0 };
    if (B3given<B3_V31, &B3model::k1>(m) || B3given<B3_V31, &B3model::k2>(m)) {
        BSIM3v1bodyFromCard(m, &body);
    } else {
        const B3BodyGiven given { B3given<B3_V31, &B3model::vbx>(m), B3given<B3_V31, &B3model::gamma1>(m),
            B3given<B3_V31, &B3model::gamma2>(m) };
        B3bodyFromDoping(&body, given, s->nch, s->nsub, s->xt, m->cox, d);
    }
    // Version 3.1 takes the lower limit of 3.2 and 3.3.
    B3bodyLimit(&body, s->phi, B3vbsc);
    s->vbx = body.vbx;
    s->vbm = body.vbm;
    s->gamma1 = body.gamma1;
    s->gamma2 = body.gamma2;
    s->k1 = body.k1;
    s->k2 = body.k2;
    s->vbsc = body.vbsc;
    if (B3given<B3_V31, &B3model::vth0>(m)) {
        s->vfb = m->type * s->vth0 - s->phi - s->k1 * s->sqrtPhi;
    } else {
        s->vfb = -1.0;
        s->vth0 = m->type * (s->vfb + s->phi + s->k1 * s->sqrtPhi);
    }
    const double t1 = std::sqrt(B3_EPS_RATIO * m->tox * s->Xdep0);
    const double t0 = std::exp(-0.5 * s->dsub * s->leff / t1);
    s->theta0vb0 = t0 + 2.0 * t0 * t0;
    const double t2 = std::exp(-0.5 * s->drout * s->leff / t1);
    s->thetaRout = s->pdiblc1 * (t2 + 2.0 * t2 * t2) + s->pdiblc2;
}

// 1 / (rsh squares), or 0.
double BSIM3v1seriesConductance(double rsh, double squares)
{
    const double r = rsh * squares;
    return r > 0.0 ? 1.0 / r : 0.0;
}

// Step 6 of one owned instance.
ErrorCode BSIM3v1instanceTemperature(BSIM3v1model* m, BSIM3v1instance* here, const BSIM3v1passTemps& t)
{
    // Width and length meet the effective-size checks.
    if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVmultiplier(here->v0.m) }))
        return error;
    bool created = false;
    const double w = here->v0.w;
    const double l = here->v0.l;
    BSIM3v1sizeParams* s = DEVsizeRecordFindOrAppend(
        &m->sizeParamList, [w, l](const BSIM3v1sizeParams& r) { return r.Width == w && r.Length == l; }, &created);
    here->sizeParams = s;
    if (created) {
        s->Width = w;
        s->Length = l;
        if (ErrorCode error = BSIM3v1effectiveSizes(m, here, s))
            return error;
        BSIM3v1binnedAtTemperature(m, t, s);
        if (BSIM3v1parameterCheck(m, here))
            return BSIM3v1fatal(
                "Fatal error(s) detected during BSIM3V3.1 parameter checking for %s in model %s", here, m);
        BSIM3v1derivedValues(m, t, s);
    }
    BSIM3v0instance& v = here->v0;
    v.drainConductance = BSIM3v1seriesConductance(m->rsh, v.nrd);
    v.sourceConductance = BSIM3v1seriesConductance(m->rsh, v.nrs);
    v.cgso = s->cgso;
    v.cgdo = s->cgdo;
    return ERR_OK;
}

} // namespace

ErrorCode BSIM3v1temp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<BSIM3v1model>(head, [head, circuit](BSIM3v1model* model) -> ErrorCode {
        BSIM3v1passTemps t;
        t.temp = circuit->temp;
        t.tnom = model->tnom;
        t.ratio = t.temp / t.tnom;
        t.intrinsic = B3intrinsic(t.tnom);
        BSIM3v1modelTemperature(model, head, t);
        return DEVvisitOwnedOf<BSIM3v1model, BSIM3v1instance>(
            model, [&t](BSIM3v1model* m, BSIM3v1instance* here) { return BSIM3v1instanceTemperature(m, here, t); });
    });
}
