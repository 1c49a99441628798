// Setting the level-1 MOSFET's parameters: the rows of its tables
// (mos1_param.cpp), and the initial-condition vector, the sensitivity
// requests and the channel type, set here.
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/mos/common/mos_set.h"

ErrorCode MOS1setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    constexpr MosInstanceSetIds ids { MOS1_IC, MOS1_L_SENS, MOS1_W_SENS, MOS1_ICVDS_GIVEN, MOS1_ICVGS_GIVEN,
        MOS1_ICVBS_GIVEN };
    return MOSsetInstanceParam(MOS1instanceTable, ids, id, value, instance, [](Mos1Instance* here, bool length) {
        here->sensRequests |= length ? 0x1 : 0x2;
        here->sensMarked = 1;
    });
}

ErrorCode MOS1setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return MOSsetModelParam(MOS1modelTable, id, value, header, MOS1_MOD_NMOS, MOS1_MOD_PMOS, MOS1_TYPE_GIVEN);
}
