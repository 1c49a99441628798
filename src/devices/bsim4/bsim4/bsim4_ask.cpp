// Asking the BSIM4 parameters: the rows of its tables (bsim4_param.cpp);
// the channel-type flags cannot be asked. And the values reachable by id
// only: the initial voltages, the node numbers, more state slots and the
// series conductances.
#include "devices/bsim4/bsim4/bsim4_defs.h"

namespace {

// A state slot of the instance; refused before the state vectors exist.
ErrorCode BSIM4askState(const CircuitRecord* circuit, const BSIM4instance* here, int slot, ParamValue* value)
{
    // A null circuit and a circuit whose first state vector is still null end in the same refusal,
    // and value is left unwritten.
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    if (!state0)
        return ERR_NO_PARAM;
    // Slots count from the instance's own base: with stateBase 58, slot 3 reads state0[61].
    value->rValue = state0[here->header.stateBase + slot];
    return ERR_OK;
}

// Node numbers go out through the integer member, unlike the other values here; the constant
// ERR_OK lets each case of the switch below be a single return.
ErrorCode BSIM4askNode(int node, ParamValue* value)
{
    value->iValue = node;
    return ERR_OK;
}

ErrorCode BSIM4askReal(double x, ParamValue* value)
{
    value->rValue = x;
    return ERR_OK;
}

// The ids without a row.
ErrorCode BSIM4askById(const CircuitRecord* circuit, const BSIM4instance* here, int id, ParamValue* value)
{
    // Terminal order is drain, external gate, source, body.
    const int* t = here->header.terminalNodes;
    switch (id) {
    case BSIM4_IC_VDS: return BSIM4askReal(here->icVDS, value);
    case BSIM4_IC_VGS: return BSIM4askReal(here->icVGS, value);
    case BSIM4_IC_VBS: return BSIM4askReal(here->icVBS, value);
    case BSIM4_DNODE: return BSIM4askNode(t[0], value);
    case BSIM4_GNODEEXT: return BSIM4askNode(t[1], value);
    case BSIM4_SNODE: return BSIM4askNode(t[2], value);
    case BSIM4_BNODE: return BSIM4askNode(t[3], value);
    case BSIM4_DNODEPRIME: return BSIM4askNode(here->dNodePrime, value);
    case BSIM4_GNODEPRIME: return BSIM4askNode(here->gNodePrime, value);
    case BSIM4_GNODEMID: return BSIM4askNode(here->gNodeMid, value);
    case BSIM4_SNODEPRIME: return BSIM4askNode(here->sNodePrime, value);
    case BSIM4_BNODEPRIME: return BSIM4askNode(here->bNodePrime, value);
    case BSIM4_DBNODE: return BSIM4askNode(here->dbNode, value);
    case BSIM4_SBNODE: return BSIM4askNode(here->sbNode, value);
    // From here to BSIM4_QBD a known id can still give ERR_NO_PARAM, the same code as an unknown
    // one, when no state vector exists.
    case BSIM4_VBD: return BSIM4askState(circuit, here, BSIM4_STATE_VBD, value);
    case BSIM4_CQB: return BSIM4askState(circuit, here, BSIM4_STATE_CQB, value);
    case BSIM4_CQG: return BSIM4askState(circuit, here, BSIM4_STATE_CQG, value);
    case BSIM4_CQD: return BSIM4askState(circuit, here, BSIM4_STATE_CQD, value);
    case BSIM4_QBS: return BSIM4askState(circuit, here, BSIM4_STATE_QBS, value);
    case BSIM4_QBD: return BSIM4askState(circuit, here, BSIM4_STATE_QBD, value);
    // Both conductances are scaled by m on reading: a stored 0.01 with m = 4 is reported as 0.04.
    case BSIM4_SOURCECONDUCT: return BSIM4askReal(here->sourceConductance * here->m, value);
    case BSIM4_DRAINCONDUCT: return BSIM4askReal(here->drainConductance * here->m, value);
    default: return ERR_NO_PARAM;
    }
}

// These ids are answered through the table, so the guard in BSIM4askState never sees them;
// BSIM4ask tests them before the lookup instead.
bool BSIM4isStateRow(int id)
{
    return id == BSIM4_VBS || id == BSIM4_VGS || id == BSIM4_VDS || id == BSIM4_QDEF;
}

} // namespace

ErrorCode BSIM4ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const BSIM4instance*>(instance);
    // A state value before the state vectors exist is refused, not 0.
    if (BSIM4isStateRow(id) && !(circuit && circuit->stateVectors[0]))
        return ERR_NO_PARAM;
    ErrorCode done = DEVaskParam(BSIM4instanceTable, circuit, here, id, value);
    // Only ERR_NO_PARAM leads on to the switch, so a table row takes precedence over a case with
    // the same id, and other errors pass straight to the caller.
    if (done == ERR_NO_PARAM)
        return BSIM4askById(circuit, here, id, value);
    // DEV_KIND_ROW stays internal: the caller sees ERR_NO_PARAM, and the switch is not tried.
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}

ErrorCode BSIM4modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const BSIM4model*>(header);
    // Models have no second lookup by id, so an ERR_NO_PARAM from the table is final.
    ErrorCode done = DEVaskParam(BSIM4modelTable, circuit, model, id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}
