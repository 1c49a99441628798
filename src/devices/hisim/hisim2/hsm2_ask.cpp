// Asking HiSIM2's instance and model parameters: the rows of its tables
// (hsm2_param.cpp), and the values asked by ids without a row: the
// initial voltages, the node numbers, state slots and the series
// conductances.
#include "devices/hisim/hisim2/hsm2_defs.h"

namespace {

// Reads one slot of the instance from state vector 0: slots count from the instance's stateBase,
// so HSM2_st_cqb (9) with a stateBase of 36 is entry 45. Without a circuit or a state vector the
// answer is 0.0, which the caller returns with ERR_OK.
double HSM2state(const CircuitRecord* circuit, const HSM2instance* here, int slot)
{
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    return state0 ? state0[here->header.stateBase + slot] : 0.0;
}

} // namespace

ErrorCode HSM2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const HSM2instance*>(instance);
    const ErrorCode done = HSM2askByTable(circuit, here, id, value);
    // Both codes go on to the switch; any other result of the table, success or error, is final.
    if (done != DEV_KIND_ROW && done != ERR_NO_PARAM)
        return done;
    switch (id) {
    case HSM2_IC_VBS: value->rValue = here->HSM2_icVBS; return ERR_OK;
    case HSM2_IC_VDS: value->rValue = here->HSM2_icVDS; return ERR_OK;
    case HSM2_IC_VGS: value->rValue = here->HSM2_icVGS; return ERR_OK;
    case HSM2_DNODE:
    case HSM2_GNODE:
    case HSM2_SNODE:
    // Relies on the four ids being consecutive in the order of terminalNodes (drain, gate, source,
    // bulk): HSM2_SNODE gives 343 - 341 = 2.
    case HSM2_BNODE: value->iValue = here->header.terminalNodes[id - HSM2_DNODE]; return ERR_OK;
    case HSM2_DNODEPRIME: value->iValue = here->dNodePrime; return ERR_OK;
    case HSM2_SNODEPRIME: value->iValue = here->sNodePrime; return ERR_OK;
    case HSM2_VBD:
    case HSM2_VBS:
    case HSM2_VGS:
    // The ids 347 to 350 run in the order of slots 0 to 3, so HSM2_VGS reads slot 2; reordering
    // either enum breaks this.
    case HSM2_VDS: value->rValue = HSM2state(circuit, here, HSM2_st_vbd + (id - HSM2_VBD)); return ERR_OK;
    case HSM2_CQB: value->rValue = HSM2state(circuit, here, HSM2_st_cqb); return ERR_OK;
    case HSM2_CQG: value->rValue = HSM2state(circuit, here, HSM2_st_cqg); return ERR_OK;
    case HSM2_CQD: value->rValue = HSM2state(circuit, here, HSM2_st_cqd); return ERR_OK;
    case HSM2_QBS: value->rValue = HSM2state(circuit, here, HSM2_st_qbs); return ERR_OK;
    case HSM2_QBD: value->rValue = HSM2state(circuit, here, HSM2_st_qbd); return ERR_OK;
    case HSM2_SOURCECONDUCT: value->rValue = here->HSM2_sourceConductance; return ERR_OK;
    case HSM2_DRAINCONDUCT: value->rValue = here->HSM2_drainConductance; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode HSM2modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    // No switch follows here, so the table's result goes straight through DEVnoKindRow.
    return DEVnoKindRow(HSM2askByTable(circuit, reinterpret_cast<const HSM2model*>(model), id, value));
}
