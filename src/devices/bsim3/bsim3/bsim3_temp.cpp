// The BSIM3 temperature pass. For every model: the junction potentials
// clamped, the thermal voltage, the junction saturation current densities
// (scaled by exp((Eg0 / Vtm0 - Eg / vtm + xti ln(T / Tnom)) / nj)), the
// junction capacitances and potentials at T. For every owned instance: the
// size record of its (w, l), found in the model's list or made (offsets,
// effective sizes, binning, temperature, the parameter check, overlap
// capacitances, threshold and depletion constants), then the series
// conductances, overlap capacitances and junction-current limits.
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "devices/bsim3/common/b3_constants.h"

#include "devices/bsim3/common/b3_temp.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cmath>
#include <cstdio>

namespace {

// Steps 1 to 8.
void BSIM3modelTemperature(BSIM3model* model, ModelHeader*, const B3PassTemps& t)
{
    B3clampPotential(&model->pb, "Given pb is less than 0.1. Pb is set to 0.1.\n");
    B3clampPotential(&model->pbsw, "Given pbsw is less than 0.1. Pbsw is set to 0.1.\n");
    B3clampPotential(&model->pbswg, "Given pbswg is less than 0.1. Pbswg is set to 0.1.\n");
    // The instances let go of their records first, so that none keeps a
    // released one when the pass stops before it.
    for (InstanceHeader* here = model->header.instances; here; here = here->nextInstance)
        reinterpret_cast<BSIM3instance*>(here)->sizeParams = nullptr;
    DEVsizeRecordRelease(&model->sizeParamList);
    model->vcrit = B3_VT0 * std::log(B3_VT0 / (std::sqrt(2.0) * 1.0e-14));
    model->factor1 = std::sqrt(model->tox * B3_EPS_RATIO);
    model->vtm = B3_KB_Q * t.temp;
    const double factor = B3saturationFactor(t, model->vtm, model->xti, model->nj);
    model->jctTempSatCurDensity = model->js * factor;
    model->jctSidewallTempSatCurDensity = model->jsw * factor;
    if (model->jctTempSatCurDensity < 0.0)
        model->jctTempSatCurDensity = 0.0;
    if (model->jctSidewallTempSatCurDensity < 0.0)
        model->jctSidewallTempSatCurDensity = 0.0;
    B3junctionsAt(model, t.temp - t.tnom,
        { &model->unitAreaTempJctCap, &model->unitLengthSidewallTempJctCap, &model->unitLengthGateSidewallTempJctCap,
            &model->PhiB, &model->PhiBSW, &model->PhiBSWG });
}

// Steps 10 to 29 for a new record: sizes (10, 11), binning, temperature
// (14 to 18), the check, overlaps (20), depletion (21, 22), body effect
// (23, 24), threshold (25 to 27) and the zero-bias flat band (28, 29; this
// version takes the model's k3).
constexpr B3RecordForm BSIM3recordForm = {
    {
        "BSIM3: mosfet %s, model %s: Effective channel length <= 0",
        "BSIM3: mosfet %s, model %s: Effective channel width <= 0",
        "BSIM3: mosfet %s, model %s: Effective channel length for C-V <= 0",
        "BSIM3: mosfet %s, model %s: Effective channel width for C-V <= 0",
    },
    "Fatal error(s) detected during BSIM3V3.2 parameter checking for %s in model %s",
    true,
};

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
    BSIM3model* m, BSIM3instance* here, const B3PassTemps& t, const CircuitRecord* circuit)
{
    // Width and length meet the effective-size checks.
    if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVmultiplier(here->m) }))
        return error;
    if (ErrorCode error = B3sizeRecordOf(m, here->w, here->l, &here->sizeParams, [&](BSIM3sizeParams* s) {
            return B3sizeRecord32<B3_V33>(
                m, here->l, here->w, 0.0, 0.0, m->factor1, BSIM3recordForm, here->head.header.instanceName, t, circuit,
                [&] { return BSIM3parameterCheck(m, here); }, s);
        }))
        return error;
    here->body.valid = 0;
    // Step 30.
    here->drainConductance = B3seriesConductance(m->rsh, here->nrd);
    here->sourceConductance = B3seriesConductance(m->rsh, here->nrs);
    here->cgso = here->sizeParams->cgso;
    here->cgdo = here->sizeParams->cgdo;
    BSIM3junctionLimit(m, here->as, here->ps, &here->vjsm, &here->IsEvjsm);
    BSIM3junctionLimit(m, here->ad, here->pd, &here->vjdm, &here->IsEvjdm);
    return ERR_OK;
}

} // namespace

ErrorCode BSIM3temp(ModelHeader* head, CircuitRecord* circuit)
{
    return B3temperaturePass<BSIM3instance, BSIM3modelTemperature, BSIM3instanceTemperature>(head, circuit);
}
