// The current-controlled current source's parameter table and setting.
#include "devices/elementary/cccs/cccs_defs.h"

namespace {

constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int NODE = PARM_OUT | PARM_INT | PARM_EXTRA;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor CCCSparams[] = {
    { "gain", CCCS_GAIN, PARM_INOUT | PARM_REAL | PARM_EXTRA, "Gain of source" },
    { "control", CCCS_CONTROL, PARM_INOUT | PARM_INSTANCE | PARM_EXTRA, "Name of controlling source" },
    { "sens_gain", CCCS_GAIN_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT gain" },
    { "neg_node", CCCS_NEG_NODE, NODE, "Negative node of source" },
    { "pos_node", CCCS_POS_NODE, NODE, "Positive node of source" },
    { "i", CCCS_CURRENT, RO, "CCCS output current" },
    { "v", CCCS_VOLTS, RO, "CCCS voltage at output" },
    { "p", CCCS_POWER, RO, "CCCS power" },
    { "sens_dc", CCCS_QUEST_SENS_DC, RO | PARM_EXTRA, "dc sensitivity " },
    { "sens_real", CCCS_QUEST_SENS_REAL, RO | PARM_EXTRA, "real part of ac sensitivity" },
    { "sens_imag", CCCS_QUEST_SENS_IMAG, RO | PARM_EXTRA, "imag part of ac sensitivity" },
    { "sens_mag", CCCS_QUEST_SENS_MAG, RO | PARM_EXTRA, "sensitivity of ac magnitude" },
    { "sens_ph", CCCS_QUEST_SENS_PH, RO | PARM_EXTRA, "sensitivity of ac phase" },
    { "sens_cplx", CCCS_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | PARM_EXTRA, "ac sensitivity" },
};
const int CCCSparamCount = sizeof(CCCSparams) / sizeof(CCCSparams[0]);
static_assert(sizeof(CCCSparams) / sizeof(CCCSparams[0]) == 14);

ErrorCode CCCSsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<CccsInstance*>(instance);
    switch (id) {
    case CCCS_GAIN:
        here->gain = value->rValue;
        here->gainGiven = 1;
        return ERR_OK;
    case CCCS_CONTROL:
        here->controlName = value->uValue;
        return ERR_OK;
    case CCCS_GAIN_SENS:
        here->sensRequest = value->iValue;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
