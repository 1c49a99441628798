// Setting and asking B4SOI instance and model parameters: the rows of the
// tables (b4soi_tables.h) and the kind's own: the initial-voltage vector,
// tnom in degrees Celsius, the channel type flags, gmids and the state
// voltages.
#include "devices/soi/b4soi/b4soi_tables.h"

#include "circuit/util/constants.h"

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;

constexpr int B4SOI_IC = DEVidOfKeyword(B4SOIinstanceTable, "ic");
constexpr int B4SOI_GMIDS = DEVidOfKeyword(B4SOIinstanceTable, "gmids");
constexpr int B4SOI_MOD_TNOM = DEVidOf(B4SOImodelTable, &M::tnom);
constexpr int B4SOI_MOD_NMOS = DEVidOfKeyword(B4SOImodelTable, "nmos");
constexpr int B4SOI_MOD_PMOS = DEVidOfKeyword(B4SOImodelTable, "pmos");

// ic: vds, vgs, vbs, ves, vps, as many as the vector has (1 to 5).
ErrorCode B4SOIsetInitialVoltages(I* here, const ParamValue* value)
{
    const int n = value->v.numValue;
    if (n < 1 || n > 5)
        return ERR_NO_PARAM;
    static constexpr double I::*fields[5] = { &I::icVDS, &I::icVGS, &I::icVBS, &I::icVES, &I::icVPS };
    static constexpr int bits[5] = { DEVgivenBitOf(B4SOIinstanceTable, &I::icVDS),
        DEVgivenBitOf(B4SOIinstanceTable, &I::icVGS), DEVgivenBitOf(B4SOIinstanceTable, &I::icVBS),
        DEVgivenBitOf(B4SOIinstanceTable, &I::icVES), DEVgivenBitOf(B4SOIinstanceTable, &I::icVPS) };
    for (int k = 0; k < n; k++) {
        here->*fields[k] = value->v.vec.rVec[k];
        DEVmarkGiven(here->given, bits[k]);
    }
    return ERR_OK;
}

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
    auto* here = reinterpret_cast<I*>(instance);
    const ErrorCode done = DEVsetParam(B4SOIinstanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == B4SOI_IC)
        return B4SOIsetInitialVoltages(here, value);
    return ERR_NO_PARAM;
}

ErrorCode B4SOIsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<M*>(header);
    const ErrorCode done = DEVsetParam(B4SOImodelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case B4SOI_MOD_TNOM:
        model->tnom = value->rValue + PHYS_KELVIN_OFFSET;
        DEVmarkGivenOf<B4SOImodelTable, &M::tnom>(model);
        return ERR_OK;
    // A zero flag changes nothing; the later of the two wins.
    case B4SOI_MOD_NMOS:
    case B4SOI_MOD_PMOS:
        if (value->iValue) {
            model->type = id == B4SOI_MOD_NMOS ? 1 : -1;
            DEVmarkGivenOf<B4SOImodelTable, &M::type>(model);
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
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
    const ErrorCode done = DEVaskParam(B4SOImodelTable, circuit, reinterpret_cast<const M*>(model), id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done; // nmos, pmos
}
