// Preparing BSIM3v0: the defaults of every model and instance, the oxide,
// overlap and fringe capacitances, 18 state slots for every instance this
// process owns, the internal drain, source and charge nodes and the 31
// matrix elements. The instance half (BSIM3v0prepareInstance) serves
// BSIM3v1 too. A second preparation (the pole-zero analysis) keeps the
// internal nodes and takes the elements of its new matrix.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include "devices/bsim3/common/b3_constants.h"

#include "devices/bsim3/common/b3_defaults.h"
#include "devices/bsim3/common/b3_setup.h"

#include "devices/common/dev_node.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

// Step 1: the channel type, then the oxide capacitance from tox whether
// given or not.
void BSIM3v0typeAndOxide(BSIM3v0model* model)
{
    if (!B3given<B3_V30, &B3model::type>(model))
        model->type = 1;
    model->cox = B3_EPSOX / model->tox;
}

// The defaults that follow another parameter, the channel type or the
// mobility model (the constant ones are the table's). A given u0 still
// above 1 (its setter already converts) is in cm^2/V s.
void BSIM3v0dependentDefaults(BSIM3v0model* model, const CircuitRecord* circuit)
{
    const bool nChannel = model->type == 1;
    const bool mobMod3 = model->mobMod == 3;
    B3copyUnlessGiven<B3_V30, &B3model::dsub>(model, model->drout);
    B3copyUnlessGiven<B3_V30, &B3model::vth0>(model, nChannel ? 0.7 : -0.7);
    B3copyUnlessGiven<B3_V30, &B3model::uc>(model, mobMod3 ? -0.0465 : -4.65e-11);
    B3copyUnlessGiven<B3_V30, &B3model::uc1>(model, mobMod3 ? -0.056 : -5.6e-11);
    B3copyUnlessGiven<B3_V30, &B3model::u0>(model, nChannel ? 0.067 : 0.025);
    double* mobilities[] = { &model->u0, &model->lengthCoef[B3bin(&B3model::u0)],
        &model->widthCoef[B3bin(&B3model::u0)], &model->crossCoef[B3bin(&B3model::u0)] };
    for (double* u0 : mobilities) {
        if (*u0 > 1.0)
            *u0 /= 1e4;
    }
    B3copyUnlessGiven<B3_V30, &B3model::tnom>(model, circuit->tnom);
    B3copyUnlessGiven<B3_V30, &B3model::dwc>(model, model->wint);
    B3copyUnlessGiven<B3_V30, &B3model::dlc>(model, model->lint);
}

// The fringe and overlap capacitances. The overlap test is on the given
// flag of dlc: a dlc copied from lint does not count. A negative overlap
// from dlc is 0.
void BSIM3v0overlapCapacitances(BSIM3v0model* model)
{
    // Close to 2 EPSOX / pi, and kept with exactly this coefficient.
    B3copyUnlessGiven<B3_V30, &B3model::cf>(model, 2.1983327441279408e-11 * std::log(1.0 + 4.0e-7 / model->tox));
    const bool fromDlc = B3given<B3_V30, &B3model::dlc>(model) && model->dlc > 0.0;
    const double plain = 0.6 * model->xj * model->cox;
    if (!B3given<B3_V30, &B3model::cgdo>(model))
        model->cgdo = fromDlc ? std::fmax(model->dlc * model->cox - model->cgdl, 0.0) : plain;
    if (!B3given<B3_V30, &B3model::cgso>(model))
        model->cgso = fromDlc ? std::fmax(model->dlc * model->cox - model->cgsl, 0.0) : plain;
}

void BSIM3v0noiseDefaults(BSIM3v0model* model)
{
    const bool nChannel = model->type == 1;
    B3copyUnlessGiven<B3_V30, &B3model::noia>(model, nChannel ? 1.0e20 : 9.9e18);
    B3copyUnlessGiven<B3_V30, &B3model::noib>(model, nChannel ? 5.0e4 : 2.4e3);
    B3copyUnlessGiven<B3_V30, &B3model::noic>(model, nChannel ? -1.4e-12 : 1.4e-12);
}

void BSIM3v0modelDefaults(BSIM3v0model* model, const CircuitRecord* circuit)
{
    DEVapplyDefaults(BSIM3v0modelTable, model);
    BSIM3v0typeAndOxide(model);
    BSIM3v0dependentDefaults(model, circuit);
    BSIM3v0overlapCapacitances(model);
    BSIM3v0noiseDefaults(model);
}

// Step 2.2: the instance defaults; nqsmod follows the model's.
void BSIM3v0instanceDefaults(int modelNqsMod, BSIM3v0instance* here)
{
    DEVapplyDefaults(BSIM3v0instanceTable, here);
    B3zeroInitialBias<BSIM3v0instanceTable>(here);
    if (!DEVisGiven<BSIM3v0instanceTable, &BSIM3v0instance::nqsMod>(here))
        here->nqsMod = modelNqsMod;
}

// Steps 2.3 and 2.4: the internal node behind a series resistance. A node
// equal to its terminal's (none made before) counts as none.
ErrorCode BSIM3v0seriesNode(CircuitRecord* circuit, BSIM3v0instance* here, int* internal, int terminal, double squares,
    double rsh, const char* suffix)
{
    if (rsh > 0.0 && squares > 0.0) {
        if (*internal == terminal)
            *internal = 0;
        return DEVinternalNode(circuit, internal, here->head.header.instanceName, suffix, terminal);
    }
    *internal = terminal;
    return ERR_OK;
}

// Steps 2.3 to 2.5; a charge node of an earlier setup stays while nqsMod
// is set.
ErrorCode BSIM3v0internalNodes(double rsh, BSIM3v0instance* here, CircuitRecord* circuit)
{
    const int* t = here->head.header.terminalNodes;
    if (ErrorCode error
        = BSIM3v0seriesNode(circuit, here, &here->head.drainPrimeNode, t[MOS_DRAIN_TERMINAL], here->nrd, rsh, "drain"))
        return error;
    if (ErrorCode error = BSIM3v0seriesNode(
            circuit, here, &here->head.sourcePrimeNode, t[MOS_SOURCE_TERMINAL], here->nrs, rsh, "source"))
        return error;
    if (here->nqsMod == 0) {
        here->chargeNode = 0;
        return ERR_OK;
    }
    return DEVinternalNode(circuit, &here->chargeNode, here->head.header.instanceName, "charge", 0, false);
}

// Step 2.6: without a charge node the nine charge elements are the trash
// element (row or column 0).
ErrorCode BSIM3v0getElements(SparseMatrix* matrix, BSIM3v0instance* here)
{
    const int* t = here->head.header.terminalNodes;
    const int d = t[MOS_DRAIN_TERMINAL];
    const int g = t[MOS_GATE_TERMINAL];
    const int s = t[MOS_SOURCE_TERMINAL];
    const int b = t[MOS_BULK_TERMINAL];
    const int dp = here->head.drainPrimeNode;
    const int sp = here->head.sourcePrimeNode;
    const int q = here->chargeNode;
    // Columns: row node, column node; in the order of the element enum.
    const int positions[BSIM3V0_ELEMENT_COUNT][2] = {
        { d, d },
        { g, g },
        { s, s },
        { b, b },
        { dp, dp },
        { sp, sp },
        { d, dp },
        { g, b },
        { g, dp },
        { g, sp },
        { s, sp },
        { b, dp },
        { b, sp },
        { dp, sp },
        { dp, d },
        { b, g },
        { dp, g },
        { sp, g },
        { sp, s },
        { dp, b },
        { sp, b },
        { sp, dp },
        { q, q },
        { q, dp },
        { q, sp },
        { q, g },
        { q, b },
        { dp, q },
        { sp, q },
        { g, q },
        { b, q },
    };
    for (int k = 0; k < BSIM3V0_ELEMENT_COUNT; k++) {
        if (!(here->elements[k] = sparse_element_at(matrix, positions[k][0], positions[k][1])))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

} // namespace

ErrorCode BSIM3v0prepareInstance(
    SparseMatrix* matrix, double rsh, int modelNqsMod, BSIM3v0instance* here, CircuitRecord* circuit, int* stateCount)
{
    B3claimStates(&here->head.header, BSIM3V0_STATE_COUNT, stateCount);
    BSIM3v0instanceDefaults(modelNqsMod, here);
    if (ErrorCode error = BSIM3v0internalNodes(rsh, here, circuit))
        return error;
    return BSIM3v0getElements(matrix, here);
}

ErrorCode BSIM3v0prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<BSIM3v0model>(head, [circuit](BSIM3v0model* model) { BSIM3v0modelDefaults(model, circuit); });
    return DEVvisitAll<BSIM3v0model, BSIM3v0instance>(head, [&](BSIM3v0model* model, BSIM3v0instance* here) {
        return BSIM3v0prepareInstance(matrix, model->rsh, model->nqsMod, here, circuit, stateCount);
    });
}
