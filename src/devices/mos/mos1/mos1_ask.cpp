// Asking the level-1 MOSFET's parameters: the rows of its tables
// (mos1_param.cpp), and the computed ones here: the internal nodes, the
// series resistances, the gate capacitances, the terminal currents and the
// power.
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/mos/common/mos_ask.h"

ErrorCode MOS1ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    // Columns: the node, resistance, gate capacitance, current and power ids.
    static constexpr MosAskIds ids { MOS1_DNODEPRIME, MOS1_SNODEPRIME, MOS1_SOURCERESIST, MOS1_DRAINRESIST, MOS1_CAPGS,
        MOS1_CAPGD, MOS1_CAPGB, MOS1_CB, MOS1_CG, MOS1_CS, MOS1_POWER };
    return MOSlevelAsk(MOS1instanceTable, ids, circuit, instance, id, value);
}

ErrorCode MOS1modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    return MOSmodelAsk(MOS1modelTable, circuit, header, id, value, MOS1_MOD_TYPE);
}
