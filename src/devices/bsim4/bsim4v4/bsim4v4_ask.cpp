// Asking the BSIM4v4 parameters: the rows of its tables (bsim4v4_param.cpp);
// the channel-type flags cannot be asked. And the values reachable by id
// only: the initial voltages, the node numbers, more state slots and the
// series conductances.
#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"

namespace {

// A state slot of the instance; refused before the state vectors exist.
ErrorCode BSIM4v4askState(const CircuitRecord* circuit, const BSIM4v4instance* here, int slot, ParamValue* value)
{
    // A null circuit and a circuit whose first state vector is missing take the same path, so a
    // caller may pass either and gets ERR_NO_PARAM with value left untouched.
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    if (!state0)
        return ERR_NO_PARAM;
    // Slot numbers count from the instance's own base in the shared vector: with stateBase 100,
    // slot 3 reads state0[103].
    value->rValue = state0[here->header.stateBase + slot];
    return ERR_OK;
}

ErrorCode BSIM4v4askNode(int node, ParamValue* value)
{
    // Node numbers go out through iValue, while voltages, charges and conductances use rValue; the
    // caller has to read the member that fits the id.
    value->iValue = node;
    return ERR_OK;
}

ErrorCode BSIM4v4askReal(double x, ParamValue* value)
{
    value->rValue = x;
    return ERR_OK;
}

// The ids without a row.
ErrorCode BSIM4v4askById(const CircuitRecord* circuit, const BSIM4v4instance* here, int id, ParamValue* value)
{
    // The four external nodes come from the header's terminal array, in the order drain, gate,
    // source, bulk; the internal nodes are fields of the instance itself.
    const int* t = here->header.terminalNodes;
    switch (id) {
    case BSIM4v4_IC_VDS: return BSIM4v4askReal(here->icVDS, value);
    case BSIM4v4_IC_VGS: return BSIM4v4askReal(here->icVGS, value);
    case BSIM4v4_IC_VBS: return BSIM4v4askReal(here->icVBS, value);
    case BSIM4v4_DNODE: return BSIM4v4askNode(t[0], value);
    case BSIM4v4_GNODEEXT: return BSIM4v4askNode(t[1], value);
    case BSIM4v4_SNODE: return BSIM4v4askNode(t[2], value);
    case BSIM4v4_BNODE: return BSIM4v4askNode(t[3], value);
    case BSIM4v4_DNODEPRIME: return BSIM4v4askNode(here->dNodePrime, value);
    case BSIM4v4_GNODEPRIME: return BSIM4v4askNode(here->gNodePrime, value);
    case BSIM4v4_GNODEMID: return BSIM4v4askNode(here->gNodeMid, value);
    case BSIM4v4_SNODEPRIME: return BSIM4v4askNode(here->sNodePrime, value);
    case BSIM4v4_BNODEPRIME: return BSIM4v4askNode(here->bNodePrime, value);
    case BSIM4v4_DBNODE: return BSIM4v4askNode(here->dbNode, value);
    case BSIM4v4_SBNODE: return BSIM4v4askNode(here->sbNode, value);
    case BSIM4v4_VBD: return BSIM4v4askState(circuit, here, BSIM4v4_STATE_VBD, value);
    case BSIM4v4_CQB: return BSIM4v4askState(circuit, here, BSIM4v4_STATE_CQB, value);
    case BSIM4v4_CQG: return BSIM4v4askState(circuit, here, BSIM4v4_STATE_CQG, value);
    case BSIM4v4_CQD: return BSIM4v4askState(circuit, here, BSIM4v4_STATE_CQD, value);
    case BSIM4v4_QBS: return BSIM4v4askState(circuit, here, BSIM4v4_STATE_QBS, value);
    case BSIM4v4_QBD: return BSIM4v4askState(circuit, here, BSIM4v4_STATE_QBD, value);
    // The stored conductance is for one device, so it is multiplied by m: 0.01 with m = 4 is
    // reported as 0.04. The state values above are returned without this factor.
    case BSIM4v4_SOURCECONDUCT: return BSIM4v4askReal(here->sourceConductance * here->m, value);
    case BSIM4v4_DRAINCONDUCT: return BSIM4v4askReal(here->drainConductance * here->m, value);
    default: return ERR_NO_PARAM;
    }
}

// Lists the ids that need the state vectors but are looked up in the table. VBD and the charge ids
// are absent because BSIM4v4askState makes the same test for them.
bool BSIM4v4isStateRow(int id)
{
    return id == BSIM4v4_VBS || id == BSIM4v4_VGS || id == BSIM4v4_VDS;
}

} // namespace

ErrorCode BSIM4v4ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const BSIM4v4instance*>(instance);
    // A state value before the state vectors exist is refused, not 0.
    if (BSIM4v4isStateRow(id) && !(circuit && circuit->stateVectors[0]))
        return ERR_NO_PARAM;
    // The table is tried first, and only its ERR_NO_PARAM leads on to the ids handled by the
    // switch.
    ErrorCode done = DEVaskParam(BSIM4v4instanceTable, circuit, here, id, value);
    if (done == ERR_NO_PARAM)
        return BSIM4v4askById(circuit, here, id, value);
    // DEV_KIND_ROW is turned into ERR_NO_PARAM so that callers don't see it; every other code
    // passes through unchanged.
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}

ErrorCode BSIM4v4modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const BSIM4v4model*>(header);
    ErrorCode done = DEVaskParam(BSIM4v4modelTable, circuit, model, id, value);
    // Unlike the instance side, there is no second lookup by id here.
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}
