// Setting and asking B4SOI instance and model parameters: the rows of the
// tables (b4soi_tables.h), the rows the SOI kinds set alike (soi_set.h:
// the initial-voltage vector, tnom in degrees Celsius, the channel type
// flags) and the kind's own asks: gmids and the state voltages.
#include "devices/soi/b4soi/b4soi_tables.h"

#include "devices/soi/common/soi_set.h"

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;

constexpr int B4SOI_GMIDS = DEVidOfKeyword(B4SOIinstanceTable, "gmids");

// The state voltages by id; -1 for another id.
int B4SOIstateSlot(int id)
{
    constexpr int ids[4] = { DEVidOfKeyword(B4SOIinstanceTable, "vbs"), DEVidOfKeyword(B4SOIinstanceTable, "vgs"),
        DEVidOfKeyword(B4SOIinstanceTable, "vds"), DEVidOfKeyword(B4SOIinstanceTable, "ves") };
    constexpr int slots[4] = { B4SOI_STATE_VBS, B4SOI_STATE_VGS, B4SOI_STATE_VDS, B4SOI_STATE_VES };
    for (int k = 0; k < 4; k++) {
        if (ids[k] == id)
            return slots[k];
    }
    return -1;
}

} // namespace

ErrorCode B4SOIsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return SOIsetInstanceParam<B4SOIinstanceTable, I>(id, value, instance);
}

ErrorCode B4SOIsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<M*>(header);
    const ErrorCode done = DEVsetParam(B4SOImodelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    return SOIsetTnomOrType<B4SOImodelTable>(model, id, value);
}

ErrorCode B4SOIask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const I*>(instance);
    const ErrorCode done = DEVaskParam(B4SOIinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == B4SOI_GMIDS) {
        value->rValue = here->gm / here->cd;
        return ERR_OK;
    }
    const int slot = B4SOIstateSlot(id);
    if (slot < 0 || !circuit || !circuit->stateVectors[0])
        return ERR_NO_PARAM; // ic, and the states before the set-up
    value->rValue = circuit->stateVectors[0][instance->stateBase + slot];
    return ERR_OK;
}

ErrorCode B4SOImodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return DEVaskRowsOnly(B4SOImodelTable, circuit, reinterpret_cast<const M*>(model), id, value); // nmos, pmos
}
