// Setting the level-6 MOSFET's parameters: the rows of its tables
// (mos6_param.cpp), and the initial-condition vector, the sensitivity
// requests and the channel type, set here.
#include "devices/mos/mos6/mos6_defs.h"

#include "devices/mos/common/mos_set.h"

ErrorCode MOS6setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    constexpr MosInstanceSetIds ids { MOS6_IC, MOS6_L_SENS, MOS6_W_SENS, MOS6_ICVDS_GIVEN, MOS6_ICVGS_GIVEN,
        MOS6_ICVBS_GIVEN };
    return MOSsetInstanceParam(
        MOS6instanceTable, ids, id, value, instance, MOSsensFlagRequest<Mos6Instance>(MOS6_SENS_L, MOS6_SENS_W));
}

ErrorCode MOS6setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return MOSsetModelParam(MOS6modelTable, id, value, header, MOS6_MOD_NMOS, MOS6_MOD_PMOS, MOS6_TYPE_GIVEN);
}
