// The lossless line's parameter table and its set operation.
#include "devices/elementary/tra/tra_defs.h"

namespace {

constexpr int RW_LISTED = PARM_INOUT | PARM_REAL | PARM_EXTRA;
constexpr int RO_NODE = PARM_OUT | PARM_INT | PARM_EXTRA;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor TRANLINEinstanceParams[] = {
    { "z0", TRA_Z0, RW_LISTED, "Characteristic impedance" },
    { "zo", TRA_Z0, RW_LISTED | PARM_ALIAS, "" },
    { "f", TRA_FREQ, RW_LISTED, "Frequency" },
    { "td", TRA_TD, RW_LISTED, "Transmission delay" },
    { "nl", TRA_NL, RW_LISTED, "Normalized length at frequency given" },
    { "v1", TRA_V1, RW_LISTED, "Initial voltage at end 1" },
    { "v2", TRA_V2, RW_LISTED, "Initial voltage at end 2" },
    { "i1", TRA_I1, RW_LISTED, "Initial current at end 1" },
    { "i2", TRA_I2, RW_LISTED, "Initial current at end 2" },
    { "ic", TRA_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Initial condition vector:v1,i1,v2,i2" },
    { "rel", TRA_RELTOL, PARM_OUT | PARM_REAL, "Rel. rate of change of deriv. for bkpt" },
    { "abs", TRA_ABSTOL, PARM_OUT | PARM_REAL, "Abs. rate of change of deriv. for bkpt" },
    { "pos_node1", TRA_POS_NODE1, RO_NODE, "Positive node of end 1 of t. line" },
    { "neg_node1", TRA_NEG_NODE1, RO_NODE, "Negative node of end 1 of t. line" },
    { "pos_node2", TRA_POS_NODE2, RO_NODE, "Positive node of end 2 of t. line" },
    { "neg_node2", TRA_NEG_NODE2, RO_NODE, "Negative node of end 2 of t. line" },
    { "delays", TRA_DELAY, PARM_OUT | PARM_REAL | PARM_VECTOR | PARM_EXTRA, "Delayed values of excitation" },
};
const int TRANLINEinstanceParamCount = sizeof(TRANLINEinstanceParams) / sizeof(TRANLINEinstanceParams[0]);
static_assert(sizeof(TRANLINEinstanceParams) / sizeof(TRANLINEinstanceParams[0]) == 17);

ErrorCode TRANLINEsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<TranlineInstance*>(instance);
    switch (id) {
    case TRA_Z0:
        here->z0 = value->rValue;
        here->given |= TRA_Z0_GIVEN;
        return ERR_OK;
    case TRA_TD:
        here->td = value->rValue;
        here->given |= TRA_TD_GIVEN;
        return ERR_OK;
    case TRA_NL:
        here->nl = value->rValue;
        here->given |= TRA_NL_GIVEN;
        return ERR_OK;
    case TRA_FREQ:
        here->f = value->rValue;
        here->given |= TRA_F_GIVEN;
        return ERR_OK;
    case TRA_V1:
        here->v1 = value->rValue;
        here->given |= TRA_V1_GIVEN;
        return ERR_OK;
    case TRA_I1:
        here->i1 = value->rValue;
        here->given |= TRA_I1_GIVEN;
        return ERR_OK;
    case TRA_V2:
        here->v2 = value->rValue;
        here->given |= TRA_V2_GIVEN;
        return ERR_OK;
    case TRA_I2:
        here->i2 = value->rValue;
        here->given |= TRA_I2_GIVEN;
        return ERR_OK;
    case TRA_IC: {
        // k values set the first k of v1, i1, v2, i2 in that order.
        int count = value->v.numValue;
        if (count < 1 || count > 4)
            return ERR_NO_PARAM;
        double* targets[4] = { &here->v1, &here->i1, &here->v2, &here->i2 };
        for (int k = 0; k < count; k++)
            *targets[k] = value->v.vec.rVec[k];
        return ERR_OK;
    }
    case TRA_RELTOL:
        here->rel = value->rValue;
        here->given |= TRA_REL_GIVEN;
        return ERR_OK;
    case TRA_ABSTOL:
        here->abs = value->rValue;
        here->given |= TRA_ABS_GIVEN;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
