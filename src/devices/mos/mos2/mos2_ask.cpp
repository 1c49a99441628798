// Asking the level-2 MOSFET's parameters: the rows of its tables
// (mos2_param.cpp), and the computed ones here: the internal nodes, the
// series resistances, the gate capacitances, the terminal currents and the
// power.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/mos/common/mos_ask.h"

ErrorCode MOS2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select)
{
    // Columns: the node, resistance, gate capacitance, current and power ids.
    static constexpr MosAskIds ids { MOS2_DNODEPRIME, MOS2_SNODEPRIME, MOS2_SOURCERESIST, MOS2_DRAINRESIST, MOS2_CAPGS,
        MOS2_CAPGD, MOS2_CAPGB, MOS2_CB, MOS2_CG, MOS2_CS, MOS2_POWER };
    ErrorCode done = MOSlevelAsk(MOS2instanceTable, ids, circuit, instance, id, value);
    if (done != ERR_NO_PARAM)
        return done;
    // Columns: dc, real, imaginary, complex, magnitude, phase.
    static constexpr MosSensAskIds sensIds {
        { MOS2_L_SENS_DC, MOS2_L_SENS_REAL, MOS2_L_SENS_IMAG, MOS2_L_SENS_CPLX, MOS2_L_SENS_MAG, MOS2_L_SENS_PH },
        { MOS2_W_SENS_DC, MOS2_W_SENS_REAL, MOS2_W_SENS_IMAG, MOS2_W_SENS_CPLX, MOS2_W_SENS_MAG, MOS2_W_SENS_PH },
    };
    const auto* here = reinterpret_cast<const Mos2Instance*>(instance);
    return MOSaskSensitivity(sensIds, circuit, here->senParmNo, DEVgiven(here->given, MOS2_SENS_L), id, value, select);
}

ErrorCode MOS2modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    return MOSmodelAsk(MOS2modelTable, circuit, header, id, value, MOS2_MOD_TYPE);
}
