// The BJT's temperature pass: the model's defaults that depend on the
// circuit (tnom, rbm), the clamped fc, its corner constants and the
// transit-time factors; and, for every instance at its own temperature T,
// the scaled currents, betas, resistances, emission coefficients, transit
// times, gradings, the junction potentials and capacitances and the
// critical voltages.
//
// With P(a, b) = 1 + a dt + b dt^2 and dt = T - tnom, a parameter x with
// coefficients tx1, tx2 becomes x P(tx1, tx2) (its inverse for vaf, ikf,
// var, ikr, rc and re). The saturation currents follow the kit's law with
// eg and xti (is, iss with n = 1; ise, isc with ne, nc, divided by the
// beta factor). The junction potentials and capacitances follow the kit's
// junction law (pbfact at tnom and at T) for tlevc 0 and 1; tlevc 1 then
// scales the capacitances linearly, cj (1 + ct dt). tlev 1 gives the beta
// factor 1 + xtb dt, any other tlev (T/tnom)^xtb.
#include "devices/bipolar/bjt/bjt_defs.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

bool BJTgiven(const BjtModel* model, int id)
{
    return DEVgiven(model->given, BJTmodelGiven(id));
}

// 1 / x when x was given and is not 0, else 0.
double BJTinverseOf(const BjtModel* model, int id, double x)
{
    return BJTgiven(model, id) && x != 0.0 ? 1.0 / x : 0.0;
}

void BJTmodelTemperature(BjtModel* model, const CircuitRecord* circuit)
{
    if (!BJTgiven(model, BJT_MOD_TNOM))
        model->tnom = circuit->tnom;
    if (!BJTgiven(model, BJT_MOD_RBM))
        model->rbm = model->rb;
    model->transitTimeVbcFactor = BJTgiven(model, BJT_MOD_VTF) && model->vtf != 0.0 ? 1.0 / (1.44 * model->vtf) : 0.0;
    model->excessPhaseFactor = (model->ptf / (180.0 / M_PI)) * model->tf;
    if (model->fc > 0.9999) {
        model->fc = 0.9999;
        if (activeFrontEnd && activeFrontEnd->reportError) {
            const char* names[] = { model->header.modelName };
            activeFrontEnd->reportError(ERR_WARNING, "BJT model %s, parameter fc limited to 0.9999", names);
        }
    }
    model->logOneMinusFc = std::log(1.0 - model->fc);
    model->beCornerPower = std::exp((1.0 + model->mje) * model->logOneMinusFc);
    model->beCornerSlope = 1.0 - model->fc * (1.0 + model->mje);
    model->bcCornerPower = std::exp((1.0 + model->mjc) * model->logOneMinusFc);
    model->bcCornerSlope = 1.0 - model->fc * (1.0 + model->mjc);
    model->invEarlyVoltF = BJTinverseOf(model, BJT_MOD_VAF, model->vaf);
    model->invEarlyVoltR = BJTinverseOf(model, BJT_MOD_VAR, model->var);
    model->invRollOffF = BJTinverseOf(model, BJT_MOD_IKF, model->ikf);
    model->invRollOffR = BJTinverseOf(model, BJT_MOD_IKR, model->ikr);
    model->collectorConduct = BJTinverseOf(model, BJT_MOD_RC, model->rc);
    model->emitterConduct = BJTinverseOf(model, BJT_MOD_RE, model->re);
}

// The parameter values at dt: the P(t1, t2) factors.
void BJTscaledParameters(const BjtModel* model, BjtInstance* here, double dt)
{
    auto p = [dt](double t1, double t2) { return 1.0 + t1 * dt + t2 * dt * dt; };
    auto inverse = [&](int id, double x, double t1, double t2) {
        return BJTgiven(model, id) && x != 0.0 ? 1.0 / (x * p(t1, t2)) : 0.0;
    };
    here->invEarlyForwardT = inverse(BJT_MOD_VAF, model->vaf, model->tvaf1, model->tvaf2);
    here->invRollOffForwardT = inverse(BJT_MOD_IKF, model->ikf, model->tikf1, model->tikf2);
    here->invEarlyReverseT = inverse(BJT_MOD_VAR, model->var, model->tvar1, model->tvar2);
    here->invRollOffReverseT = inverse(BJT_MOD_IKR, model->ikr, model->tikr1, model->tikr2);
    here->collectorConductT = inverse(BJT_MOD_RC, model->rc, model->trc1, model->trc2);
    here->emitterConductT = inverse(BJT_MOD_RE, model->re, model->tre1, model->tre2);
    here->rbT = model->rb * p(model->trb1, model->trb2);
    here->rbmT = model->rbm * p(model->trm1, model->trm2);
    here->irbT = model->irb * p(model->tirb1, model->tirb2);
    here->nfT = model->nf * p(model->tnf1, model->tnf2);
    here->nrT = model->nr * p(model->tnr1, model->tnr2);
    here->neT = model->ne * p(model->tne1, model->tne2);
    here->ncT = model->nc * p(model->tnc1, model->tnc2);
    here->itfT = model->itf * p(model->titf1, model->titf2);
    here->tfT = model->tf * p(model->ttf1, model->ttf2);
    here->trT = model->tr * p(model->ttr1, model->ttr2);
    here->mjeT = model->mje * p(model->tmje1, model->tmje2);
    here->mjcT = model->mjc * p(model->tmjc1, model->tmjc2);
    here->mjsT = model->mjs * p(model->tmjs1, model->tmjs2);
    here->nsT = model->ns * p(model->tns1, model->tns2);
    const double betaFactor = model->tlev == 1 ? 1.0 + model->xtb * dt : std::exp(model->xtb * std::log(here->temp / model->tnom));
    here->betaFT = BJTgiven(model, BJT_MOD_TBF1) || BJTgiven(model, BJT_MOD_TBF1 + 1) ? model->bf * p(model->tbf1, model->tbf2)
                                                                                      : model->bf * betaFactor;
    here->betaRT = BJTgiven(model, BJT_MOD_TBR1) || BJTgiven(model, BJT_MOD_TBR1 + 1) ? model->br * p(model->tbr1, model->tbr2)
                                                                                      : model->br * betaFactor;
    // The saturation currents (nominal ne and nc for the leakages).
    const double temp = here->temp;
    const double tnom = model->tnom;
    here->satCurrentT = model->is * DEVsaturationScale(temp, tnom, model->eg, model->xti, 1.0);
    here->subSatCurrentT = model->iss * DEVsaturationScale(temp, tnom, model->eg, model->xti, 1.0);
    here->leakBECurrentT = model->ise * DEVsaturationScale(temp, tnom, model->eg, model->xti, model->ne) / betaFactor;
    here->leakBCCurrentT = model->isc * DEVsaturationScale(temp, tnom, model->eg, model->xti, model->nc) / betaFactor;
}

void BJTjunctions(const BjtModel* model, BjtInstance* here, double dt)
{
    const double temp = here->temp;
    const double tnom = model->tnom;
    DEVjunctionAtTemperature(model->vje, model->cje, here->mjeT, temp, tnom, &here->vjeT, &here->cjeT);
    DEVjunctionAtTemperature(model->vjc, model->cjc, here->mjcT, temp, tnom, &here->vjcT, &here->cjcT);
    DEVjunctionAtTemperature(model->vjs, model->cjs, here->mjsT, temp, tnom, &here->vjsT, &here->cjsT);
    if (model->tlevc == 1) {
        here->cjeT = model->cje * (1.0 + model->cte * dt);
        here->cjcT = model->cjc * (1.0 + model->ctc * dt);
        here->cjsT = model->cjs * (1.0 + model->cts * dt);
    }
    const double xfc = model->logOneMinusFc;
    here->depletionCornerBE = model->fc * here->vjeT;
    here->chargeFactorBE = here->vjeT * (1.0 - std::exp((1.0 - here->mjeT) * xfc)) / (1.0 - here->mjeT);
    here->depletionCornerBC = model->fc * here->vjcT;
    here->chargeFactorBC = here->vjcT * (1.0 - std::exp((1.0 - here->mjcT) * xfc)) / (1.0 - here->mjcT);
    here->bcDepletionVanishes = here->vjcT > 0.0 && here->depletionCornerBC < here->vjcT && here->mjcT != 1.0;
    here->subDepletionVanishes = here->vjsT > 0.0 && here->mjsT != 1.0;
}

void BJTscaleForLoad(const BjtModel* model, BjtInstance* here)
{
    const double area = here->area;
    BjtScaled& s = here->scaled;
    // (k/q) T, in this order, as the load's vt always was.
    s.vt = here->temp * PHYS_K_OVER_Q;
    s.csat = here->satCurrentT * area;
    s.csubsat = here->subSatCurrentT * area;
    s.rbpr = here->rbmT / area;
    s.rbpi = here->rbT / area - s.rbpr;
    s.gcpr = here->collectorConductT * area;
    s.gepr = here->emitterConductT * area;
    s.oik = here->invRollOffForwardT / area;
    s.oikr = here->invRollOffReverseT / area;
    s.c2 = here->leakBECurrentT * area;
    s.c4 = here->leakBCCurrentT * (model->subs == -1 ? here->areac : here->areab);
    s.vte = here->neT * s.vt;
    s.vtc = here->ncT * s.vt;
    s.xjrb = here->irbT * area;
    s.vtf = here->nfT * s.vt;
    s.vtr = here->nrT * s.vt;
    s.vts = here->nsT * s.vt;
    s.invBetaF = 1.0 / here->betaFT;
    s.invBetaR = 1.0 / here->betaRT;
}

// One junction's law at zero-bias capacitance czero, with the model's
// corner constants power and slope.
BjtDepletionLaw BJTdepletionLaw(double czero, double pot, double grading, double corner, double chargeFactor,
    double power, double slope)
{
    return { corner, pot, -grading, pot * czero, 1.0 - grading, czero, czero * chargeFactor, czero / power, slope,
        grading / (2.0 * pot), corner * corner, grading };
}

// The zero-bias capacitances of the four depletion charges at the areas,
// the laws of the two internal ones, and whether the load may leave out
// the tests of the parts this instance does not have.
void BJTchargeLaws(const BjtModel* model, BjtInstance* here)
{
    const bool lateral = model->subs == -1;
    const double czbe = here->cjeT * here->area;
    const double ctot = here->cjcT * (lateral ? here->areac : here->areab);
    const double czbc = ctot * model->xcjc;
    here->czeroBX = ctot - czbc;
    here->czeroSub = here->cjsT * (lateral ? here->areab : here->areac);
    here->beLaw = BJTdepletionLaw(czbe, here->vjeT, here->mjeT, here->depletionCornerBE, here->chargeFactorBE,
        model->beCornerPower, model->beCornerSlope);
    here->bcLaw = BJTdepletionLaw(czbc, here->vjcT, here->mjcT, here->depletionCornerBC, here->chargeFactorBC,
        model->bcCornerPower, model->bcCornerSlope);
    const BjtScaled& s = here->scaled;
    here->bare = s.c2 == 0.0 && s.c4 == 0.0 && s.csubsat == 0.0 && here->invEarlyForwardT == 0.0
        && here->invEarlyReverseT == 0.0 && s.oik == 0.0 && s.oikr == 0.0 && model->excessPhaseFactor == 0.0
        && s.rbpr == 0.0 && s.rbpi == 0.0 && s.xjrb == 0.0 && model->xtf == 0.0 && here->czeroBX == 0.0
        && here->czeroSub == 0.0 && here->bcDepletionVanishes && here->subDepletionVanishes;
}

void BJTinstanceTemperature(const BjtModel* model, BjtInstance* here, const CircuitRecord* circuit)
{
    if (!DEVgiven(here->given, BJT_DTEMP))
        here->dtemp = 0.0;
    if (!DEVgiven(here->given, BJT_TEMP))
        here->temp = circuit->temp + here->dtemp;
    const double dt = here->temp - model->tnom;
    BJTscaledParameters(model, here, dt);
    BJTjunctions(model, here, dt);
    const double vt = DEVthermalVoltage(here->temp);
    here->criticalVoltage = DEVcriticalVoltage(vt, here->satCurrentT, here->area);
    here->subCriticalVoltage = DEVcriticalVoltage(vt, here->subSatCurrentT, here->area);
    BJTscaleForLoad(model, here);
    BJTchargeLaws(model, here);
}

} // namespace

ErrorCode BJTtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<BjtModel>(head, [&](BjtModel* model) {
        BJTmodelTemperature(model, circuit);
        return DEVvisitOwnedOf<BjtModel, BjtInstance>(model, [&](BjtModel*, BjtInstance* here) -> ErrorCode {
            if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVmultiplier(here->m) }))
                return error;
            BJTinstanceTemperature(model, here, circuit);
            BJTrefreshLoadRow(here);
            return ERR_OK;
        });
    });
}
