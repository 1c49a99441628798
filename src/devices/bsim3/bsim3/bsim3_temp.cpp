// The BSIM3 temperature pass. For every model: the junction potentials
// clamped, the thermal voltage, the junction saturation current densities
// (scaled by exp((Eg0 / Vtm0 - Eg / vtm + xti ln(T / Tnom)) / nj)), the
// junction capacitances and potentials at T. For every owned instance: the
// size record of its (w, l), found in the model's list or made (offsets,
// effective sizes, binning, temperature, the parameter check, overlap
// capacitances, threshold and depletion constants), then the series
// conductances, overlap capacitances and junction-current limits.
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "circuit/analysis_jobs.h"
#include "circuit/frontend_interface.h"
#include "devices/bsim3/common/b3_family.h"
#include "devices/common/dev_visit.h"

#include <cmath>
#include <cstdio>

namespace {

// The analysis type from which the body-effect warnings are silent
// (sensitivity and periodic steady state).
constexpr int BSIM3_QUIET_JOB_TYPE = 9;

struct BSIM3passTemps {
    double temp; // circuit
    double tnom; // model
    double ratio; // temp / tnom
    B3Intrinsic intrinsic; // at tnom
};

ErrorCode BSIM3fatal(const char* format, const BSIM3instance* here, const BSIM3model* model)
{
    if (activeFrontEnd && activeFrontEnd->reportError) {
        const char* names[] = { here->head.header.instanceName, model->header.modelName };
        activeFrontEnd->reportError(ERR_FATAL, format, names);
    }
    return ERR_NO_PARAM;
}

// Step 1.
void BSIM3clampPotential(double* pb, const char* message)
{
    if (*pb < 0.1) {
        *pb = 0.1;
        std::fprintf(stderr, "%s", message);
    }
}

// Step 7: a capacitance at T; below zero it is clamped (when positive at
// Tnom) with its message, else kept.
void BSIM3capacitanceAt(double* out, double c, double tc, double delTemp, const char* message)
{
    const double t0 = tc * delTemp;
    if (t0 >= -1.0) {
        *out = c * (1.0 + t0);
    } else if (c > 0.0) {
        *out = 0.0;
        std::fprintf(stderr, "%s", message);
    }
}

// Step 8.
double BSIM3potentialAt(double pb, double tpb, double delTemp, bool clampAtEqual, const char* message)
{
    double phi = pb - tpb * delTemp;
    if (phi < 0.01 || (clampAtEqual && phi == 0.01)) {
        phi = 0.01;
        std::fprintf(stderr, "%s", message);
    }
    return phi;
}

// Steps 1 to 8.
void BSIM3modelTemperature(BSIM3model* model, const BSIM3passTemps& t)
{
    BSIM3clampPotential(&model->pb, "Given pb is less than 0.1. Pb is set to 0.1.\n");
    BSIM3clampPotential(&model->pbsw, "Given pbsw is less than 0.1. Pbsw is set to 0.1.\n");
    BSIM3clampPotential(&model->pbswg, "Given pbswg is less than 0.1. Pbswg is set to 0.1.\n");
    DEVsizeRecordRelease(&model->sizeParamList);
    model->vcrit = BSIM3_VT0 * std::log(BSIM3_VT0 / (std::sqrt(2.0) * 1.0e-14));
    model->factor1 = std::sqrt(model->tox * BSIM3_EPS_RATIO);
    model->vtm = BSIM3_KB_Q * t.temp;
    model->jctTempSatCurDensity = model->js;
    model->jctSidewallTempSatCurDensity = model->jsw;
    if (t.temp != t.tnom) {
        const double eg = 1.16 - 7.02e-4 * t.temp * t.temp / (t.temp + 1108.0);
        const double t0 =
            t.intrinsic.Eg0 / t.intrinsic.Vtm0 - eg / model->vtm + model->xti * std::log(t.temp / t.tnom);
        const double t1 = std::exp(t0 / model->nj);
        model->jctTempSatCurDensity *= t1;
        model->jctSidewallTempSatCurDensity *= t1;
    }
    if (model->jctTempSatCurDensity < 0.0)
        model->jctTempSatCurDensity = 0.0;
    if (model->jctSidewallTempSatCurDensity < 0.0)
        model->jctSidewallTempSatCurDensity = 0.0;
    const double delTemp = t.temp - t.tnom;
    BSIM3capacitanceAt(&model->unitAreaTempJctCap, model->cj, model->tcj, delTemp,
        "Temperature effect has caused cj to be negative. Cj is clamped to zero.\n");
    BSIM3capacitanceAt(&model->unitLengthSidewallTempJctCap, model->cjsw, model->tcjsw, delTemp,
        "Temperature effect has caused cjsw to be negative. Cjsw is clamped to zero.\n");
    BSIM3capacitanceAt(&model->unitLengthGateSidewallTempJctCap, model->cjswg, model->tcjswg, delTemp,
        "Temperature effect has caused cjswg to be negative. Cjswg is clamped to zero.\n");
    model->PhiB = BSIM3potentialAt(model->pb, model->tpb, delTemp, false,
        "Temperature effect has caused pb to be less than 0.01. Pb is clamped to 0.01.\n");
    model->PhiBSW = BSIM3potentialAt(model->pbsw, model->tpbsw, delTemp, true,
        "Temperature effect has caused pbsw to be less than 0.01. Pbsw is clamped to 0.01.\n");
    model->PhiBSWG = BSIM3potentialAt(model->pbswg, model->tpbswg, delTemp, true,
        "Temperature effect has caused pbswg to be less than 0.01. Pbswg is clamped to 0.01.\n");
}

// Step 10: L^a W^b offsets.
double BSIM3offset(double base, double l, double w, double byL, double byW, double byLW, double ln, double wn)
{
    const double t0 = std::pow(l, ln);
    const double t1 = std::pow(w, wn);
    return base + byL / t0 + byW / t1 + byLW / (t0 * t1);
}

// Steps 10 and 11.
ErrorCode BSIM3effectiveSizes(const BSIM3model* m, const BSIM3instance* here, BSIM3sizeParams* s)
{
    const double l = here->l;
    const double w = here->w;
    s->dl = BSIM3offset(m->lint, l, w, m->ll, m->lw, m->lwl, m->lln, m->lwn);
    s->dlc = BSIM3offset(m->dlc, l, w, m->llc, m->lwc, m->lwlc, m->lln, m->lwn);
    s->dw = BSIM3offset(m->wint, l, w, m->wl, m->ww, m->wwl, m->wln, m->wwn);
    s->dwc = BSIM3offset(m->dwc, l, w, m->wlc, m->wwc, m->wwlc, m->wln, m->wwn);
    s->leff = l - 2.0 * s->dl;
    if (s->leff <= 0.0)
        return BSIM3fatal("BSIM3: mosfet %s, model %s: Effective channel length <= 0", here, m);
    s->weff = w - 2.0 * s->dw;
    if (s->weff <= 0.0)
        return BSIM3fatal("BSIM3: mosfet %s, model %s: Effective channel width <= 0", here, m);
    s->leffCV = l - 2.0 * s->dlc;
    if (s->leffCV <= 0.0)
        return BSIM3fatal("BSIM3: mosfet %s, model %s: Effective channel length for C-V <= 0", here, m);
    s->weffCV = w - 2.0 * s->dwc;
    if (s->weffCV <= 0.0)
        return BSIM3fatal("BSIM3: mosfet %s, model %s: Effective channel width for C-V <= 0", here, m);
    return ERR_OK;
}

// Steps 12 and 13.
void BSIM3binning(const BSIM3model* m, BSIM3sizeParams* s)
{
    const double unit = m->binUnit == 1 ? 1.0e-6 : 1.0;
    const DevBinFactors f { unit / s->leff, unit / s->weff, unit * unit / (s->leff * s->weff) };
    DEVbinningSum(m, s, BSIM3binnedFields, m->lengthCoef, m->widthCoef, m->crossCoef, f);
}

// Steps 14 to 18.
void BSIM3temperatureValues(const BSIM3passTemps& t, BSIM3sizeParams* s)
{
    s->abulkCVfactor = 1.0 + std::pow(s->clc / s->leffCV, s->cle);
    const double t0 = t.ratio - 1.0;
    s->ua += s->ua1 * t0;
    s->ub += s->ub1 * t0;
    s->uc += s->uc1 * t0;
    if (s->u0 > 1.0)
        s->u0 /= 1.0e4; // given in cm^2 / V s
    s->u0temp = s->u0 * std::pow(t.ratio, s->ute);
    s->vsattemp = s->vsat - s->at * t0;
    s->rds0 = (s->rdsw + s->prt * t0) / std::pow(s->weff * 1.0e6, s->wr);
}

// Step 20.
void BSIM3overlapAndTau(const BSIM3model* m, BSIM3sizeParams* s)
{
    s->cgdo = (m->cgdo + s->cf) * s->weffCV;
    s->cgso = (m->cgso + s->cf) * s->weffCV;
    s->cgbo = m->cgbo * s->leffCV;
    s->tconst = s->u0temp * s->elm / (m->cox * s->weffCV * s->leffCV * s->leffCV * s->leffCV);
}

// Steps 21 and 22.
void BSIM3depletionValues(const BSIM3model* m, const BSIM3passTemps& t, BSIM3sizeParams* s)
{
    if (!DEVgiven(m->given, BSIM3_NCH_GIVEN) && DEVgiven(m->given, BSIM3_GAMMA1_GIVEN))
        s->nch = 3.021e22 * (m->cox * s->gamma1) * (m->cox * s->gamma1);
    const B3Depletion d = B3depletion(s->nch, t.intrinsic);
    s->phi = d.phi;
    s->sqrtPhi = d.sqrtPhi;
    s->phis3 = d.phis3;
    s->Xdep0 = d.Xdep0;
    s->sqrtXdep0 = d.sqrtXdep0;
    s->litl = std::sqrt(3.0 * s->xj * m->tox);
    s->vbi = d.vbi;
    s->cdep0 = d.cdep0;
    const double vtm0 = t.intrinsic.Vtm0;
    s->ldeb = std::sqrt(BSIM3_EPSSI * vtm0 / (BSIM3_CHARGE * s->nch * 1.0e6)) / 3.0;
    s->acde *= std::pow(s->nch / 2.0e16, -0.25);
}

// The lower body-bias limit of this version: 0.9 (phi - (k1 / 2 k2)^2)
// within [-30, -3] when k2 < 0, else -30; at most vbm.
double BSIM3vbsc(double k1, double k2, double phi, double vbm)
{
    double vbsc = -30.0;
    if (k2 < 0.0) {
        const double t0 = 0.5 * k1 / k2;
        vbsc = 0.9 * (phi - t0 * t0);
        if (vbsc > -3.0)
            vbsc = -3.0;
        else if (vbsc < -30.0)
            vbsc = -30.0;
    }
    return vbsc > vbm ? vbm : vbsc;
}

// Step 23's warnings, printed only outside sensitivity and
// periodic-steady-state jobs.
void BSIM3bodyWarnings(const BSIM3model* m, const CircuitRecord* circuit)
{
    if (circuit->currentJob && circuit->currentJob->type >= BSIM3_QUIET_JOB_TYPE)
        return;
    const unsigned* g = m->given;
    if (!DEVgiven(g, BSIM3_K1_GIVEN))
        std::printf("Warning: k1 should be specified with k2.\n");
    if (!DEVgiven(g, BSIM3_K2_GIVEN))
        std::printf("Warning: k2 should be specified with k1.\n");
    const struct {
        int bit;
        const char* text;
    } ignored[] = {
        { BSIM3_NSUB_GIVEN, "Warning: nsub is ignored because k1 or k2 is given.\n" },
        { BSIM3_XT_GIVEN, "Warning: xt is ignored because k1 or k2 is given.\n" },
        { BSIM3_VBX_GIVEN, "Warning: vbx is ignored because k1 or k2 is given.\n" },
        { BSIM3_GAMMA1_GIVEN, "Warning: gamma1 is ignored because k1 or k2 is given.\n" },
        { BSIM3_GAMMA2_GIVEN, "Warning: gamma2 is ignored because k1 or k2 is given.\n" },
    };
    for (const auto& row : ignored) {
        if (DEVgiven(g, row.bit))
            std::printf("%s", row.text);
    }
}

// Steps 23 and 24.
void BSIM3bodyEffect(const BSIM3model* m, const CircuitRecord* circuit, BSIM3sizeParams* s)
{
    B3BodyEffect body { s->vbx, s->vbm, s->gamma1, s->gamma2, s->k1, s->k2, 0.0 };
    const unsigned* g = m->given;
    if (!DEVgiven(g, BSIM3_K1_GIVEN) && !DEVgiven(g, BSIM3_K2_GIVEN)) {
        const B3BodyGiven given { DEVgiven(g, BSIM3_VBX_GIVEN), DEVgiven(g, BSIM3_GAMMA1_GIVEN),
            DEVgiven(g, BSIM3_GAMMA2_GIVEN) };
        const B3Depletion d { s->phi, s->sqrtPhi, s->phis3, s->Xdep0, s->sqrtXdep0, s->vbi, s->cdep0 };
        B3bodyFromDoping(&body, given, s->nch, s->nsub, s->xt, m->cox, d);
    } else {
        BSIM3bodyWarnings(m, circuit);
        if (!DEVgiven(g, BSIM3_K1_GIVEN))
            body.k1 = 0.53;
        if (!DEVgiven(g, BSIM3_K2_GIVEN))
            body.k2 = -0.0186;
    }
    B3bodyLimit(&body, s->phi, BSIM3vbsc);
    s->vbx = body.vbx;
    s->vbm = body.vbm;
    s->gamma1 = body.gamma1;
    s->gamma2 = body.gamma2;
    s->k1 = body.k1;
    s->k2 = body.k2;
    s->vbsc = body.vbsc;
}

// Steps 25 to 27.
void BSIM3thresholdValues(const BSIM3model* m, BSIM3sizeParams* s)
{
    if (!DEVgiven(m->given, BSIM3_VFB_GIVEN))
        s->vfb = DEVgiven(m->given, BSIM3_VTH0_GIVEN) ? m->type * s->vth0 - s->phi - s->k1 * s->sqrtPhi : -1.0;
    if (!DEVgiven(m->given, BSIM3_VTH0_GIVEN))
        s->vth0 = m->type * (s->vfb + s->phi + s->k1 * s->sqrtPhi);
    s->k1ox = s->k1 * m->tox / m->toxm;
    s->k2ox = s->k2 * m->tox / m->toxm;
    const double t1 = std::sqrt(BSIM3_EPS_RATIO * m->tox * s->Xdep0);
    double t0 = std::exp(-0.5 * s->dsub * s->leff / t1);
    s->theta0vb0 = t0 + 2.0 * t0 * t0;
    t0 = std::exp(-0.5 * s->drout * s->leff / t1);
    s->thetaRout = s->pdiblc1 * (t0 + 2.0 * t0 * t0) + s->pdiblc2;
}

// exp(x) (1 + 2 exp(x)), floored for very short or narrow devices.
double BSIM3shortChannelTerm(double x)
{
    if (x > -34.0) {
        const double e = std::exp(x);
        return e * (1.0 + 2.0 * e);
    }
    return 1.7139084310000058e-15;
}

// Steps 28 and 29.
void BSIM3flatBandAtZeroBias(const BSIM3model* m, const BSIM3passTemps& t, BSIM3sizeParams* s)
{
    const double tmp1 = s->vbi - s->phi;
    const double tmp2 = m->factor1 * std::sqrt(s->Xdep0);
    const double t2 = s->dvt0w * BSIM3shortChannelTerm(-0.5 * s->dvt1w * s->weff * s->leff / tmp2) * tmp1;
    const double t3 = s->dvt0 * BSIM3shortChannelTerm(-0.5 * s->dvt1 * s->leff / tmp2) * tmp1;
    const double t4 = m->tox * s->phi / (s->weff + s->w0);
    const double t5 = s->k1ox * (std::sqrt(1.0 + s->nlx / s->leff) - 1.0) * s->sqrtPhi
        + (s->kt1 + s->kt1l / s->leff) * (t.ratio - 1.0);
    s->vfbzb = m->type * s->vth0 - t2 - t3 + m->k3 * t4 + t5 - s->phi - s->k1 * s->sqrtPhi;
}

// Steps 10 to 29 for a new record.
ErrorCode BSIM3sizeRecord(
    BSIM3model* m, BSIM3instance* here, const BSIM3passTemps& t, const CircuitRecord* circuit, BSIM3sizeParams* s)
{
    if (ErrorCode error = BSIM3effectiveSizes(m, here, s))
        return error;
    BSIM3binning(m, s);
    BSIM3temperatureValues(t, s);
    if (BSIM3parameterCheck(m, here))
        return BSIM3fatal("Fatal error(s) detected during BSIM3V3.2 parameter checking for %s in model %s", here, m);
    BSIM3overlapAndTau(m, s);
    BSIM3depletionValues(m, t, s);
    BSIM3bodyEffect(m, circuit, s);
    BSIM3thresholdValues(m, s);
    BSIM3flatBandAtZeroBias(m, t, s);
    return ERR_OK;
}

// Step 30: 1 / (rsh squares), or 0.
double BSIM3seriesConductance(double rsh, double squares)
{
    const double r = rsh * squares;
    return r > 0.0 ? 1.0 / r : 0.0;
}

// Step 32: the junction voltage above which its current is linearised.
void BSIM3junctionLimit(const BSIM3model* m, double area, double perimeter, double* vjm, double* isEvjm)
{
    const double nvtm = m->vtm * m->nj;
    const double is = area <= 0.0 && perimeter <= 0.0
        ? 1.0e-14
        : area * m->jctTempSatCurDensity + perimeter * m->jctSidewallTempSatCurDensity;
    if (is > 0.0 && m->ijth > 0.0) {
        *vjm = nvtm * std::log(m->ijth / is + 1.0);
        *isEvjm = is * std::exp(*vjm / nvtm);
    }
}

// Steps 9 to 32 of one instance.
ErrorCode BSIM3instanceTemperature(
    BSIM3model* m, BSIM3instance* here, const BSIM3passTemps& t, const CircuitRecord* circuit)
{
    bool created = false;
    const double w = here->w;
    const double l = here->l;
    BSIM3sizeParams* s = DEVsizeRecordFindOrAppend(
        &m->sizeParamList, [w, l](const BSIM3sizeParams& r) { return r.Width == w && r.Length == l; }, &created);
    here->sizeParams = s;
    if (created) {
        s->Width = w;
        s->Length = l;
        if (ErrorCode error = BSIM3sizeRecord(m, here, t, circuit, s))
            return error;
    }
    here->drainConductance = BSIM3seriesConductance(m->rsh, here->nrd);
    here->sourceConductance = BSIM3seriesConductance(m->rsh, here->nrs);
    here->cgso = s->cgso;
    here->cgdo = s->cgdo;
    BSIM3junctionLimit(m, here->as, here->ps, &here->vjsm, &here->IsEvjsm);
    BSIM3junctionLimit(m, here->ad, here->pd, &here->vjdm, &here->IsEvjdm);
    return ERR_OK;
}

} // namespace

ErrorCode BSIM3temp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<BSIM3model>(head, [circuit](BSIM3model* model) -> ErrorCode {
        BSIM3passTemps t;
        t.temp = circuit->temp;
        t.tnom = model->tnom;
        t.ratio = t.temp / t.tnom;
        t.intrinsic = B3intrinsic(t.tnom);
        BSIM3modelTemperature(model, t);
        return DEVvisitOwnedOf<BSIM3model, BSIM3instance>(model, [&](BSIM3model* m, BSIM3instance* here) {
            return BSIM3instanceTemperature(m, here, t, circuit);
        });
    });
}
