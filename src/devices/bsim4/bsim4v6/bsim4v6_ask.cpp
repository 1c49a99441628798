// Asking the BSIM4v6 parameters: the rows of its tables (bsim4v6_param.cpp);
// the channel-type flags cannot be asked. And the values reachable by id
// only: the initial voltages, the node numbers, more state slots and the
// series conductances.
#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"

namespace {

// A state slot of the instance; refused before the state vectors exist.
ErrorCode BSIM4v6askState(const CircuitRecord* circuit, const BSIM4v6instance* here, int slot, ParamValue* value)
{
    // Both a null circuit and a circuit without state vector 0 end in ERR_NO_PARAM, with value
    // left untouched.
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    if (!state0)
        return ERR_NO_PARAM;
    // The slot counts from the instance's own base: with stateBase 58, slot 3 reads state0[61].
    value->rValue = state0[here->header.stateBase + slot];
    return ERR_OK;
}

// Node numbers go out through iValue and real values through rValue, so the caller must read the
// member that fits the id.
ErrorCode BSIM4v6askNode(int node, ParamValue* value)
{
    value->iValue = node;
    return ERR_OK;
}

ErrorCode BSIM4v6askReal(double x, ParamValue* value)
{
    value->rValue = x;
    return ERR_OK;
}

// The ids without a row.
ErrorCode BSIM4v6askById(const CircuitRecord* circuit, const BSIM4v6instance* here, int id, ParamValue* value)
{
    // The terminal order is fixed: 0 drain, 1 external gate, 2 source, 3 bulk, as the cases below
    // use it.
    const int* t = here->header.terminalNodes;
    switch (id) {
    case BSIM4v6_IC_VDS: return BSIM4v6askReal(here->icVDS, value);
    case BSIM4v6_IC_VGS: return BSIM4v6askReal(here->icVGS, value);
    case BSIM4v6_IC_VBS: return BSIM4v6askReal(here->icVBS, value);
    case BSIM4v6_DNODE: return BSIM4v6askNode(t[0], value);
    case BSIM4v6_GNODEEXT: return BSIM4v6askNode(t[1], value);
    case BSIM4v6_SNODE: return BSIM4v6askNode(t[2], value);
    case BSIM4v6_BNODE: return BSIM4v6askNode(t[3], value);
    case BSIM4v6_DNODEPRIME: return BSIM4v6askNode(here->dNodePrime, value);
    case BSIM4v6_GNODEPRIME: return BSIM4v6askNode(here->gNodePrime, value);
    case BSIM4v6_GNODEMID: return BSIM4v6askNode(here->gNodeMid, value);
    case BSIM4v6_SNODEPRIME: return BSIM4v6askNode(here->sNodePrime, value);
    case BSIM4v6_BNODEPRIME: return BSIM4v6askNode(here->bNodePrime, value);
    case BSIM4v6_DBNODE: return BSIM4v6askNode(here->dbNode, value);
    case BSIM4v6_SBNODE: return BSIM4v6askNode(here->sbNode, value);
    // Unlike the conductances below, state values are returned as stored, without the factor m.
    case BSIM4v6_VBD: return BSIM4v6askState(circuit, here, BSIM4v6_STATE_VBD, value);
    case BSIM4v6_CQB: return BSIM4v6askState(circuit, here, BSIM4v6_STATE_CQB, value);
    case BSIM4v6_CQG: return BSIM4v6askState(circuit, here, BSIM4v6_STATE_CQG, value);
    case BSIM4v6_CQD: return BSIM4v6askState(circuit, here, BSIM4v6_STATE_CQD, value);
    case BSIM4v6_QBS: return BSIM4v6askState(circuit, here, BSIM4v6_STATE_QBS, value);
    case BSIM4v6_QBD: return BSIM4v6askState(circuit, here, BSIM4v6_STATE_QBD, value);
    // The stored conductance leaves out the multiplier, so it is applied here: 0.01 with m = 4
    // answers 0.04.
    case BSIM4v6_SOURCECONDUCT: return BSIM4v6askReal(here->sourceConductance * here->m, value);
    case BSIM4v6_DRAINCONDUCT: return BSIM4v6askReal(here->drainConductance * here->m, value);
    default: return ERR_NO_PARAM;
    }
}

// Lists the state values that BSIM4v6ask must guard before the table lookup. The slots in
// BSIM4v6askById need no entry, since BSIM4v6askState makes the same test itself.
bool BSIM4v6isStateRow(int id)
{
    return id == BSIM4v6_VBS || id == BSIM4v6_VGS || id == BSIM4v6_VDS || id == BSIM4v6_QDEF;
}

} // namespace

ErrorCode BSIM4v6ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const BSIM4v6instance*>(instance);
    // A state value before the state vectors exist is refused, not 0.
    if (BSIM4v6isStateRow(id) && !(circuit && circuit->stateVectors[0]))
        return ERR_NO_PARAM;
    ErrorCode done = DEVaskParam(BSIM4v6instanceTable, circuit, here, id, value);
    // The table has precedence: the switch is tried only when the lookup answers ERR_NO_PARAM, and
    // any other result skips it.
    if (done == ERR_NO_PARAM)
        return BSIM4v6askById(circuit, here, id, value);
    // DEV_KIND_ROW is a lookup result meant for this function, not for its caller, so it leaves as
    // ERR_NO_PARAM.
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}

// Unlike the instance ask, this has no second lookup by id: what the model table does not answer
// stays refused.
ErrorCode BSIM4v6modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const BSIM4v6model*>(header);
    ErrorCode done = DEVaskParam(BSIM4v6modelTable, circuit, model, id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}
