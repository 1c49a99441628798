// Asking the BSIM4v5 parameters: the rows of its tables (bsim4v5_param.cpp);
// the channel-type flags cannot be asked. And the values reachable by id
// only: the initial voltages, the node numbers, more state slots and the
// series conductances.
#include "devices/bsim4/bsim4v5/bsim4v5_defs.h"

namespace {

// A state slot of the instance; refused before the state vectors exist.
ErrorCode BSIM4v5askState(const CircuitRecord* circuit, const BSIM4v5instance* here, int slot, ParamValue* value)
{
    // Both a null circuit and a missing vector end up as a null state0, so the one test below
    // covers the two cases.
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    if (!state0)
        return ERR_NO_PARAM;
    // The slot number is relative to the instance: with stateBase 58 and slot 3 the value read is
    // state0[61].
    value->rValue = state0[here->header.stateBase + slot];
    return ERR_OK;
}

// Node numbers go into iValue, whereas the state and real helpers fill rValue, so the caller has
// to pick the field by the id it asked for.
ErrorCode BSIM4v5askNode(int node, ParamValue* value)
{
    value->iValue = node;
    return ERR_OK;
}

ErrorCode BSIM4v5askReal(double x, ParamValue* value)
{
    value->rValue = x;
    return ERR_OK;
}

// The ids without a row.
ErrorCode BSIM4v5askById(const CircuitRecord* circuit, const BSIM4v5instance* here, int id, ParamValue* value)
{
    // The external terminals are stored in the order drain, gate, source, body; the internal nodes
    // have fields of their own.
    const int* t = here->header.terminalNodes;
    switch (id) {
    case BSIM4v5_IC_VDS: return BSIM4v5askReal(here->icVDS, value);
    case BSIM4v5_IC_VGS: return BSIM4v5askReal(here->icVGS, value);
    case BSIM4v5_IC_VBS: return BSIM4v5askReal(here->icVBS, value);
    case BSIM4v5_DNODE: return BSIM4v5askNode(t[0], value);
    case BSIM4v5_GNODEEXT: return BSIM4v5askNode(t[1], value);
    case BSIM4v5_SNODE: return BSIM4v5askNode(t[2], value);
    case BSIM4v5_BNODE: return BSIM4v5askNode(t[3], value);
    case BSIM4v5_DNODEPRIME: return BSIM4v5askNode(here->dNodePrime, value);
    case BSIM4v5_GNODEPRIME: return BSIM4v5askNode(here->gNodePrime, value);
    case BSIM4v5_GNODEMID: return BSIM4v5askNode(here->gNodeMid, value);
    case BSIM4v5_SNODEPRIME: return BSIM4v5askNode(here->sNodePrime, value);
    case BSIM4v5_BNODEPRIME: return BSIM4v5askNode(here->bNodePrime, value);
    case BSIM4v5_DBNODE: return BSIM4v5askNode(here->dbNode, value);
    case BSIM4v5_SBNODE: return BSIM4v5askNode(here->sbNode, value);
    case BSIM4v5_VBD: return BSIM4v5askState(circuit, here, BSIM4v5_STATE_VBD, value);
    case BSIM4v5_CQB: return BSIM4v5askState(circuit, here, BSIM4v5_STATE_CQB, value);
    case BSIM4v5_CQG: return BSIM4v5askState(circuit, here, BSIM4v5_STATE_CQG, value);
    case BSIM4v5_CQD: return BSIM4v5askState(circuit, here, BSIM4v5_STATE_CQD, value);
    case BSIM4v5_QBS: return BSIM4v5askState(circuit, here, BSIM4v5_STATE_QBS, value);
    case BSIM4v5_QBD: return BSIM4v5askState(circuit, here, BSIM4v5_STATE_QBD, value);
    // The record holds the conductance without the factor m, so it is applied here: 0.02 with m =
    // 3 reports 0.06.
    case BSIM4v5_SOURCECONDUCT: return BSIM4v5askReal(here->sourceConductance * here->m, value);
    case BSIM4v5_DRAINCONDUCT: return BSIM4v5askReal(here->drainConductance * here->m, value);
    default: return ERR_NO_PARAM;
    }
}

// These ids do have table rows, so they never reach BSIM4v5askState and its null test; BSIM4v5ask
// guards them with this list instead. A new row that reads the state vector must be added here
// too.
bool BSIM4v5isStateRow(int id)
{
    return id == BSIM4v5_VBS || id == BSIM4v5_VGS || id == BSIM4v5_VDS || id == BSIM4v5_QDEF;
}

} // namespace

ErrorCode BSIM4v5ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    // The cast relies on the header being the first member of the instance record.
    const auto* here = reinterpret_cast<const BSIM4v5instance*>(instance);
    // A state value before the state vectors exist is refused, not 0.
    if (BSIM4v5isStateRow(id) && !(circuit && circuit->stateVectors[0]))
        return ERR_NO_PARAM;
    // The table is tried first, and only ERR_NO_PARAM leads on to the lookup by id; any other
    // result is final.
    ErrorCode done = DEVaskParam(BSIM4v5instanceTable, circuit, here, id, value);
    if (done == ERR_NO_PARAM)
        return BSIM4v5askById(circuit, here, id, value);
    // DEV_KIND_ROW is an internal marker, turned into an ordinary refusal so that callers never
    // see it.
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}

// Unlike the instance query, this one has no second lookup: an id the table refuses stays refused.
ErrorCode BSIM4v5modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const BSIM4v5model*>(header);
    ErrorCode done = DEVaskParam(BSIM4v5modelTable, circuit, model, id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}
