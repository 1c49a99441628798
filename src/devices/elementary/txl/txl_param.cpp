// The simple lossy line's parameter tables and their set and ask operations.
#include "devices/elementary/txl/txl_defs.h"

namespace {

constexpr int RW_REAL = PARM_INOUT | PARM_REAL;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor TXLinstanceParams[] = {
    { "pos_node", TXL_POS_NODE, PARM_IN | PARM_INT, "Positive node of txl" },
    { "neg_node", TXL_NEG_NODE, PARM_IN | PARM_INT, "Negative node of txl" },
    { "length", TXL_LENGTH, RW_REAL, "length of line" },
};
const int TXLinstanceParamCount = sizeof(TXLinstanceParams) / sizeof(TXLinstanceParams[0]);
static_assert(sizeof(TXLinstanceParams) / sizeof(TXLinstanceParams[0]) == 3);

const ParamDescriptor TXLmodelParams[] = {
    { "r", TXL_MOD_R, RW_REAL, "resistance per length" },
    { "l", TXL_MOD_L, RW_REAL, "inductance per length" },
    { "c", TXL_MOD_C, RW_REAL, "capacitance per length" },
    { "g", TXL_MOD_G, RW_REAL, "conductance per length" },
    { "length", TXL_MOD_LENGTH, RW_REAL, "length" },
    { "txl", TXL_MOD_TXL, PARM_IN | PARM_FLAG, "Device is a txl model" },
};
const int TXLmodelParamCount = sizeof(TXLmodelParams) / sizeof(TXLmodelParams[0]);
static_assert(sizeof(TXLmodelParams) / sizeof(TXLmodelParams[0]) == 6);

ErrorCode TXLsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<TxlInstance*>(instance);
    switch (id) {
    case TXL_POS_NODE: instance->terminalNodes[0] = value->iValue; return ERR_OK;
    case TXL_NEG_NODE: instance->terminalNodes[1] = value->iValue; return ERR_OK;
    case TXL_LENGTH:
        here->length = value->rValue;
        here->flags |= TXL_LENGTH_GIVEN;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode TXLsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<TxlModel*>(header);
    switch (id) {
    case TXL_MOD_R:
        model->r = value->rValue;
        model->given |= TXL_R_GIVEN;
        return ERR_OK;
    case TXL_MOD_L:
        model->l = value->rValue;
        model->given |= TXL_L_GIVEN;
        return ERR_OK;
    case TXL_MOD_G:
        model->g = value->rValue;
        model->given |= TXL_G_GIVEN;
        return ERR_OK;
    case TXL_MOD_C:
        model->c = value->rValue;
        model->given |= TXL_C_GIVEN;
        return ERR_OK;
    case TXL_MOD_LENGTH:
        model->length = value->rValue;
        model->given |= TXL_LENGTH_MODEL_GIVEN;
        return ERR_OK;
    case TXL_MOD_TXL: return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode TXLask(CircuitRecord*, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<TxlInstance*>(instance);
    switch (id) {
    case TXL_POS_NODE: value->iValue = instance->terminalNodes[0]; return ERR_OK;
    case TXL_NEG_NODE: value->iValue = instance->terminalNodes[1]; return ERR_OK;
    case TXL_LENGTH: value->rValue = here->length; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode TXLmodelAsk(CircuitRecord*, ModelHeader* header, int id, ParamValue* value)
{
    auto* model = reinterpret_cast<TxlModel*>(header);
    switch (id) {
    case TXL_MOD_R: value->rValue = model->r; return ERR_OK;
    case TXL_MOD_C: value->rValue = model->c; return ERR_OK;
    case TXL_MOD_G: value->rValue = model->g; return ERR_OK;
    case TXL_MOD_L: value->rValue = model->l; return ERR_OK;
    case TXL_MOD_LENGTH: value->rValue = model->length; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
