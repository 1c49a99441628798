// Asking B3SOIFD instance and model parameters (B3SOIDD answers the same):
// the rows of the tables (b3soifd_tables.h) and the ones computed here:
// gm/ids, rth0 per multiplier, the state voltages, and the refused debug,
// xj, ngidl, agidl and bgidl.
#include "devices/soi/common/b3soifd_tables.h"

namespace {

using I = B3SOIFDinstance;
using M = B3SOIFDmodel;

constexpr int B3SOIFD_GMIDS = DEVidOfKeyword(B3SOIFDinstanceTable, "gm/ids");
constexpr int B3SOIFD_RTH0 = DEVidOf(B3SOIFDinstanceTable, &I::rth0);

// The state voltages by id; -1 for another id.
int B3SOIFDstateSlot(int id)
{
    constexpr int ids[4] = { DEVidOfKeyword(B3SOIFDinstanceTable, "vbs"), DEVidOfKeyword(B3SOIFDinstanceTable, "vgs"),
        DEVidOfKeyword(B3SOIFDinstanceTable, "vds"), DEVidOfKeyword(B3SOIFDinstanceTable, "ves") };
    constexpr int slots[4] = { B3SOIFD_STATE_VBS, B3SOIFD_STATE_VGS, B3SOIFD_STATE_VDS, B3SOIFD_STATE_VES };
    for (int k = 0; k < 4; k++) {
        if (ids[k] == id)
            return slots[k];
    }
    return -1;
}

} // namespace

ErrorCode B3SOIFDask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const I*>(instance);
    const ErrorCode done = DEVaskParam(B3SOIFDinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == B3SOIFD_GMIDS) {
        value->rValue = here->gm / here->cd;
        return ERR_OK;
    }
    if (id == B3SOIFD_RTH0) {
        value->rValue = here->rth0 / here->m;
        return ERR_OK;
    }
    const int slot = B3SOIFDstateSlot(id);
    if (slot < 0 || !circuit || !circuit->stateVectors[0])
        return ERR_NO_PARAM; // ic, debug, and the states before the set-up
    value->rValue = circuit->stateVectors[0][instance->stateBase + slot];
    return ERR_OK;
}

ErrorCode B3SOIFDmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    // xj, ngidl, agidl, bgidl
    return DEVaskRowsOnly(B3SOIFDmodelTable, circuit, reinterpret_cast<const M*>(model), id, value);
}
