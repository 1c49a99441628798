// The current-controlled voltage source's parameter table and setting.
#include "devices/elementary/ccvs/ccvs_defs.h"

namespace {

constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int NODE = PARM_OUT | PARM_INT | PARM_EXTRA;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor CCVSparams[] = {
    { "gain", CCVS_TRANS, PARM_INOUT | PARM_REAL | PARM_EXTRA, "Transresistance (gain)" },
    { "control", CCVS_CONTROL, PARM_INOUT | PARM_INSTANCE | PARM_EXTRA, "Controlling voltage source" },
    { "sens_trans", CCVS_TRANS_SENS, PARM_IN | PARM_FLAG, "flag to request sens. WRT transimpedance" },
    { "pos_node", CCVS_POS_NODE, NODE, "Positive node of source" },
    { "neg_node", CCVS_NEG_NODE, NODE, "Negative node of source" },
    { "i", CCVS_CURRENT, RO, "CCVS output current" },
    { "v", CCVS_VOLTS, RO, "CCVS output voltage" },
    { "p", CCVS_POWER, RO, "CCVS power" },
    { "sens_dc", CCVS_QUEST_SENS_DC, RO | PARM_EXTRA, "dc sensitivity " },
    { "sens_real", CCVS_QUEST_SENS_REAL, RO | PARM_EXTRA, "real part of ac sensitivity" },
    { "sens_imag", CCVS_QUEST_SENS_IMAG, RO | PARM_EXTRA, "imag part of ac sensitivity" },
    { "sens_mag", CCVS_QUEST_SENS_MAG, RO | PARM_EXTRA, "sensitivity of ac magnitude" },
    { "sens_ph", CCVS_QUEST_SENS_PH, RO | PARM_EXTRA, "sensitivity of ac phase" },
    { "sens_cplx", CCVS_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | PARM_EXTRA, "ac sensitivity" },
};
const int CCVSparamCount = sizeof(CCVSparams) / sizeof(CCVSparams[0]);
static_assert(sizeof(CCVSparams) / sizeof(CCVSparams[0]) == 14);

ErrorCode CCVSsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<CcvsInstance*>(instance);
    switch (id) {
    case CCVS_TRANS:
        here->gain = value->rValue;
        here->gainGiven = 1;
        return ERR_OK;
    case CCVS_CONTROL:
        here->controlName = value->uValue;
        return ERR_OK;
    case CCVS_TRANS_SENS:
        here->sensRequest = value->iValue;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
