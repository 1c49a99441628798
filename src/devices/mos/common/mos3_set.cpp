// Setting the level-3 and level-9 MOSFETs' parameters: the rows of their
// tables (mos3_param.cpp), and the initial-condition vector, the
// sensitivity requests, the channel type and the rows a card may not set,
// here.
#include "devices/mos/common/mos3_defs.h"

#include "devices/mos/common/mos_set.h"

ErrorCode MOS3setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    constexpr MosInstanceSetIds ids { MOS3_IC, MOS3_L_SENS, MOS3_W_SENS, MOS3_ICVDS_GIVEN, MOS3_ICVGS_GIVEN,
        MOS3_ICVBS_GIVEN };
    return MOSsetInstanceParam(
        MOS3instanceTable, ids, id, value, instance, MOSsensFlagRequest<Mos3Instance>(MOS3_SENS_L, MOS3_SENS_W));
}

// xd, alpha and input_delta are derived or asked only: setting them gives
// 7, as an unknown id does.
ErrorCode MOS9setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return MOSsetModelParam(MOS3modelTable, id, value, header, MOS3_MOD_NMOS, MOS3_MOD_PMOS, MOS3_TYPE_GIVEN);
}
