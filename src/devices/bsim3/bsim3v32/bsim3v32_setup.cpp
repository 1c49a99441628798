// Preparing BSIM3v32: the defaults of every model and instance, the
// version code, the oxide, overlap and fringe capacitances, 17 state slots
// for every instance this process owns, the internal drain, source and
// charge nodes, and the 31 matrix elements. A second preparation (the
// pole-zero analysis) keeps the internal nodes and takes the elements of
// its new matrix. The initial voltages not given come from the solution.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "devices/bsim3/common/b3_constants.h"

#include "devices/bsim3/common/b3_defaults.h"
#include "devices/bsim3/common/b3_setup.h"
#include "devices/common/dev_node.h"
#include "devices/common/dev_visit.h"

#include <cstring>

namespace {

char BSIM3v32defaultVersion[] = "3.2.4";

// The code of a version text, compared whole and case-sensitive: 324, 323,
// 322, 32, or 0 for any other text.
int BSIM3v32versionCode(const char* version)
{
    // Columns: text, code.
    const struct {
        const char* text;
        int code;
    } codes[] = {
        { "3.2.4", 324 },
        { "3.24", 324 },
        { "3.2.3", 323 },
        { "3.23", 323 },
        { "3.2.2", 322 },
        { "3.22", 322 },
        { "3.2", 32 },
        { "3.20", 32 },
    };
    static_assert(std::size(codes) == 8);
    for (const auto& c : codes) {
        if (version && std::strcmp(version, c.text) == 0)
            return c.code;
    }
    return 0;
}

// Steps 1 to 3: the channel type, the version and its code (and the
// capacitance and noise selectors in use), the oxide
// thickness and its capacitance (from tox whether given or not).
void BSIM3v32selectorsAndOxide(BSIM3v32model* model)
{
    if (!B3given<B3_V32, &B3model::type>(model))
        model->type = 1;
    if (!B3given<B3_V32, &B3model::version>(model))
        model->version = BSIM3v32defaultVersion;
    model->versionCode = BSIM3v32versionCode(model->version);
    model->capModUsed = model->capMod >= 0 && model->capMod <= 3 ? model->capMod : 3;
    model->noiModUsed = model->noiMod >= 1 && model->noiMod <= 4 ? model->noiMod : 1;
    model->cox = B3_EPSOX / model->tox;
    B3copyUnlessGiven<B3_V32, &B3model::toxm>(model, model->tox);
}

// Instance step 2: the table's defaults; nrd and nrs are 1 squares under
// acm 0, else 0.
void BSIM3v32instanceDefaults(const BSIM3v32model* model, BSIM3v32instance* here)
{
    DEVapplyDefaults(BSIM3v32instanceTable, here);
    const double squares = model->acm == 0 ? 1.0 : 0.0;
    if (!DEVisGiven<BSIM3v32instanceTable, &BSIM3v32instance::nrd>(here))
        here->nrd = squares;
    if (!DEVisGiven<BSIM3v32instanceTable, &BSIM3v32instance::nrs>(here))
        here->nrs = squares;
    B3zeroInitialBias<BSIM3v32instanceTable>(here);
}

// Instance steps 3 and 4: a series resistance of the sheet (rsh with
// squares or hdif), of the LDD (rd with ldif or ld) or of the contact
// (rdc) asks for an internal node; a non-zero node number already there
// (made before, or a fifth terminal bound to that place) is kept.
ErrorCode BSIM3v32seriesNode(CircuitRecord* circuit, BSIM3v32instance* here, int* internal, int terminal, bool needed,
    const char* suffix, bool copyNodeset)
{
    if (!needed) {
        *internal = terminal;
        return ERR_OK;
    }
    return DEVinternalNode(circuit, internal, here->head.header.instanceName, suffix, terminal, copyNodeset);
}

// Instance steps 3 to 5. The nodeset copy asks for at least one terminal
// (drain) or three (source): a four-terminal kind has both.
ErrorCode BSIM3v32internalNodes(const BSIM3v32model* m, BSIM3v32instance* here, CircuitRecord* circuit)
{
    const int* t = here->head.header.terminalNodes;
    const bool sheet = m->rsh > 0.0;
    const bool drain = (sheet && here->nrd > 0.0) || (sheet && m->hdif > 0.0) || (m->rd > 0.0 && m->ldif > 0.0)
        || (m->rd > 0.0 && m->ld > 0.0) || m->rdc > 0.0;
    const bool source = (sheet && here->nrs > 0.0) || (sheet && m->hdif > 0.0) || (m->rs > 0.0 && m->ldif > 0.0)
        || (m->rs > 0.0 && m->ld > 0.0) || m->rsc > 0.0;
    if (ErrorCode error
        = BSIM3v32seriesNode(circuit, here, &here->head.drainPrimeNode, t[MOS_DRAIN_TERMINAL], drain, "drain", true))
        return error;
    if (ErrorCode error = BSIM3v32seriesNode(
            circuit, here, &here->head.sourcePrimeNode, t[MOS_SOURCE_TERMINAL], source, "source", true))
        return error;
    if (here->nqsMod == 0) {
        here->chargeNode = 0;
        return ERR_OK;
    }
    return DEVinternalNode(circuit, &here->chargeNode, here->head.header.instanceName, "charge", 0, false);
}

ErrorCode BSIM3v32prepareInstance(
    SparseMatrix* matrix, BSIM3v32model* model, BSIM3v32instance* here, CircuitRecord* circuit, int* stateCount)
{
    B3claimStates(&here->head.header, BSIM3V32_STATE_COUNT, stateCount);
    BSIM3v32instanceDefaults(model, here);
    if (ErrorCode error = BSIM3v32internalNodes(model, here, circuit))
        return error;
    static_assert(static_cast<int>(BSIM3V32_ELEMENT_COUNT) == static_cast<int>(B3_ELEMENT_COUNT));
    return B3getElements(matrix, here->head, here->chargeNode, here->elements);
}

} // namespace

ErrorCode BSIM3v32prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<BSIM3v32model>(
        head, [circuit](BSIM3v32model* model) { B3modelDefaults<B3_V32, BSIM3v32selectorsAndOxide>(model, circuit); });
    return DEVvisitAll<BSIM3v32model, BSIM3v32instance>(head, [&](BSIM3v32model* model, BSIM3v32instance* here) {
        return BSIM3v32prepareInstance(matrix, model, here, circuit, stateCount);
    });
}

ErrorCode BSIM3v32initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return B3initialCond<BSIM3v32instanceTable, BSIM3v32model, BSIM3v32instance>(head, circuit);
}
