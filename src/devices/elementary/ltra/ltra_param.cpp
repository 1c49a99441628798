// The lossy line's parameter tables, set and ask.
#include "devices/elementary/ltra/ltra_defs.h"

namespace {

constexpr int RW_LISTED = PARM_INOUT | PARM_REAL | PARM_EXTRA;
constexpr int FLAG_LISTED = PARM_INOUT | PARM_FLAG | PARM_EXTRA;
constexpr int NODE = PARM_OUT | PARM_INT | PARM_EXTRA;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor LTRAinstanceParams[] = {
    { "v1", LTRA_V1, RW_LISTED, "Initial voltage at end 1" },
    { "v2", LTRA_V2, RW_LISTED, "Initial voltage at end 2" },
    { "i1", LTRA_I1, RW_LISTED, "Initial current at end 1" },
    { "i2", LTRA_I2, RW_LISTED, "Initial current at end 2" },
    { "ic", LTRA_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Initial condition vector:v1,i1,v2,i2" },
    { "pos_node1", LTRA_POS_NODE1, NODE, "Positive node of end 1 of t-line" },
    { "neg_node1", LTRA_NEG_NODE1, NODE, "Negative node of end 1 of t.line" },
    { "pos_node2", LTRA_POS_NODE2, NODE, "Positive node of end 2 of t-line" },
    { "neg_node2", LTRA_NEG_NODE2, NODE, "Negative node of end 2 of t-line" },
};
const int LTRAinstanceParamCount = sizeof(LTRAinstanceParams) / sizeof(LTRAinstanceParams[0]);
static_assert(sizeof(LTRAinstanceParams) / sizeof(LTRAinstanceParams[0]) == 9);

// Columns: keyword, id, type word, description.
const ParamDescriptor LTRAmodelParams[] = {
    { "ltra", LTRA_MOD_LTRA, PARM_INOUT | PARM_FLAG, "LTRA model" },
    { "r", LTRA_MOD_R, RW_LISTED, "Resistance per metre" },
    { "l", LTRA_MOD_L, RW_LISTED, "Inductance per metre" },
    { "g", LTRA_MOD_G, PARM_INOUT | PARM_REAL | PARM_ALIAS, "" },
    { "c", LTRA_MOD_C, RW_LISTED, "Capacitance per metre" },
    { "len", LTRA_MOD_LEN, RW_LISTED, "length of line" },
    { "rel", LTRA_MOD_RELTOL, PARM_OUT | PARM_REAL, "Rel. rate of change of deriv. for bkpt" },
    { "abs", LTRA_MOD_ABSTOL, PARM_OUT | PARM_REAL, "Abs. rate of change of deriv. for bkpt" },
    { "nocontrol", LTRA_MOD_NOCONTROL, FLAG_LISTED, "No timestep control" },
    { "steplimit", LTRA_MOD_STEPLIMIT, FLAG_LISTED, "always limit timestep to 0.8*(delay of line)" },
    { "nosteplimit", LTRA_MOD_NOSTEPLIMIT, FLAG_LISTED, "don't always limit timestep to 0.8*(delay of line)" },
    { "lininterp", LTRA_MOD_LININTERP, FLAG_LISTED, "use linear interpolation" },
    { "quadinterp", LTRA_MOD_QUADINTERP, FLAG_LISTED, "use quadratic interpolation" },
    { "mixedinterp", LTRA_MOD_MIXEDINTERP, FLAG_LISTED,
      "use linear interpolation if quadratic results look unacceptable" },
    { "truncnr", LTRA_MOD_TRUNCNR, FLAG_LISTED, "use N-R iterations for step calculation in LTRAtrunc" },
    { "truncdontcut", LTRA_MOD_TRUNCDONTCUT, FLAG_LISTED,
      "don't limit timestep to keep impulse response calculation errors low" },
    { "compactrel", LTRA_MOD_COMPACTREL, RW_LISTED, "special reltol for straight line checking" },
    { "compactabs", LTRA_MOD_COMPACTABS, RW_LISTED, "special abstol for straight line checking" },
};
const int LTRAmodelParamCount = sizeof(LTRAmodelParams) / sizeof(LTRAmodelParams[0]);
static_assert(sizeof(LTRAmodelParams) / sizeof(LTRAmodelParams[0]) == 18);

ErrorCode LTRAsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<LtraInstance*>(instance);
    switch (id) {
    case LTRA_V1: here->v1 = value->rValue; here->v1Given = 1; return ERR_OK;
    case LTRA_I1: here->i1 = value->rValue; here->i1Given = 1; return ERR_OK;
    case LTRA_V2: here->v2 = value->rValue; here->v2Given = 1; return ERR_OK;
    case LTRA_I2: here->i2 = value->rValue; here->i2Given = 1; return ERR_OK;
    case LTRA_IC: {
        // k values set the first k of v1, i1, v2, i2 in that order.
        int count = value->v.numValue;
        if (count < 1 || count > 4)
            return ERR_NO_PARAM;
        double* targets[4] = { &here->v1, &here->i1, &here->v2, &here->i2 };
        for (int k = 0; k < count; k++)
            *targets[k] = value->v.vec.rVec[k];
        return ERR_OK;
    }
    default: return ERR_NO_PARAM;
    }
}

ErrorCode LTRAsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<LtraModel*>(header);
    switch (id) {
    case LTRA_MOD_LTRA: return ERR_OK;
    case LTRA_MOD_R: model->r = value->rValue; model->rGiven = 1; return ERR_OK;
    case LTRA_MOD_L: model->l = value->rValue; model->lGiven = 1; return ERR_OK;
    case LTRA_MOD_G: model->g = value->rValue; model->gGiven = 1; return ERR_OK;
    case LTRA_MOD_C: model->c = value->rValue; model->cGiven = 1; return ERR_OK;
    case LTRA_MOD_LEN: model->len = value->rValue; model->lenGiven = 1; return ERR_OK;
    case LTRA_MOD_RELTOL: model->rel = value->rValue; model->relGiven = 1; return ERR_OK;
    case LTRA_MOD_ABSTOL: model->abs = value->rValue; model->absGiven = 1; return ERR_OK;
    case LTRA_MOD_NOCONTROL: model->controlMode = LTRA_NO_CONTROL; return ERR_OK;
    case LTRA_MOD_STEPLIMIT: model->stepLimit = LTRA_STEP_LIMIT; return ERR_OK;
    case LTRA_MOD_NOSTEPLIMIT: model->stepLimit = LTRA_NO_STEP_LIMIT; return ERR_OK;
    case LTRA_MOD_LININTERP: model->interpolation = LTRA_LINEAR; return ERR_OK;
    case LTRA_MOD_QUADINTERP: model->interpolation = LTRA_QUADRATIC; return ERR_OK;
    case LTRA_MOD_MIXEDINTERP: model->interpolation = LTRA_MIXED; return ERR_OK;
    case LTRA_MOD_TRUNCNR: model->truncnr = 1; return ERR_OK;
    case LTRA_MOD_TRUNCDONTCUT: model->truncdontcut = 1; return ERR_OK;
    case LTRA_MOD_COMPACTREL: model->compactrel = value->rValue; return ERR_OK;
    case LTRA_MOD_COMPACTABS: model->compactabs = value->rValue; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode LTRAask(CircuitRecord*, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<LtraInstance*>(instance);
    switch (id) {
    case LTRA_V1: value->rValue = here->v1; return ERR_OK;
    case LTRA_I1: value->rValue = here->i1; return ERR_OK;
    case LTRA_V2: value->rValue = here->v2; return ERR_OK;
    case LTRA_I2: value->rValue = here->i2; return ERR_OK;
    case LTRA_POS_NODE1: value->iValue = instance->terminalNodes[0]; return ERR_OK;
    case LTRA_NEG_NODE1: value->iValue = instance->terminalNodes[1]; return ERR_OK;
    case LTRA_POS_NODE2: value->iValue = instance->terminalNodes[2]; return ERR_OK;
    case LTRA_NEG_NODE2: value->iValue = instance->terminalNodes[3]; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode LTRAmodelAsk(CircuitRecord*, ModelHeader* header, int id, ParamValue* value)
{
    auto* model = reinterpret_cast<LtraModel*>(header);
    switch (id) {
    case LTRA_MOD_LTRA: value->iValue = 1; return ERR_OK;
    case LTRA_MOD_R: value->rValue = model->r; return ERR_OK;
    case LTRA_MOD_L: value->rValue = model->l; return ERR_OK;
    case LTRA_MOD_G: value->rValue = model->g; return ERR_OK;
    case LTRA_MOD_C: value->rValue = model->c; return ERR_OK;
    case LTRA_MOD_LEN: value->rValue = model->len; return ERR_OK;
    case LTRA_MOD_RELTOL: value->rValue = model->rel; return ERR_OK;
    case LTRA_MOD_ABSTOL: value->rValue = model->abs; return ERR_OK;
    case LTRA_MOD_COMPACTREL: value->rValue = model->compactrel; return ERR_OK;
    case LTRA_MOD_COMPACTABS: value->rValue = model->compactabs; return ERR_OK;
    case LTRA_MOD_NOCONTROL: value->iValue = model->controlMode; return ERR_OK;
    case LTRA_MOD_STEPLIMIT:
    case LTRA_MOD_NOSTEPLIMIT: value->iValue = model->stepLimit; return ERR_OK;
    case LTRA_MOD_LININTERP:
    case LTRA_MOD_QUADINTERP:
    case LTRA_MOD_MIXEDINTERP: value->iValue = model->interpolation; return ERR_OK;
    case LTRA_MOD_TRUNCNR: value->iValue = model->truncnr ? 1 : 0; return ERR_OK;
    case LTRA_MOD_TRUNCDONTCUT: value->iValue = model->truncdontcut ? 1 : 0; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
