// Preparing BSIM3: the defaults of every model and instance, the oxide,
// overlap and fringe capacitances, 17 state slots for every instance this
// process owns, the internal drain, source and charge nodes, the 31 matrix
// elements, the thread count of the parallel load and the one array of all
// BSIM3 instances over which that load runs. A second preparation (the
// pole-zero analysis) keeps the internal nodes and takes the elements of
// its new matrix.
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "devices/bsim3/common/b3_constants.h"

#include "circuit/util/memory.h"
#include "devices/bsim3/common/b3_defaults.h"
#include "devices/bsim3/common/b3_setup.h"
#include "devices/common/dev_node.h"
#include "devices/common/dev_parallel.h"
#include "devices/common/dev_visit.h"
#include "frontend/vars/variables.h"

#include <cmath>
#include <cstdio>

namespace {

char BSIM3defaultVersion[] = "3.3.0";

// Steps 1 and 2: the selectors and the channel type, the version, the
// oxide thickness and its capacitance (from tox whether given or not).
void BSIM3selectorsAndOxide(BSIM3model* model)
{
    if (!B3given<B3_V33, &B3model::type>(model))
        model->type = 1;
    if (B3given<B3_V33, &B3model::acnqsMod>(model) && model->acnqsMod != 0 && model->acnqsMod != 1) {
        model->acnqsMod = 0;
        std::printf("Warning: acnqsMod has been set to its default value: 0.\n");
    }
    // Out of range, the evaluation uses the defaults; the asked value stays.
    model->capModUsed = model->capMod >= 0 && model->capMod <= 3 ? model->capMod : 3;
    model->noiModUsed = model->noiMod >= 1 && model->noiMod <= 6 ? model->noiMod : 1;
    if (!B3given<B3_V33, &B3model::version>(model))
        model->version = BSIM3defaultVersion;
    model->cox = B3_EPSOX / model->tox;
    B3copyUnlessGiven<B3_V33, &B3model::toxm>(model, model->tox);
}

// Step 10: the instance defaults; an acnqsmod other than 0 or 1 takes the
// model's.
void BSIM3instanceDefaults(const BSIM3model* model, BSIM3instance* here)
{
    DEVapplyDefaults(BSIM3instanceTable, here);
    B3zeroInitialBias<BSIM3instanceTable>(here);
    if (!DEVisGiven<BSIM3instanceTable, &BSIM3instance::acnqsMod>(here)) {
        here->acnqsMod = model->acnqsMod;
    } else if (here->acnqsMod != 0 && here->acnqsMod != 1) {
        here->acnqsMod = model->acnqsMod;
        std::printf("Warning: acnqsMod has been set to its global value %d.\n", model->acnqsMod);
    }
}

// Steps 11 and 12: the internal node behind a series resistance. A node
// equal to its terminal's (none made before) counts as none, so that a
// resistance that became positive since gets its node.
ErrorCode BSIM3seriesNode(CircuitRecord* circuit, BSIM3instance* here, int* internal, int terminal, double squares,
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

// Steps 11 to 13.
ErrorCode BSIM3internalNodes(const BSIM3model* model, BSIM3instance* here, CircuitRecord* circuit)
{
    const int* t = here->head.header.terminalNodes;
    if (ErrorCode error = BSIM3seriesNode(
            circuit, here, &here->head.drainPrimeNode, t[MOS_DRAIN_TERMINAL], here->nrd, model->rsh, "drain"))
        return error;
    if (ErrorCode error = BSIM3seriesNode(
            circuit, here, &here->head.sourcePrimeNode, t[MOS_SOURCE_TERMINAL], here->nrs, model->rsh, "source"))
        return error;
    if (here->nqsMod == 0) {
        here->chargeNode = 0;
        return ERR_OK;
    }
    return DEVinternalNode(circuit, &here->chargeNode, here->head.header.instanceName, "charge", 0, false);
}

// Step 14: without a charge node the nine charge elements are the trash
// element (row or column 0).
ErrorCode BSIM3getElements(SparseMatrix* matrix, BSIM3instance* here)
{
    static_assert(static_cast<int>(BSIM3_ELEMENT_COUNT) == static_cast<int>(B3_ELEMENT_COUNT));
    return B3getElements(matrix, here->head, here->chargeNode, here->elements);
}

ErrorCode BSIM3prepareInstance(
    SparseMatrix* matrix, BSIM3model* model, BSIM3instance* here, CircuitRecord* circuit, int* stateCount)
{
    B3claimStates(&here->head.header, BSIM3_STATE_COUNT, stateCount);
    BSIM3instanceDefaults(model, here);
    if (ErrorCode error = BSIM3internalNodes(model, here, circuit))
        return error;
    return BSIM3getElements(matrix, here);
}

} // namespace

ErrorCode BSIM3prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    if (!head)
        return ERR_OK;
    DEVvisitModels<BSIM3model>(
        head, [circuit](BSIM3model* model) { B3modelDefaults<B3_V33, BSIM3selectorsAndOxide>(model, circuit); });
    if (ErrorCode error = DEVvisitAll<BSIM3model, BSIM3instance>(head, [&](BSIM3model* model, BSIM3instance* here) {
            return BSIM3prepareInstance(matrix, model, here, circuit, stateCount);
        }))
        return error;
    // Steps 15 and 16.
    DEVparallelThreadCount("BSIM3");
    DEVbuildInstanceArray<BSIM3model, BSIM3instance>(head);
    return ERR_OK;
}
