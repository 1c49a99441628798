// The voltage-controlled current source's parameter table and setting.
#include "devices/elementary/vccs/vccs_defs.h"

namespace {

constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int NODE = PARM_OUT | PARM_INT | PARM_EXTRA;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor VCCSparams[] = {
    { "gain", VCCS_TRANS, PARM_INOUT | PARM_REAL | PARM_EXTRA, "Transconductance of source (gain)" },
    { "sens_trans", VCCS_TRANS_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT transconductance" },
    { "pos_node", VCCS_POS_NODE, NODE, "Positive node of source" },
    { "neg_node", VCCS_NEG_NODE, NODE, "Negative node of source" },
    { "cont_p_node", VCCS_CONT_P_NODE, NODE, "Positive node of contr. source" },
    { "cont_n_node", VCCS_CONT_N_NODE, NODE, "Negative node of contr. source" },
    { "ic", VCCS_IC, PARM_IN | PARM_REAL, "Initial condition of controlling source" },
    { "i", VCCS_CURRENT, RO, "Output current" },
    { "v", VCCS_VOLTS, RO, "Voltage across output" },
    { "p", VCCS_POWER, RO, "Power" },
    { "sens_dc", VCCS_QUEST_SENS_DC, RO | PARM_EXTRA, "dc sensitivity " },
    { "sens_real", VCCS_QUEST_SENS_REAL, RO | PARM_EXTRA, "real part of ac sensitivity" },
    { "sens_imag", VCCS_QUEST_SENS_IMAG, RO | PARM_EXTRA, "imag part of ac sensitivity" },
    { "sens_mag", VCCS_QUEST_SENS_MAG, RO | PARM_EXTRA, "sensitivity of ac magnitude" },
    { "sens_ph", VCCS_QUEST_SENS_PH, RO | PARM_EXTRA, "sensitivity of ac phase" },
    { "sens_cplx", VCCS_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | PARM_EXTRA, "ac sensitivity" },
};
const int VCCSparamCount = sizeof(VCCSparams) / sizeof(VCCSparams[0]);
static_assert(sizeof(VCCSparams) / sizeof(VCCSparams[0]) == 16);

ErrorCode VCCSsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<VccsInstance*>(instance);
    switch (id) {
    case VCCS_TRANS:
        here->gain = value->rValue;
        here->gainGiven = 1;
        return ERR_OK;
    case VCCS_TRANS_SENS:
        here->sensRequest = value->iValue;
        return ERR_OK;
    default:
        // "ic" is listed as settable but has no place to go: it is refused
        // like an unknown id.
        return ERR_NO_PARAM;
    }
}
