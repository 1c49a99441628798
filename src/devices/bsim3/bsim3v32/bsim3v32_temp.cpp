// The BSIM3v32 temperature pass. For every model: the junction potentials
// clamped, the thermal voltage, the junction saturation current densities
// and the junction capacitances and potentials at T. For every owned
// instance: the size record of its (w, l), found in the model's list or
// made (offsets, effective sizes, binning, temperature, the parameter
// check, overlap capacitances, threshold and depletion constants), then
// the instance's own values from its record: threshold and mobility
// shifts, series conductances, overlap capacitances and junction knees.
//
// The pass never writes back into cj, cjsw and cjswg: every version code
// keeps the values at T in cjAtTemp, cjswAtTemp and cjswgAtTemp, so that a
// second pass or a temperature sweep starts from the card again (the older
// versions scaled the card's values in place, compounding the factor). And
// an instance that finds the record of its size takes its values from that
// record, whatever the version, not from the record made last.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "devices/bsim3/common/b3_constants.h"

#include "devices/bsim3/common/b3_temp.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

// Step 2: the instances of the model let go of their records first, so
// that none keeps a released one when a pass stops early.
void BSIM3v32releaseRecords(BSIM3v32model* model)
{
    for (InstanceHeader* here = model->header.instances; here; here = here->nextInstance)
        reinterpret_cast<BSIM3v32instance*>(here)->sizeDependParam = nullptr;
    DEVsizeRecordRelease(&model->sizeParamList);
}

// Steps 1 to 6.
void BSIM3v32modelTemperature(BSIM3v32model* model, ModelHeader*, const B3PassTemps& t)
{
    B3clampPotential(&model->pb, "Given pb is less than 0.1. Pb is set to 0.1.\n");
    B3clampPotential(&model->pbsw, "Given pbsw is less than 0.1. Pbsw is set to 0.1.\n");
    B3clampPotential(&model->pbswg, "Given pbswg is less than 0.1. Pbswg is set to 0.1.\n");
    BSIM3v32releaseRecords(model);
    model->criticalVoltage = B3_VT0 * std::log(B3_VT0 / (std::sqrt(2.0) * 1.0e-14));
    model->depletionFactor = std::sqrt(B3_EPS_RATIO * model->tox);
    model->vtm = B3_KB_Q * t.temp;
    const double factor = B3saturationFactor(t, model->vtm, model->xti, model->nj);
    model->jsAtTemp = std::fmax(model->js * factor, 0.0);
    model->jswAtTemp = std::fmax(model->jsw * factor, 0.0);
    // Step 5: the older codes start from the card's capacitances, as the
    // values a non-positive capacitance leaves in place; 323 and 324 keep
    // the values of an earlier pass there.
    if (model->versionCode != 323 && model->versionCode != 324) {
        model->cjAtTemp = model->cj;
        model->cjswAtTemp = model->cjsw;
        model->cjswgAtTemp = model->cjswg;
    }
    B3junctionsAt(model, t.temp - t.tnom,
        { &model->cjAtTemp, &model->cjswAtTemp, &model->cjswgAtTemp, &model->pbAtTemp, &model->pbswAtTemp,
            &model->pbswgAtTemp });
}

// Steps 8 to 11 for a new record: sizes, binning, temperature, the check,
// overlaps and the NQS factor, depletion, body effect, threshold and the
// zero-bias flat band (with the size's k3).
constexpr B3RecordForm BSIM3v32recordForm = {
    {
        "BSIM3v32: mosfet %s, model %s: Effective channel length <= 0",
        "BSIM3v32: mosfet %s, model %s: Effective channel width <= 0",
        "BSIM3v32: mosfet %s, model %s: Effective channel length for C-V <= 0",
        "BSIM3v32: mosfet %s, model %s: Effective channel width for C-V <= 0",
    },
    "Fatal error(s) detected during BSIM3v32V3.2 parameter checking for %s in model %s",
    false,
};

// Step 12, the series resistances: the sheet alone under acm 0; else the
// LDD, the sheet (by squares when given, else over hdif) and the contact.
double BSIM3v32seriesResistance(
    const BSIM3v32model* m, const BSIM3v32instance* here, double r, double squares, bool squaresGiven, double contact)
{
    if (m->acm == 0)
        return m->rsh * squares;
    const double width = here->w + m->xw;
    if (squaresGiven)
        return r * (m->ldif + m->ld) / width + m->rsh * squares + contact;
    return ((m->ldif + m->ld) * r + m->hdif * m->rsh) / width + contact;
}

double BSIM3v32conductance(double resistance)
{
    return resistance > 0.0 ? 1.0 / resistance : 0.0;
}

// Step 12, one junction's knee: the voltage at which its current reaches
// ijth and (codes 322 to 324) that current. Under acm 0 a junction without
// area and perimeter takes 1e-14 A and a non-positive sum leaves the knee
// as it was; under acm 1 the area and perimeter not given follow hdif and
// weff (written into the instance) and a non-positive sum takes 1e-14 A.
void BSIM3v32junctionKnee(const BSIM3v32model* m, const BSIM3v32sizeParams* s, double* area, double* perimeter,
    double* vjm, double* isEvjm, bool areaGiven, bool perimeterGiven)
{
    double is;
    if (m->acm == 0) {
        is = *area <= 0.0 && *perimeter <= 0.0 ? 1.0e-14 : *perimeter * m->jswAtTemp + *area * m->jsAtTemp;
    } else {
        if (!areaGiven)
            *area = 2.0 * m->hdif * s->weff;
        if (!perimeterGiven)
            *perimeter = 4.0 * m->hdif + 2.0 * s->weff;
        is = *area * m->jsAtTemp + *perimeter * m->jswAtTemp;
        if (is <= 0.0)
            is = 1.0e-14;
    }
    if (is <= 0.0 || m->ijth <= 0.0)
        return;
    const double nvtm = m->nj * m->vtm;
    *vjm = nvtm * std::log(m->ijth / is + 1.0);
    if (m->versionCode >= 322)
        *isEvjm = is * std::exp(*vjm / nvtm);
}

// Step 12.
void BSIM3v32instanceValues(const BSIM3v32model* m, BSIM3v32instance* here, const BSIM3v32sizeParams* s)
{
    here->instanceVth0 = s->vth0 + here->delvto;
    here->instanceVfb = s->vfb + m->type * here->delvto;
    here->instanceVfbzb = s->vfbzb + m->type * here->delvto;
    here->instanceU0 = s->u0temp * here->mulu0;
    here->nqsTimeConstant = here->instanceU0 * s->elm / (m->cox * s->weffCV * s->leffCV * s->leffCV * s->leffCV);
    const bool nrdGiven = DEVisGiven<BSIM3v32instanceTable, &BSIM3v32instance::nrd>(here);
    const bool nrsGiven = DEVisGiven<BSIM3v32instanceTable, &BSIM3v32instance::nrs>(here);
    here->drainConductance = BSIM3v32conductance(BSIM3v32seriesResistance(m, here, m->rd, here->nrd, nrdGiven, m->rdc));
    here->sourceConductance
        = BSIM3v32conductance(BSIM3v32seriesResistance(m, here, m->rs, here->nrs, nrsGiven, m->rsc));
    here->cgso = s->cgso;
    here->cgdo = s->cgdo;
    BSIM3v32junctionKnee(m, s, &here->as, &here->ps, &here->vjsm, &here->IsEvjsm,
        DEVisGiven<BSIM3v32instanceTable, &BSIM3v32instance::as>(here),
        DEVisGiven<BSIM3v32instanceTable, &BSIM3v32instance::ps>(here));
    BSIM3v32junctionKnee(m, s, &here->ad, &here->pd, &here->vjdm, &here->IsEvjdm,
        DEVisGiven<BSIM3v32instanceTable, &BSIM3v32instance::ad>(here),
        DEVisGiven<BSIM3v32instanceTable, &BSIM3v32instance::pd>(here));
}

// Steps 7 to 12 of one instance: every instance, whatever its version
// code, takes its values from the record of its own size.
ErrorCode BSIM3v32instanceTemperature(
    BSIM3v32model* m, BSIM3v32instance* here, const B3PassTemps& t, const CircuitRecord* circuit)
{
    // Width and length meet the effective-size checks.
    if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVmultiplier(here->m) }))
        return error;
    if (ErrorCode error = B3sizeRecordOf(m, here->w, here->l, &here->sizeDependParam, [&](BSIM3v32sizeParams* s) {
            return B3sizeRecord32<B3_V32>(
                m, here->l, here->w, m->xl, m->xw, m->depletionFactor, BSIM3v32recordForm,
                here->head.header.instanceName, t, circuit, [&] { return BSIM3v32parameterCheck(m, here); }, s);
        }))
        return error;
    here->body.valid = 0;
    BSIM3v32instanceValues(m, here, here->sizeDependParam);
    return ERR_OK;
}

} // namespace

ErrorCode BSIM3v32temp(ModelHeader* head, CircuitRecord* circuit)
{
    return B3temperaturePass<BSIM3v32instance, BSIM3v32modelTemperature, BSIM3v32instanceTemperature>(head, circuit);
}
