// The URC parameter tables, set and ask.
#include "devices/elementary/urc/urc_defs.h"

namespace {

constexpr int RW = PARM_INOUT | PARM_REAL | PARM_EXTRA;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor URCinstanceParams[] = {
    { "l", URC_LEN, RW, "Length of transmission line" },
    { "n", URC_LUMPS, PARM_INOUT | PARM_INT | PARM_EXTRA, "Number of lumps" },
    { "pos_node", URC_POS_NODE, PARM_OUT | PARM_INT | PARM_EXTRA, "Positive node of URC" },
    { "neg_node", URC_NEG_NODE, PARM_OUT | PARM_INT | PARM_EXTRA, "Negative node of URC" },
    { "gnd", URC_GND_NODE, PARM_OUT | PARM_INT | PARM_EXTRA, "Ground node of URC" },
};
const int URCinstanceParamCount = sizeof(URCinstanceParams) / sizeof(URCinstanceParams[0]);
static_assert(sizeof(URCinstanceParams) / sizeof(URCinstanceParams[0]) == 5);

// Columns: keyword, id, type word, description.
const ParamDescriptor URCmodelParams[] = {
    { "k", URC_MOD_K, PARM_INOUT | PARM_REAL, "Propagation constant" },
    { "fmax", URC_MOD_FMAX, PARM_INOUT | PARM_REAL, "Maximum frequency of interest" },
    { "rperl", URC_MOD_RPERL, PARM_INOUT | PARM_REAL, "Resistance per unit length" },
    { "cperl", URC_MOD_CPERL, PARM_INOUT | PARM_REAL, "Capacitance per unit length" },
    { "isperl", URC_MOD_ISPERL, PARM_INOUT | PARM_REAL, "Saturation current per length" },
    { "rsperl", URC_MOD_RSPERL, PARM_INOUT | PARM_REAL, "Diode resistance per length" },
    { "urc", URC_MOD_URC, PARM_IN | PARM_FLAG, "Uniform R.C. line model" },
};
const int URCmodelParamCount = sizeof(URCmodelParams) / sizeof(URCmodelParams[0]);
static_assert(sizeof(URCmodelParams) / sizeof(URCmodelParams[0]) == 7);

ErrorCode URCsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<UrcInstance*>(instance);
    switch (id) {
    case URC_LEN:
        here->length = value->rValue;
        here->given |= URC_LEN_GIVEN;
        return ERR_OK;
    case URC_LUMPS:
        here->lumps = value->iValue;
        here->given |= URC_LUMPS_GIVEN;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode URCsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<UrcModel*>(header);
    struct Row {
        int id;
        double* field;
        int bit;
    };
    const Row rows[] = {
        { URC_MOD_K, &model->k, URC_K_GIVEN },
        { URC_MOD_FMAX, &model->fmax, URC_FMAX_GIVEN },
        { URC_MOD_RPERL, &model->rperl, URC_RPERL_GIVEN },
        { URC_MOD_CPERL, &model->cperl, URC_CPERL_GIVEN },
        { URC_MOD_ISPERL, &model->isperl, URC_ISPERL_GIVEN },
        { URC_MOD_RSPERL, &model->rsperl, URC_RSPERL_GIVEN },
    };
    if (id == URC_MOD_URC)
        return ERR_OK;  // only names the kind on a model card
    for (const Row& row : rows) {
        if (row.id == id) {
            *row.field = value->rValue;
            model->given |= row.bit;
            return ERR_OK;
        }
    }
    return ERR_NO_PARAM;
}

ErrorCode URCask(CircuitRecord*, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<UrcInstance*>(instance);
    switch (id) {
    case URC_LEN: value->rValue = here->length; return ERR_OK;
    case URC_LUMPS: value->iValue = here->lumps; return ERR_OK;
    case URC_POS_NODE: value->iValue = instance->terminalNodes[0]; return ERR_OK;
    case URC_NEG_NODE: value->iValue = instance->terminalNodes[1]; return ERR_OK;
    case URC_GND_NODE: value->iValue = instance->terminalNodes[2]; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode URCmodelAsk(CircuitRecord*, ModelHeader* header, int id, ParamValue* value)
{
    auto* model = reinterpret_cast<UrcModel*>(header);
    switch (id) {
    case URC_MOD_K: value->rValue = model->k; return ERR_OK;
    case URC_MOD_FMAX: value->rValue = model->fmax; return ERR_OK;
    case URC_MOD_RPERL: value->rValue = model->rperl; return ERR_OK;
    case URC_MOD_CPERL: value->rValue = model->cperl; return ERR_OK;
    case URC_MOD_ISPERL: value->rValue = model->isperl; return ERR_OK;
    case URC_MOD_RSPERL: value->rValue = model->rsperl; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
