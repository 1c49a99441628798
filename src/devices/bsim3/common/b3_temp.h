// What the temperature passes of the BSIM3 3.2 and 3.3 kinds share: the
// junction values of a model at the circuit temperature, and the steps that
// turn a new size record's binned values into its temperature, depletion,
// body-effect and threshold values. The steps that test a given flag ask
// the table of the version V (b3_tables.h).
//
//   B3passTemps(T, Tnom)           TRatio and the intrinsic values at Tnom
//   B3saturationFactor(...)         the junction saturation current's law
//   B3capacitanceAt, B3potentialAt  junction capacitances and potentials at T
//   B3effectiveSizes(...)           offsets and effective sizes, with the
//                                   kind's four fatal messages
//   B3binning<V>(m, s)              the binned values of the size (b3_tables.h)
//   B3sizeTemperature ... B3flatBandAtZeroBias   the record's steps in order
//                                   (B3drainTerms: what the drain current
//                                   takes from the size and T alone)
#pragma once

#include "circuit/analysis_jobs.h"
#include "circuit/circuit.h"
#include "devices/bsim3/common/b3_constants.h"
#include "devices/bsim3/common/b3_family.h"
#include "devices/bsim3/common/b3_tables.h"
#include "devices/common/dev_check.h"
#include "devices/common/dev_param.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cmath>
#include <cstdio>

struct B3PassTemps {
    double temp; // circuit
    double tnom; // model
    double ratio; // temp / tnom
    B3Intrinsic intrinsic; // at tnom
};

B3PassTemps B3passTemps(double temp, double tnom);

// A given junction potential below 0.1 is raised to 0.1, with its message
// on the standard error stream.
void B3clampPotential(double* pb, const char* message);

// The places of a model's junction values at T: the capacitances per
// area, side-wall length and gate side-wall length, and the three built-in
// potentials.
struct B3JunctionsAtTemp {
    double* cj;
    double* cjsw;
    double* cjswg;
    double* pb;
    double* pbsw;
    double* pbswg;
};

// The junction capacitances and potentials at T from the card's cj, cjsw,
// cjswg, pb, pbsw, pbswg and their temperature coefficients, with their
// clamp messages on the standard error stream.
inline void B3junctionsAt(const B3model* m, double delTemp, const B3JunctionsAtTemp& out);

// exp((Eg0 / Vtm0 - Eg(T) / vtm + xti ln(T / Tnom)) / nj); exactly 1 at Tnom.
double B3saturationFactor(const B3PassTemps& t, double vtm, double xti, double nj);

// c (1 + tc delTemp) into *out; below zero a positive c gives 0 with the
// message, a non-positive one stores nothing.
void B3capacitanceAt(double* out, double c, double tc, double delTemp, const char* message);

// pb - tpb delTemp, at least 0.01 (with the message; also at exactly 0.01
// when clampAtEqual).
double B3potentialAt(double pb, double tpb, double delTemp, bool clampAtEqual, const char* message);

// base + byL / L^ln + byW / W^wn + byLW / (L^ln W^wn).
double B3sizeOffset(double base, double l, double w, double byL, double byW, double byLW, double ln, double wn);

// The lower body-bias limit of the 3.2 and 3.3 versions: 0.9 (phi -
// (k1 / 2 k2)^2) within [-30, -3] when k2 < 0, else -30; at most vbm.
double B3vbsc(double k1, double k2, double phi, double vbm);

// exp(x) (1 + 2 exp(x)), floored for very short or narrow devices.
double B3shortChannelTerm(double x);

// The body-effect warnings are silent during a sensitivity or a
// periodic-steady-state analysis (job types from 9).
bool B3bodyWarningsMuted(const CircuitRecord* circuit);

// The four texts of a non-positive leff, weff, leffCV, weffCV, in that order.
using B3SizeMessages = const char* const[4];

// The effective sizes l + xl - 2 dl, w + xw - 2 dw, l + xl - 2 dlc,
// w + xw - 2 dwc from the record's offsets, each tested in that order: a
// non-positive one reports its message and gives ERR_NO_PARAM.
inline ErrorCode B3sizesFromOffsets(const B3model* m, double l, double w, double xl, double xw,
    B3SizeMessages& messages, const char* instanceName, B3sizeParams* s)
{
    s->leff = l + xl - 2.0 * s->dl;
    if (s->leff <= 0.0)
        return B3fatal(messages[0], instanceName, m->header.modelName);
    s->weff = w + xw - 2.0 * s->dw;
    if (s->weff <= 0.0)
        return B3fatal(messages[1], instanceName, m->header.modelName);
    s->leffCV = l + xl - 2.0 * s->dlc;
    if (s->leffCV <= 0.0)
        return B3fatal(messages[2], instanceName, m->header.modelName);
    s->weffCV = w + xw - 2.0 * s->dwc;
    if (s->weffCV <= 0.0)
        return B3fatal(messages[3], instanceName, m->header.modelName);
    return ERR_OK;
}

// The offsets dl, dlc, dw, dwc of the drawn size (l, w), then the
// effective sizes (B3sizesFromOffsets).
inline ErrorCode B3effectiveSizes(const B3model* m, double l, double w, double xl, double xw, B3SizeMessages& messages,
    const char* instanceName, B3sizeParams* s)
{
    s->dl = B3sizeOffset(m->lint, l, w, m->ll, m->lw, m->lwl, m->lln, m->lwn);
    s->dlc = B3sizeOffset(m->dlc, l, w, m->llc, m->lwc, m->lwlc, m->lln, m->lwn);
    s->dw = B3sizeOffset(m->wint, l, w, m->wl, m->ww, m->wwl, m->wln, m->wwn);
    s->dwc = B3sizeOffset(m->dwc, l, w, m->wlc, m->wwc, m->wwlc, m->wln, m->wwn);
    return B3sizesFromOffsets(m, l, w, xl, xw, messages, instanceName, s);
}

// The bulk-charge factor of C-V (over the length cvLength) and the
// mobility, saturation velocity and series resistance at T; with
// u0InCm, a u0 above 1 is taken in cm^2 / V s.
inline void B3sizeTemperature(const B3PassTemps& t, double cvLength, bool u0InCm, B3sizeParams* s)
{
    s->abulkCVfactor = 1.0 + std::pow(s->clc / cvLength, s->cle);
    const double t0 = t.ratio - 1.0;
    s->ua += s->ua1 * t0;
    s->ub += s->ub1 * t0;
    s->uc += s->uc1 * t0;
    if (u0InCm && s->u0 > 1.0)
        s->u0 /= 1.0e4;
    s->u0temp = s->u0 * std::pow(t.ratio, s->ute);
    s->vsattemp = s->vsat - s->at * t0;
    s->rds0 = (s->rdsw + s->prt * t0) / std::pow(s->weff * 1.0e6, s->wr);
}

// The overlap capacitances of the size (after the check may have zeroed a
// negative cgdo, cgso, cgbo of the model).
inline void B3overlaps(const B3model* m, B3sizeParams* s)
{
    s->cgdo = (m->cgdo + s->cf) * s->weffCV;
    s->cgso = (m->cgso + s->cf) * s->weffCV;
    s->cgbo = m->cgbo * s->leffCV;
}

// The overlaps and the NQS time-constant factor.
inline void B3overlapAndTau(const B3model* m, B3sizeParams* s)
{
    B3overlaps(m, s);
    s->tconst = s->u0temp * s->elm / (m->cox * s->weffCV * s->leffCV * s->leffCV * s->leffCV);
}

// nch from gamma1 when only gamma1 is given, then the depletion constants.
template <unsigned V> void B3depletionCore(const B3model* m, const B3PassTemps& t, B3sizeParams* s)
{
    if (!B3given<V, &B3model::nch>(m) && B3given<V, &B3model::gamma1>(m))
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
}

// The depletion constants, the Debye length and acde scaled by the doping.
template <unsigned V> void B3depletionValues(const B3model* m, const B3PassTemps& t, B3sizeParams* s)
{
    B3depletionCore<V>(m, t, s);
    // sqrt(EPSSI Vtm0 / (q nch 1e6)) / 3
    s->ldeb = std::sqrt(1.03594e-10 * t.intrinsic.Vtm0 / (1.60219e-19 * s->nch * 1.0e6)) / 3.0;
    s->acde *= std::pow(s->nch / 2.0e16, -0.25);
}

// With k1 or k2 on the card: the missing one's default and the ignored
// process parameters (vbm too before 3.2), said on standard output unless
// muted; without a circuit they are never muted.
template <unsigned V> void B3bodyWarnings(const B3model* m, const CircuitRecord* circuit)
{
    if (circuit && B3bodyWarningsMuted(circuit))
        return;
    if (!B3given<V, &B3model::k1>(m))
        std::printf("Warning: k1 should be specified with k2.\n");
    if (!B3given<V, &B3model::k2>(m))
        std::printf("Warning: k2 should be specified with k1.\n");
    // Columns: given, the warning.
    const struct {
        bool given;
        const char* text;
    } ignored[] = {
        { B3given<V, &B3model::nsub>(m), "Warning: nsub is ignored because k1 or k2 is given.\n" },
        { B3given<V, &B3model::xt>(m), "Warning: xt is ignored because k1 or k2 is given.\n" },
        { B3given<V, &B3model::vbx>(m), "Warning: vbx is ignored because k1 or k2 is given.\n" },
        { (V & B3_BEFORE32) && B3given<V, &B3model::vbm>(m), "Warning: vbm is ignored because k1 or k2 is given.\n" },
        { B3given<V, &B3model::gamma1>(m), "Warning: gamma1 is ignored because k1 or k2 is given.\n" },
        { B3given<V, &B3model::gamma2>(m), "Warning: gamma2 is ignored because k1 or k2 is given.\n" },
    };
    for (const auto& row : ignored) {
        if (row.given)
            std::printf("%s", row.text);
    }
}

// The size record's places of the body-effect values.
struct B3BodyField {
    double B3BodyEffect::*body;
    double B3sizeParams::*size;
};
inline constexpr B3BodyField B3bodyFields[] = {
    { &B3BodyEffect::vbx, &B3sizeParams::vbx },
    { &B3BodyEffect::vbm, &B3sizeParams::vbm },
    { &B3BodyEffect::gamma1, &B3sizeParams::gamma1 },
    { &B3BodyEffect::gamma2, &B3sizeParams::gamma2 },
    { &B3BodyEffect::k1, &B3sizeParams::k1 },
    { &B3BodyEffect::k2, &B3sizeParams::k2 },
    { &B3BodyEffect::vbsc, &B3sizeParams::vbsc },
};

// k1 and k2 from the doping profile, or the card's with the defaults of
// the missing one; then the lower body-bias limit by the version's rule.
template <unsigned V, B3VbscRule rule = B3vbsc>
void B3bodyEffect(const B3model* m, const CircuitRecord* circuit, B3sizeParams* s)
{
    B3BodyEffect body { s->vbx, s->vbm, s->gamma1, s->gamma2, s->k1, s->k2, 0.0 };
    if (!B3given<V, &B3model::k1>(m) && !B3given<V, &B3model::k2>(m)) {
        const B3BodyGiven given { B3given<V, &B3model::vbx>(m), B3given<V, &B3model::gamma1>(m),
            B3given<V, &B3model::gamma2>(m) };
        const B3Depletion d { s->phi, s->sqrtPhi, s->phis3, s->Xdep0, s->sqrtXdep0, s->vbi, s->cdep0 };
        B3bodyFromDoping(&body, given, s->nch, s->nsub, s->xt, m->cox, d);
    } else {
        B3bodyWarnings<V>(m, circuit);
        if (!B3given<V, &B3model::k1>(m))
            body.k1 = 0.53;
        if (!B3given<V, &B3model::k2>(m))
            body.k2 = -0.0186;
    }
    B3bodyLimit(&body, s->phi, rule);
    for (const B3BodyField& f : B3bodyFields)
        s->*f.size = body.*f.body;
}

// The DIBL and output-resistance length factors.
inline void B3lengthFactors(const B3model* m, B3sizeParams* s)
{
    // sqrt(EPSSI / EPSOX tox Xdep0)
    const double t1 = std::sqrt(3.000000289592089 * m->tox * s->Xdep0);
    double t0 = std::exp(-0.5 * s->dsub * s->leff / t1);
    s->theta0vb0 = t0 + 2.0 * t0 * t0;
    t0 = std::exp(-0.5 * s->drout * s->leff / t1);
    s->thetaRout = s->pdiblc1 * (t0 + 2.0 * t0 * t0) + s->pdiblc2;
}

// vfb and vth0 each from the other when not given; the oxide-scaled body
// coefficients; the length factors.
template <unsigned V> void B3thresholdValues(const B3model* m, B3sizeParams* s)
{
    if (!B3given<V, &B3model::vfb>(m))
        s->vfb = B3given<V, &B3model::vth0>(m) ? m->type * s->vth0 - s->phi - s->k1 * s->sqrtPhi : -1.0;
    if (!B3given<V, &B3model::vth0>(m))
        s->vth0 = m->type * (s->vfb + s->phi + s->k1 * s->sqrtPhi);
    s->k1ox = s->k1 * m->tox / m->toxm;
    s->k2ox = s->k2 * m->tox / m->toxm;
    B3lengthFactors(m, s);
}

// The terms of the drain current that depend on the size and the
// temperature alone, each formed as the evaluation formed it, so that an
// evaluation reading them gets the same bits (after the threshold values:
// k1ox; the model's vtm at T).
inline void B3drainTerms(const B3model* m, const B3PassTemps& t, B3sizeParams* s)
{
    s->lateralShift = s->k1ox * (std::sqrt(1.0 + s->nlx / s->leff) - 1.0) * s->sqrtPhi;
    s->kt1Length = s->kt1 + s->kt1l / s->leff;
    s->tempRatio = t.ratio - 1.0;
    s->widthShift = m->tox * s->phi / (s->weff + s->w0);
    s->b0Width = s->b0 / (s->weff + s->b1);
    s->driveRatio = -m->cox / (m->vtm * s->cdep0);
    s->subthresholdScale = m->vtm * s->cdep0 / m->cox;
    s->scbeKnee = s->pscbe1 * s->litl / B3_EXP_THRESHOLD;
    s->scbeCeiling = s->pscbe2 > 0.0 ? B3_MAX_EXP * s->leff / s->pscbe2 : 0.0;
    const double alpha = s->alpha0 + s->alpha1 * s->leff;
    s->substrateOn = !(alpha <= 0.0 || s->beta0 <= 0.0);
    s->substrateScale = s->substrateOn ? alpha / s->leff : 0.0;
    s->substrateKnee = s->beta0 / B3_EXP_THRESHOLD;
}

// The flat-band voltage at zero bias (after B3drainTerms); factor1 =
// sqrt(EPSSI / EPSOX tox), k3 the kind's (the 3.3 kind reads the model's,
// the 3.2 kind the size's).
inline void B3flatBandAtZeroBias(const B3model* m, double factor1, double k3, B3sizeParams* s)
{
    const double tmp1 = s->vbi - s->phi;
    const double tmp2 = factor1 * std::sqrt(s->Xdep0);
    const double t2 = s->dvt0w * B3shortChannelTerm(-0.5 * s->dvt1w * s->weff * s->leff / tmp2) * tmp1;
    const double t3 = s->dvt0 * B3shortChannelTerm(-0.5 * s->dvt1 * s->leff / tmp2) * tmp1;
    const double t5 = s->lateralShift + s->kt1Length * s->tempRatio;
    s->vfbzb = m->type * s->vth0 - t2 - t3 + k3 * s->widthShift + t5 - s->phi - s->k1 * s->sqrtPhi;
}

// 1 / (rsh squares), or 0 when that is not positive.
inline double B3seriesConductance(double rsh, double squares)
{
    const double r = rsh * squares;
    return r > 0.0 ? 1.0 / r : 0.0;
}

// The size record of the drawn (w, l) in the model's list, stored in
// *record at once; a new one takes the size and then make(s), whose code
// it gives.
template <class Make> ErrorCode B3sizeRecordOf(B3model* m, double w, double l, B3sizeParams** record, Make make)
{
    bool created = false;
    B3sizeParams* s = DEVsizeRecordFindOrAppend(
        &m->sizeParamList, [w, l](const B3sizeParams& r) { return r.Width == w && r.Length == l; }, &created);
    *record = s;
    if (!created)
        return ERR_OK;
    s->Width = w;
    s->Length = l;
    return make(s);
}

// What the 3.2 and 3.3 kinds' new size records differ in: the texts of a
// non-positive effective size and of a failed check, and whether the
// zero-bias flat band takes the model's k3 (3.3) or the size's (3.2).
struct B3RecordForm {
    B3SizeMessages sizeMessages;
    const char* checkMessage;
    bool modelK3;
};

// A new size record of the 3.2 and 3.3 kinds: the sizes (drawn plus xl,
// xw), binning and temperature; the kind's check (check() true is fatal);
// then the overlaps and NQS factor, depletion, body effect, threshold and
// the zero-bias flat band (factor1 the kind's).
template <unsigned V, class Check>
ErrorCode B3sizeRecord32(B3model* m, double l, double w, double xl, double xw, double factor1, const B3RecordForm& form,
    const char* name, const B3PassTemps& t, const CircuitRecord* circuit, Check check, B3sizeParams* s)
{
    if (ErrorCode error = B3effectiveSizes(m, l, w, xl, xw, form.sizeMessages, name, s))
        return error;
    B3binning<V>(m, s);
    B3sizeTemperature(t, s->leffCV, true, s);
    if (check())
        return B3fatal(form.checkMessage, name, m->header.modelName);
    B3overlapAndTau(m, s);
    B3depletionValues<V>(m, t, s);
    B3bodyEffect<V>(m, circuit, s);
    B3thresholdValues<V>(m, s);
    B3drainTerms(m, t, s);
    B3flatBandAtZeroBias(m, factor1, form.modelK3 ? m->k3 : s->k3, s);
    return ERR_OK;
}

// A kind's temperature pass: for every model its values at T
// (ModelStep(model, head, t)), then every owned instance
// (InstanceStep(model, here, t, circuit)); the first error ends it.
template <class Instance, auto ModelStep, auto InstanceStep>
ErrorCode B3temperaturePass(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<B3model>(head, [head, circuit](B3model* model) -> ErrorCode {
        const B3PassTemps t = B3passTemps(circuit->temp, model->tnom);
        ModelStep(model, head, t);
        return DEVvisitOwnedOf<B3model, Instance>(
            model, [&](B3model* m, Instance* here) { return InstanceStep(m, here, t, circuit); });
    });
}

inline void B3junctionsAt(const B3model* m, double delTemp, const B3JunctionsAtTemp& out)
{
    B3capacitanceAt(
        out.cj, m->cj, m->tcj, delTemp, "Temperature effect has caused cj to be negative. Cj is clamped to zero.\n");
    B3capacitanceAt(out.cjsw, m->cjsw, m->tcjsw, delTemp,
        "Temperature effect has caused cjsw to be negative. Cjsw is clamped to zero.\n");
    B3capacitanceAt(out.cjswg, m->cjswg, m->tcjswg, delTemp,
        "Temperature effect has caused cjswg to be negative. Cjswg is clamped to zero.\n");
    *out.pb = B3potentialAt(m->pb, m->tpb, delTemp, false,
        "Temperature effect has caused pb to be less than 0.01. Pb is clamped to 0.01.\n");
    *out.pbsw = B3potentialAt(m->pbsw, m->tpbsw, delTemp, true,
        "Temperature effect has caused pbsw to be less than 0.01. Pbsw is clamped to 0.01.\n");
    *out.pbswg = B3potentialAt(m->pbswg, m->tpbswg, delTemp, true,
        "Temperature effect has caused pbswg to be less than 0.01. Pbswg is clamped to 0.01.\n");
}
