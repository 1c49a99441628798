// Preparing BSIM3v1: the defaults of every model, the oxide, overlap and
// fringe capacitances; then per instance the shared BSIM3v0prepareInstance
// (18 state slots for every owned instance, the instance defaults, the
// internal drain, source and charge nodes and the 31 matrix elements),
// with a multiplier of 0 taken as 1 and the junction areas and perimeters
// from hdif where the card gave hdif and not them.
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

void BSIM3v1copyUnlessGiven(BSIM3v1model* model, double* field, int bit, double value)
{
    if (!DEVgiven(model->given, bit))
        *field = value;
}

// The defaults that follow another parameter, the channel type or the
// mobility model (the constant ones are the table's); cox from tox on
// every call.
void BSIM3v1dependentDefaults(BSIM3v1model* model, const CircuitRecord* circuit)
{
    if (!DEVgiven(model->given, BSIM3V1_TYPE_GIVEN))
        model->type = 1;
    const bool nChannel = model->type == 1;
    const bool mobMod3 = model->mobMod == 3;
    model->cox = BSIM3V0_EPSOX / model->tox;
    BSIM3v1copyUnlessGiven(model, &model->dsub, BSIM3V1_DSUB_GIVEN, model->drout);
    BSIM3v1copyUnlessGiven(model, &model->vth0, BSIM3V1_VTH0_GIVEN, nChannel ? 0.7 : -0.7);
    BSIM3v1copyUnlessGiven(model, &model->uc, BSIM3V1_UC_GIVEN, mobMod3 ? -0.0465 : -4.65e-11);
    BSIM3v1copyUnlessGiven(model, &model->uc1, BSIM3V1_UC1_GIVEN, mobMod3 ? -0.056 : -5.6e-11);
    BSIM3v1copyUnlessGiven(model, &model->u0, BSIM3V1_U0_GIVEN, nChannel ? 0.067 : 0.025);
    BSIM3v1copyUnlessGiven(model, &model->tnom, BSIM3V1_TNOM_GIVEN, circuit->tnom);
    BSIM3v1copyUnlessGiven(model, &model->dwc, BSIM3V1_DWC_GIVEN, model->wint);
    BSIM3v1copyUnlessGiven(model, &model->dlc, BSIM3V1_DLC_GIVEN, model->lint);
    BSIM3v1copyUnlessGiven(model, &model->noia, BSIM3V1_NOIA_GIVEN, nChannel ? 1.0e20 : 9.9e18);
    BSIM3v1copyUnlessGiven(model, &model->noib, BSIM3V1_NOIB_GIVEN, nChannel ? 5.0e4 : 2.4e3);
    BSIM3v1copyUnlessGiven(model, &model->noic, BSIM3V1_NOIC_GIVEN, nChannel ? -1.4e-12 : 1.4e-12);
}

// The fringe and overlap capacitances and the gate-side junction values.
// The overlap test is on the given flag of dlc: a dlc copied from lint
// does not count. Version 3.1 keeps a negative overlap from dlc (the
// check may set it to 0).
void BSIM3v1capacitanceDefaults(BSIM3v1model* model)
{
    // Close to 2 EPSOX / pi, and kept with exactly this coefficient.
    BSIM3v1copyUnlessGiven(
        model, &model->cf, BSIM3V1_CF_GIVEN, 2.1983327441279408e-11 * std::log(1.0 + 4.0e-7 / model->tox));
    const bool fromDlc = DEVgiven(model->given, BSIM3V1_DLC_GIVEN) && model->dlc > 0.0;
    const double plain = 0.6 * model->xj * model->cox;
    BSIM3v1copyUnlessGiven(
        model, &model->cgdo, BSIM3V1_CGDO_GIVEN, fromDlc ? model->dlc * model->cox - model->cgdl : plain);
    BSIM3v1copyUnlessGiven(
        model, &model->cgso, BSIM3V1_CGSO_GIVEN, fromDlc ? model->dlc * model->cox - model->cgsl : plain);
    BSIM3v1copyUnlessGiven(model, &model->cgbo, BSIM3V1_CGBO_GIVEN, 2.0 * model->dwc * model->cox);
    BSIM3v1copyUnlessGiven(model, &model->pbswg, BSIM3V1_PBSWG_GIVEN, model->pbsw);
    BSIM3v1copyUnlessGiven(model, &model->mjswg, BSIM3V1_MJSWG_GIVEN, model->mjsw);
    BSIM3v1copyUnlessGiven(model, &model->cjswg, BSIM3V1_CJSWG_GIVEN, model->cjsw);
}

void BSIM3v1modelDefaults(BSIM3v1model* model, const CircuitRecord* circuit)
{
    DEVapplyDefaults(BSIM3v1modelTable, model);
    BSIM3v1dependentDefaults(model, circuit);
    BSIM3v1capacitanceDefaults(model);
}

// What version 3.1 adds to the shared instance defaults: m = 0 is 1, and
// with hdif on the card the areas 2 hdif w and perimeters 4 hdif + 2 w.
void BSIM3v1instanceDefaults(const BSIM3v1model* model, BSIM3v0instance* here)
{
    if (here->m == 0.0)
        here->m = 1.0;
    if (!DEVgiven(model->given, BSIM3V1_HDIF_GIVEN))
        return;
    const double area = 2.0 * model->hdif * here->w;
    const double perimeter = 4.0 * model->hdif + 2.0 * here->w;
    if (!DEVgiven(here->given, BSIM3V0_INST_AD_GIVEN))
        here->ad = area;
    if (!DEVgiven(here->given, BSIM3V0_INST_AS_GIVEN))
        here->as = area;
    if (!DEVgiven(here->given, BSIM3V0_INST_PD_GIVEN))
        here->pd = perimeter;
    if (!DEVgiven(here->given, BSIM3V0_INST_PS_GIVEN))
        here->ps = perimeter;
}

} // namespace

ErrorCode BSIM3v1prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<BSIM3v1model>(head, [circuit](BSIM3v1model* model) { BSIM3v1modelDefaults(model, circuit); });
    return DEVvisitAll<BSIM3v1model, BSIM3v1instance>(head, [&](BSIM3v1model* model, BSIM3v1instance* here) {
        ErrorCode error = BSIM3v0prepareInstance(matrix, model->rsh, model->nqsMod, &here->v0, circuit, stateCount);
        BSIM3v1instanceDefaults(model, &here->v0);
        return error;
    });
}
