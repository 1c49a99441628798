// The BSIM3v0 temperature pass: the junction potentials clamped, then for
// every distinct drawn size (w, l) among a model's owned instances one size
// record of binned, temperature-adjusted and derived values; every owned
// instance then takes its series conductances and overlap capacitances.
// The list is rebuilt on every pass; the instances of the model drop their
// records first, so none keeps a released one when a pass stops early.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include "devices/bsim3/common/b3_constants.h"

#include "circuit/frontend_interface.h"
#include "devices/bsim3/common/b3_family.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cmath>
#include <cstdio>

namespace {

struct BSIM3v0passTemps {
    double temp; // circuit
    double tnom; // model
    double ratio; // temp / tnom
    B3Intrinsic intrinsic; // at tnom
};

ErrorCode BSIM3v0fatal(const char* format, const BSIM3v0instance* here, const BSIM3v0model* model)
{
    if (activeFrontEnd && activeFrontEnd->reportError) {
        const char* names[] = { here->head.header.instanceName, model->header.modelName };
        activeFrontEnd->reportError(ERR_FATAL, format, names);
    }
    return ERR_NO_PARAM;
}

// Steps 1 and 2, and the model values of steps 3.4 and 3.17.
void BSIM3v0modelTemperature(BSIM3v0model* model, ModelHeader* header, const BSIM3v0passTemps& t)
{
    model->pb = std::fmax(model->pb, 0.1);
    model->pbsw = std::fmax(model->pbsw, 0.1);
    DEVvisitAll<BSIM3v0model, BSIM3v0instance>(header, [model](BSIM3v0model* owner, BSIM3v0instance* here) {
        if (owner == model)
            here->sizeParams = nullptr;
    });
    DEVsizeRecordRelease(&model->sizeParamList);
    const double vt0 = B3_VT0;
    model->vcrit = vt0 * std::log(vt0 / (std::sqrt(2.0) * 1.0e-14));
    model->factor1 = std::sqrt(B3_EPS_RATIO * model->tox);
    model->vtm = B3_KB_Q * t.temp;
}

// base + byL / L^ln + byW / W^wn + byLW / (L^ln W^wn).
double BSIM3v0offset(double base, double l, double w, double byL, double byW, double byLW, double ln, double wn)
{
    const double t0 = std::pow(l, ln);
    const double t1 = std::pow(w, wn);
    return base + byL / t0 + byW / t1 + byLW / (t0 * t1);
}

// Steps 3.2 and 3.3.
ErrorCode BSIM3v0effectiveSizes(const BSIM3v0model* m, const BSIM3v0instance* here, BSIM3v0sizeParams* s)
{
    const double l = here->l;
    const double w = here->w;
    const double lengthOffset = BSIM3v0offset(0.0, l, w, m->ll, m->lw, m->lwl, m->lln, m->lwn);
    const double widthOffset = BSIM3v0offset(0.0, l, w, m->wl, m->ww, m->wwl, m->wln, m->wwn);
    s->dl = m->lint + lengthOffset;
    s->dlc = m->dlc + lengthOffset;
    s->dw = m->wint + widthOffset;
    s->dwc = m->dwc + widthOffset;
    s->leff = l - 2.0 * s->dl;
    if (s->leff <= 0.0)
        return BSIM3v0fatal("BSIM3v0: mosfet %s, model %s: Effective channel length <= 0", here, m);
    s->weff = w - 2.0 * s->dw;
    if (s->weff <= 0.0)
        return BSIM3v0fatal("BSIM3v0: mosfet %s, model %s: Effective channel width <= 0", here, m);
    s->leffCV = l - 2.0 * s->dlc;
    if (s->leffCV <= 0.0)
        return BSIM3v0fatal("BSIM3v0: mosfet %s, model %s: Effective channel length for C-V <= 0", here, m);
    s->weffCV = w - 2.0 * s->dwc;
    if (s->weffCV <= 0.0)
        return BSIM3v0fatal("BSIM3v0: mosfet %s, model %s: Effective channel width for C-V <= 0", here, m);
    return ERR_OK;
}

// Steps 3.5 to 3.9.
void BSIM3v0binnedAtTemperature(const BSIM3v0model* m, const BSIM3v0passTemps& t, BSIM3v0sizeParams* s)
{
    B3binning<B3_V30>(m, s);
    s->abulkCVfactor = 1.0 + std::pow(s->clc / s->leff, s->cle);
    s->cgdo = (m->cgdo + s->cf) * s->weffCV;
    s->cgso = (m->cgso + s->cf) * s->weffCV;
    s->cgbo = m->cgbo * s->leffCV;
    const double t0 = t.ratio - 1.0;
    s->ua += t0 * s->ua1;
    s->ub += t0 * s->ub1;
    s->uc += t0 * s->uc1;
    s->u0temp = s->u0 * std::pow(t.ratio, s->ute);
    s->vsattemp = s->vsat - s->at * t0;
    s->rds0 = (s->rdsw + s->prt * t0) / std::pow(s->weff * 1e6, s->wr);
}

// Step 3.16 as version 3.0 has it: from k1 / (2 k2) when k2 > 0, held in
// [-30, -3]; else -10.
double BSIM3v0vbsc(double k1, double k2, double phi, double)
{
    if (k2 <= 0.0)
        return -10.0;
    const double t0 = 0.5 * k1 / k2;
    return std::fmin(std::fmax(0.9 * (phi - t0 * t0), -30.0), -3.0);
}

// Step 3.15 with k1 or k2 on the card: the one missing takes its default;
// the process parameters given beside them are ignored, and said so.
void BSIM3v0bodyFromCard(const BSIM3v0model* m, B3BodyEffect* body)
{
    if (!B3given<B3_V30, &B3model::k1>(m)) {
        std::printf("Warning: k1 should be specified with k2.\n");
        body->k1 = 0.53;
    }
    if (!B3given<B3_V30, &B3model::k2>(m)) {
        std::printf("Warning: k2 should be specified with k1.\n");
        body->k2 = -0.0186;
    }
    // Columns: given, the warning.
    const struct {
        bool given;
        const char* text;
    } ignored[] = {
        { B3given<B3_V30, &B3model::nsub>(m), "Warning: nsub is ignored because k1 or k2 is given.\n" },
        { B3given<B3_V30, &B3model::xt>(m), "Warning: xt is ignored because k1 or k2 is given.\n" },
        { B3given<B3_V30, &B3model::vbx>(m), "Warning: vbx is ignored because k1 or k2 is given.\n" },
        { B3given<B3_V30, &B3model::vbm>(m), "Warning: vbm is ignored because k1 or k2 is given.\n" },
        { B3given<B3_V30, &B3model::gamma1>(m), "Warning: gamma1 is ignored because k1 or k2 is given.\n" },
        { B3given<B3_V30, &B3model::gamma2>(m), "Warning: gamma2 is ignored because k1 or k2 is given.\n" },
    };
    for (const auto& row : ignored) {
        if (row.given)
            std::printf("%s", row.text);
    }
}

// Steps 3.10 to 3.20.
void BSIM3v0derivedValues(const BSIM3v0model* m, const BSIM3v0passTemps& t, BSIM3v0sizeParams* s)
{
    if (!B3given<B3_V30, &B3model::nch>(m) && B3given<B3_V30, &B3model::gamma1>(m))
        s->nch = 3.021e22 * (s->gamma1 * m->cox) * (s->gamma1 * m->cox);
    const B3Depletion d = B3depletion(s->nch, t.intrinsic);
    s->phi = d.phi;
    s->sqrtPhi = d.sqrtPhi;
    s->phis3 = d.phis3;
    s->Xdep0 = d.Xdep0;
    s->sqrtXdep0 = d.sqrtXdep0;
    s->litl = std::sqrt(3.0 * s->xj * m->tox);
    s->vbi = d.vbi;
    s->cdep0 = d.cdep0;
    B3BodyEffect body { s->vbx, s->vbm, s->gamma1, s->gamma2, s->k1, s->k2, 0.0 };
    if (B3given<B3_V30, &B3model::k1>(m) || B3given<B3_V30, &B3model::k2>(m)) {
        BSIM3v0bodyFromCard(m, &body);
    } else {
        const B3BodyGiven given { B3given<B3_V30, &B3model::vbx>(m), B3given<B3_V30, &B3model::gamma1>(m),
            B3given<B3_V30, &B3model::gamma2>(m) };
        B3bodyFromDoping(&body, given, s->nch, s->nsub, s->xt, m->cox, d);
    }
    B3bodyLimit(&body, s->phi, BSIM3v0vbsc);
    s->vbx = body.vbx;
    s->vbm = body.vbm;
    s->gamma1 = body.gamma1;
    s->gamma2 = body.gamma2;
    s->k1 = body.k1;
    s->k2 = body.k2;
    s->vbsc = body.vbsc;
    if (B3given<B3_V30, &B3model::vth0>(m))
        s->vfb = m->type * s->vth0 - s->phi - s->k1 * s->sqrtPhi;
    else
        s->vth0 = m->type * (s->k1 * s->sqrtPhi + s->phi - 1.0);
    const double tmp = std::sqrt(B3_EPS_RATIO * m->tox * s->Xdep0);
    const double t0 = std::exp(-0.5 * s->dsub * s->leff / tmp);
    s->theta0vb0 = t0 + 2.0 * t0 * t0;
    const double t1 = std::exp(-0.5 * s->drout * s->leff / tmp);
    s->thetaRout = s->pdiblc1 * (t1 + 2.0 * t1 * t1) + s->pdiblc2;
}

// 1 / (rsh squares), or 0.
double BSIM3v0seriesConductance(double rsh, double squares)
{
    const double r = rsh * squares;
    return r > 0.0 ? 1.0 / r : 0.0;
}

// Step 3 of one owned instance.
ErrorCode BSIM3v0instanceTemperature(BSIM3v0model* m, BSIM3v0instance* here, const BSIM3v0passTemps& t)
{
    // Width and length meet the effective-size checks.
    if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVmultiplier(here->m) }))
        return error;
    bool created = false;
    const double w = here->w;
    const double l = here->l;
    BSIM3v0sizeParams* s = DEVsizeRecordFindOrAppend(
        &m->sizeParamList, [w, l](const BSIM3v0sizeParams& r) { return r.Width == w && r.Length == l; }, &created);
    here->sizeParams = s;
    if (created) {
        s->Width = w;
        s->Length = l;
        if (ErrorCode error = BSIM3v0effectiveSizes(m, here, s))
            return error;
        BSIM3v0binnedAtTemperature(m, t, s);
        BSIM3v0derivedValues(m, t, s);
    }
    here->drainConductance = BSIM3v0seriesConductance(m->rsh, here->nrd);
    here->sourceConductance = BSIM3v0seriesConductance(m->rsh, here->nrs);
    here->cgso = s->cgso;
    here->cgdo = s->cgdo;
    return ERR_OK;
}

} // namespace

ErrorCode BSIM3v0temp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<BSIM3v0model>(head, [head, circuit](BSIM3v0model* model) -> ErrorCode {
        BSIM3v0passTemps t;
        t.temp = circuit->temp;
        t.tnom = model->tnom;
        t.ratio = t.temp / t.tnom;
        t.intrinsic = B3intrinsic(t.tnom);
        BSIM3v0modelTemperature(model, head, t);
        return DEVvisitOwnedOf<BSIM3v0model, BSIM3v0instance>(
            model, [&t](BSIM3v0model* m, BSIM3v0instance* here) { return BSIM3v0instanceTemperature(m, here, t); });
    });
}
