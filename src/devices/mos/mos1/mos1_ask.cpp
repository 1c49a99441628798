// Asking the level-1 MOSFET's parameters: the rows of its tables
// (mos1_param.cpp), and the computed ones here: the internal nodes, the
// series resistances, the gate capacitances, the terminal currents and the
// power.
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/mos/common/mos_ask.h"

ErrorCode MOS1ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const Mos1Instance*>(instance);
    ErrorCode done = DEVaskParam(MOS1instanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    const auto* model = reinterpret_cast<const Mos1Model*>(instance->model);
    // Columns: the node, resistance, gate capacitance, current and power ids.
    static constexpr MosAskIds ids { MOS1_DNODEPRIME, MOS1_SNODEPRIME, MOS1_SOURCERESIST, MOS1_DRAINRESIST, MOS1_CAPGS,
        MOS1_CAPGD, MOS1_CAPGB, MOS1_CB, MOS1_CG, MOS1_CS, MOS1_POWER };
    const MosAskPoint point { here->id, here->ibs, here->ibd, here->sourceconductance, here->drainconductance,
        model->cgso * here->m * here->w, model->cgdo * here->m * here->w,
        model->cgbo * here->m * (here->l - 2.0 * model->ld) };
    return MOSaskComputed(ids, circuit, here->head, point, id, value);
}

ErrorCode MOS1modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const Mos1Model*>(header);
    ErrorCode done = DEVaskParam(MOS1modelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == MOS1_MOD_TYPE) {
        value->sValue = const_cast<char*>(model->channelType > 0 ? "nmos" : "pmos");
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}
