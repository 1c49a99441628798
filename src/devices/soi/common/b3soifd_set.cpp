// Setting B3SOIFD and B3SOIDD instance and model parameters: the rows of
// the tables (b3soifd_tables.h), the initial-voltage vector, the unit
// rules of nch and ngate, tnom in degrees Celsius and the channel type
// flags; and the initial voltages taken from a solution.
#include "devices/soi/common/b3soifd_tables.h"

#include "circuit/util/constants.h"
#include "devices/common/dev_visit.h"

namespace {

using I = B3SOIFDinstance;
using M = B3SOIFDmodel;

constexpr int B3SOIFD_IC = DEVidOfKeyword(B3SOIFDinstanceTable, "ic");
constexpr int B3SOIFD_MOD_TNOM = DEVidOf(B3SOIFDmodelTable, &M::tnom);
constexpr int B3SOIFD_MOD_NCH = DEVidOf(B3SOIFDmodelTable, &M::nch);
constexpr int B3SOIFD_MOD_NGATE = DEVidOf(B3SOIFDmodelTable, &M::ngate);
constexpr int B3SOIFD_MOD_NMOS = DEVidOfKeyword(B3SOIFDmodelTable, "nmos");
constexpr int B3SOIFD_MOD_PMOS = DEVidOfKeyword(B3SOIFDmodelTable, "pmos");

// ic: vds, vgs, vbs, ves, vps, as many as the vector has (1 to 5).
ErrorCode B3SOIFDsetInitialVoltages(I* here, const ParamValue* value)
{
    const int n = value->v.numValue;
    if (n < 1 || n > 5)
        return ERR_NO_PARAM;
    static constexpr double I::*fields[5] = { &I::icVDS, &I::icVGS, &I::icVBS, &I::icVES, &I::icVPS };
    static constexpr int bits[5] = { DEVgivenBitOf(B3SOIFDinstanceTable, &I::icVDS),
        DEVgivenBitOf(B3SOIFDinstanceTable, &I::icVGS), DEVgivenBitOf(B3SOIFDinstanceTable, &I::icVBS),
        DEVgivenBitOf(B3SOIFDinstanceTable, &I::icVES), DEVgivenBitOf(B3SOIFDinstanceTable, &I::icVPS) };
    for (int k = 0; k < n; k++) {
        here->*fields[k] = value->v.vec.rVec[k];
        DEVmarkGiven(here->given, bits[k]);
    }
    return ERR_OK;
}

} // namespace

ErrorCode B3SOIFDsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<I*>(instance);
    const ErrorCode done = DEVsetParam(B3SOIFDinstanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == B3SOIFD_IC)
        return B3SOIFDsetInitialVoltages(here, value);
    return ERR_NO_PARAM;
}

ErrorCode B3SOIFDsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<M*>(header);
    const ErrorCode done = DEVsetParam(B3SOIFDmodelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case B3SOIFD_MOD_TNOM:
        model->tnom = value->rValue + PHYS_KELVIN_OFFSET;
        DEVmarkGivenOf<B3SOIFDmodelTable, &M::tnom>(model);
        return ERR_OK;
    // A doping above the limit is taken as per cm^3; the limit itself is not.
    case B3SOIFD_MOD_NCH:
        model->nch = value->rValue > 1.0e20 ? value->rValue * 1.0e-6 : value->rValue;
        DEVmarkGivenOf<B3SOIFDmodelTable, &M::nch>(model);
        return ERR_OK;
    case B3SOIFD_MOD_NGATE:
        model->ngate = value->rValue > 1.0e23 ? value->rValue * 1.0e-6 : value->rValue;
        DEVmarkGivenOf<B3SOIFDmodelTable, &M::ngate>(model);
        return ERR_OK;
    // A zero flag changes nothing.
    case B3SOIFD_MOD_NMOS:
    case B3SOIFD_MOD_PMOS:
        if (value->iValue) {
            model->type = id == B3SOIFD_MOD_NMOS ? 1 : -1;
            DEVmarkGivenOf<B3SOIFDmodelTable, &M::type>(model);
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode B3SOIFDinitialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* rhs = circuit->rhs;
    return DEVvisitOwned<M, I>(head, [rhs](M*, I* here) {
        const int* t = here->head.header.terminalNodes;
        const double vs = rhs[t[MOS_SOURCE_TERMINAL]];
        auto from = [&](double I::*field, bool given, int node) {
            if (!given)
                here->*field = rhs[node] - vs;
        };
        from(&I::icVBS, DEVisGiven<B3SOIFDinstanceTable, &I::icVBS>(here), here->bNode);
        from(&I::icVDS, DEVisGiven<B3SOIFDinstanceTable, &I::icVDS>(here), t[MOS_DRAIN_TERMINAL]);
        from(&I::icVGS, DEVisGiven<B3SOIFDinstanceTable, &I::icVGS>(here), t[MOS_GATE_TERMINAL]);
        from(&I::icVES, DEVisGiven<B3SOIFDinstanceTable, &I::icVES>(here), t[B3SOIFD_BACKGATE_TERMINAL]);
        from(&I::icVPS, DEVisGiven<B3SOIFDinstanceTable, &I::icVPS>(here), here->pNode);
    });
}
