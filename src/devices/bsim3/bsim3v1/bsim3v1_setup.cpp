// Preparing BSIM3v1: the defaults of every model, the oxide, overlap and
// fringe capacitances; then per instance the shared BSIM3v0prepareInstance
// (18 state slots for every owned instance, the instance defaults, the
// internal drain, source and charge nodes and the 31 matrix elements),
// with a multiplier of 0 taken as 1 and the junction areas and perimeters
// from hdif where the card gave hdif and not them.
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include "devices/bsim3/common/b3_constants.h"

#include "devices/bsim3/common/b3_defaults.h"

#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

// The defaults that follow another parameter, the channel type or the
// mobility model (the constant ones are the table's); cox from tox on
// every call.
void BSIM3v1dependentDefaults(BSIM3v1model* model, const CircuitRecord* circuit)
{
    if (!B3given<B3_V31, &B3model::type>(model))
        model->type = 1;
    const bool nChannel = model->type == 1;
    const bool mobMod3 = model->mobMod == 3;
    model->cox = B3_EPSOX / model->tox;
    B3copyUnlessGiven<B3_V31, &B3model::dsub>(model, model->drout);
    B3copyUnlessGiven<B3_V31, &B3model::vth0>(model, nChannel ? 0.7 : -0.7);
    B3copyUnlessGiven<B3_V31, &B3model::uc>(model, mobMod3 ? -0.0465 : -4.65e-11);
    B3copyUnlessGiven<B3_V31, &B3model::uc1>(model, mobMod3 ? -0.056 : -5.6e-11);
    B3copyUnlessGiven<B3_V31, &B3model::u0>(model, nChannel ? 0.067 : 0.025);
    B3copyUnlessGiven<B3_V31, &B3model::tnom>(model, circuit->tnom);
    B3copyUnlessGiven<B3_V31, &B3model::dwc>(model, model->wint);
    B3copyUnlessGiven<B3_V31, &B3model::dlc>(model, model->lint);
    B3copyUnlessGiven<B3_V31, &B3model::noia>(model, nChannel ? 1.0e20 : 9.9e18);
    B3copyUnlessGiven<B3_V31, &B3model::noib>(model, nChannel ? 5.0e4 : 2.4e3);
    B3copyUnlessGiven<B3_V31, &B3model::noic>(model, nChannel ? -1.4e-12 : 1.4e-12);
}

// The fringe and overlap capacitances and the gate-side junction values.
// The overlap test is on the given flag of dlc: a dlc copied from lint
// does not count. Version 3.1 keeps a negative overlap from dlc (the
// check may set it to 0).
void BSIM3v1capacitanceDefaults(BSIM3v1model* model)
{
    // Close to 2 EPSOX / pi, and kept with exactly this coefficient.
    B3copyUnlessGiven<B3_V31, &B3model::cf>(model, 2.1983327441279408e-11 * std::log(1.0 + 4.0e-7 / model->tox));
    const bool fromDlc = B3given<B3_V31, &B3model::dlc>(model) && model->dlc > 0.0;
    const double plain = 0.6 * model->xj * model->cox;
    B3copyUnlessGiven<B3_V31, &B3model::cgdo>(model, fromDlc ? model->dlc * model->cox - model->cgdl : plain);
    B3copyUnlessGiven<B3_V31, &B3model::cgso>(model, fromDlc ? model->dlc * model->cox - model->cgsl : plain);
    B3copyUnlessGiven<B3_V31, &B3model::cgbo>(model, 2.0 * model->dwc * model->cox);
    B3copyUnlessGiven<B3_V31, &B3model::pbswg>(model, model->pbsw);
    B3copyUnlessGiven<B3_V31, &B3model::mjswg>(model, model->mjsw);
    B3copyUnlessGiven<B3_V31, &B3model::cjswg>(model, model->cjsw);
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
    if (!B3given<B3_V31, &B3model::hdif>(model))
        return;
    const double area = 2.0 * model->hdif * here->w;
    const double perimeter = 4.0 * model->hdif + 2.0 * here->w;
    if (!DEVisGiven<BSIM3v0instanceTable, &BSIM3v0instance::ad>(here))
        here->ad = area;
    if (!DEVisGiven<BSIM3v0instanceTable, &BSIM3v0instance::as>(here))
        here->as = area;
    if (!DEVisGiven<BSIM3v0instanceTable, &BSIM3v0instance::pd>(here))
        here->pd = perimeter;
    if (!DEVisGiven<BSIM3v0instanceTable, &BSIM3v0instance::ps>(here))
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
