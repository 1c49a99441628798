// The voltage-controlled voltage source's parameter table and setting.
#include "devices/elementary/vcvs/vcvs_defs.h"

namespace {

constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int NODE = PARM_OUT | PARM_INT | PARM_EXTRA;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor VCVSparams[] = {
    { "gain", VCVS_GAIN, PARM_INOUT | PARM_REAL | PARM_EXTRA, "Voltage gain" },
    { "sens_gain", VCVS_GAIN_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT gain" },
    { "pos_node", VCVS_POS_NODE, NODE, "Positive node of source" },
    { "neg_node", VCVS_NEG_NODE, NODE, "Negative node of source" },
    { "cont_p_node", VCVS_CONT_P_NODE, NODE, "Positive node of contr. source" },
    { "cont_n_node", VCVS_CONT_N_NODE, NODE, "Negative node of contr. source" },
    { "ic", VCVS_IC, PARM_IN | PARM_REAL, "Initial condition of controlling source" },
    { "i", VCVS_CURRENT, RO, "Output current" },
    { "v", VCVS_VOLTS, RO, "Output voltage" },
    { "p", VCVS_POWER, RO, "Power" },
    { "sens_dc", VCVS_QUEST_SENS_DC, RO | PARM_EXTRA, "dc sensitivity " },
    { "sens_real", VCVS_QUEST_SENS_REAL, RO | PARM_EXTRA, "real part of ac sensitivity" },
    { "sens_imag", VCVS_QUEST_SENS_IMAG, RO | PARM_EXTRA, "imag part of ac sensitivity" },
    { "sens_mag", VCVS_QUEST_SENS_MAG, RO | PARM_EXTRA, "sensitivity of ac magnitude" },
    { "sens_ph", VCVS_QUEST_SENS_PH, RO | PARM_EXTRA, "sensitivity of ac phase" },
    { "sens_cplx", VCVS_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | PARM_EXTRA, "ac sensitivity" },
};
const int VCVSparamCount = sizeof(VCVSparams) / sizeof(VCVSparams[0]);
static_assert(sizeof(VCVSparams) / sizeof(VCVSparams[0]) == 16);

ErrorCode VCVSsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<VcvsInstance*>(instance);
    switch (id) {
    case VCVS_GAIN:
        here->gain = value->rValue;
        here->gainGiven = 1;
        return ERR_OK;
    case VCVS_GAIN_SENS:
        here->sensRequest = value->iValue;
        return ERR_OK;
    default:
        // "ic" is listed as settable but has no place to go: it is refused
        // like an unknown id.
        return ERR_NO_PARAM;
    }
}
