// Setting B3SOIPD instance and model parameters: the rows of the tables
// (b3soipd_tables.h), the initial-voltage vector, the unit rules of nch
// and ngate, tnom in degrees Celsius, the channel type flags and the
// refused ddmod; and the initial voltages taken from a solution.
#include "devices/soi/b3soipd/b3soipd_tables.h"

#include "circuit/util/constants.h"
#include "devices/common/dev_visit.h"

namespace {

using I = B3SOIPDinstance;
using M = B3SOIPDmodel;

constexpr int B3SOIPD_IC = DEVidOfKeyword(B3SOIPDinstanceTable, "ic");
constexpr int B3SOIPD_MOD_TNOM = DEVidOf(B3SOIPDmodelTable, &M::tnom);
constexpr int B3SOIPD_MOD_NCH = DEVidOf(B3SOIPDmodelTable, &M::nch);
constexpr int B3SOIPD_MOD_NGATE = DEVidOf(B3SOIPDmodelTable, &M::ngate);
constexpr int B3SOIPD_MOD_NMOS = DEVidOfKeyword(B3SOIPDmodelTable, "nmos");
constexpr int B3SOIPD_MOD_PMOS = DEVidOfKeyword(B3SOIPDmodelTable, "pmos");

// ic: vds, vgs, vbs, ves, vps, as many as the vector has (1 to 5).
ErrorCode B3SOIPDsetInitialVoltages(I* here, const ParamValue* value)
{
    const int n = value->v.numValue;
    if (n < 1 || n > 5)
        return ERR_NO_PARAM;
    static constexpr double I::*fields[5] = { &I::icVDS, &I::icVGS, &I::icVBS, &I::icVES, &I::icVPS };
    static constexpr int bits[5] = { DEVgivenBitOf(B3SOIPDinstanceTable, &I::icVDS),
        DEVgivenBitOf(B3SOIPDinstanceTable, &I::icVGS), DEVgivenBitOf(B3SOIPDinstanceTable, &I::icVBS),
        DEVgivenBitOf(B3SOIPDinstanceTable, &I::icVES), DEVgivenBitOf(B3SOIPDinstanceTable, &I::icVPS) };
    for (int k = 0; k < n; k++) {
        here->*fields[k] = value->v.vec.rVec[k];
        DEVmarkGiven(here->given, bits[k]);
    }
    return ERR_OK;
}

} // namespace

ErrorCode B3SOIPDsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<I*>(instance);
    const ErrorCode done = DEVsetParam(B3SOIPDinstanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == B3SOIPD_IC)
        return B3SOIPDsetInitialVoltages(here, value);
    return ERR_NO_PARAM;
}

ErrorCode B3SOIPDsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<M*>(header);
    const ErrorCode done = DEVsetParam(B3SOIPDmodelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case B3SOIPD_MOD_TNOM:
        model->tnom = value->rValue + PHYS_KELVIN_OFFSET;
        DEVmarkGivenOf<B3SOIPDmodelTable, &M::tnom>(model);
        return ERR_OK;
    // A doping above the limit is taken as per cm^3; the limit itself is not.
    case B3SOIPD_MOD_NCH:
        model->nch = value->rValue > 1.0e20 ? value->rValue * 1.0e-6 : value->rValue;
        DEVmarkGivenOf<B3SOIPDmodelTable, &M::nch>(model);
        return ERR_OK;
    case B3SOIPD_MOD_NGATE:
        model->ngate = value->rValue > 1.0e23 ? value->rValue * 1.0e-6 : value->rValue;
        DEVmarkGivenOf<B3SOIPDmodelTable, &M::ngate>(model);
        return ERR_OK;
    // A zero flag changes nothing.
    case B3SOIPD_MOD_NMOS:
    case B3SOIPD_MOD_PMOS:
        if (value->iValue) {
            model->type = id == B3SOIPD_MOD_NMOS ? 1 : -1;
            DEVmarkGivenOf<B3SOIPDmodelTable, &M::type>(model);
        }
        return ERR_OK;
    default: return ERR_NO_PARAM; // ddmod among them
    }
}

ErrorCode B3SOIPDinitialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* rhs = circuit->rhs;
    return DEVvisitOwned<M, I>(head, [rhs](M*, I* here) {
        const int* t = here->head.header.terminalNodes;
        const double vs = rhs[t[MOS_SOURCE_TERMINAL]];
        auto from = [&](double I::*field, bool given, int node) {
            if (!given)
                here->*field = rhs[node] - vs;
        };
        from(&I::icVBS, DEVisGiven<B3SOIPDinstanceTable, &I::icVBS>(here), here->bNode);
        from(&I::icVDS, DEVisGiven<B3SOIPDinstanceTable, &I::icVDS>(here), t[MOS_DRAIN_TERMINAL]);
        from(&I::icVGS, DEVisGiven<B3SOIPDinstanceTable, &I::icVGS>(here), t[MOS_GATE_TERMINAL]);
        from(&I::icVES, DEVisGiven<B3SOIPDinstanceTable, &I::icVES>(here), t[B3SOIPD_BACKGATE_TERMINAL]);
        from(&I::icVPS, DEVisGiven<B3SOIPDinstanceTable, &I::icVPS>(here), here->pNode);
    });
}
