// Asking B3SOIPD instance and model parameters: the rows of the tables
// (b3soipd_tables.h) and the ones computed here: gm/ids, rth0 per
// multiplier, the state voltages, and the refused debug, xj and ddmod.
#include "devices/soi/b3soipd/b3soipd_tables.h"

namespace {

using I = B3SOIPDinstance;
using M = B3SOIPDmodel;

constexpr int B3SOIPD_GMIDS = DEVidOfKeyword(B3SOIPDinstanceTable, "gm/ids");
constexpr int B3SOIPD_RTH0 = DEVidOf(B3SOIPDinstanceTable, &I::rth0);

// The state voltages by id; -1 for another id.
int B3SOIPDstateSlot(int id)
{
    constexpr int ids[4] = { DEVidOfKeyword(B3SOIPDinstanceTable, "vbs"), DEVidOfKeyword(B3SOIPDinstanceTable, "vgs"),
        DEVidOfKeyword(B3SOIPDinstanceTable, "vds"), DEVidOfKeyword(B3SOIPDinstanceTable, "ves") };
    constexpr int slots[4] = { B3SOIPD_STATE_VBS, B3SOIPD_STATE_VGS, B3SOIPD_STATE_VDS, B3SOIPD_STATE_VES };
    for (int k = 0; k < 4; k++) {
        if (ids[k] == id)
            return slots[k];
    }
    return -1;
}

} // namespace

ErrorCode B3SOIPDask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const I*>(instance);
    const ErrorCode done = DEVaskParam(B3SOIPDinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == B3SOIPD_GMIDS) {
        value->rValue = here->gm / here->cd;
        return ERR_OK;
    }
    if (id == B3SOIPD_RTH0) {
        value->rValue = here->rth0 / here->m;
        return ERR_OK;
    }
    const int slot = B3SOIPDstateSlot(id);
    if (slot < 0 || !circuit || !circuit->stateVectors[0])
        return ERR_NO_PARAM; // debug, and the states before the set-up
    value->rValue = circuit->stateVectors[0][instance->stateBase + slot];
    return ERR_OK;
}

ErrorCode B3SOIPDmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return DEVaskRowsOnly(B3SOIPDmodelTable, circuit, reinterpret_cast<const M*>(model), id, value); // xj and ddmod
}
