// Setting the level-2 MOSFET's parameters: the rows of its tables
// (mos2_param.cpp), and the initial-condition vector, the sensitivity
// requests and the channel type, set here.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/mos/common/mos_set.h"

ErrorCode MOS2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    constexpr MosInstanceSetIds ids { MOS2_IC, MOS2_L_SENS, MOS2_W_SENS, MOS2_ICVDS_GIVEN, MOS2_ICVGS_GIVEN,
        MOS2_ICVBS_GIVEN };
    return MOSsetInstanceParam(MOS2instanceTable, ids, id, value, instance, [](Mos2Instance* here, bool length) {
        DEVmarkGiven(here->given, length ? MOS2_SENS_L : MOS2_SENS_W);
        here->senParmNo = 1;
    });
}

ErrorCode MOS2setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return MOSsetModelParam(MOS2modelTable, id, value, header, MOS2_MOD_NMOS, MOS2_MOD_PMOS, MOS2_TYPE_GIVEN);
}
