// Setting the parameters the SOI kinds set alike, on a kind's tables
// (passed as template arguments, so every id and given bit is a
// compile-time constant): the initial-voltage vector "ic" (vds, vgs, vbs,
// ves, vps), tnom in degrees Celsius, the channel type flags; for the
// B3SOI kinds also the unit rules of nch and ngate and the initial
// voltages taken from a solution.
#pragma once

#include "circuit/circuit.h"
#include "circuit/util/constants.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"
#include "devices/common/dev_visit.h"

// ic: vds, vgs, vbs, ves, vps, as many as the vector has (1 to 5).
template <const auto& Table, typename I> ErrorCode SOIsetInitialVoltages(I* here, const ParamValue* value)
{
    const int n = value->v.numValue;
    if (n < 1 || n > 5)
        return ERR_NO_PARAM;
    static constexpr double I::*fields[5] = { &I::icVDS, &I::icVGS, &I::icVBS, &I::icVES, &I::icVPS };
    static constexpr int bits[5] = { DEVgivenBitOf(Table, &I::icVDS), DEVgivenBitOf(Table, &I::icVGS),
        DEVgivenBitOf(Table, &I::icVBS), DEVgivenBitOf(Table, &I::icVES), DEVgivenBitOf(Table, &I::icVPS) };
    for (int k = 0; k < n; k++) {
        here->*fields[k] = value->v.vec.rVec[k];
        DEVmarkGiven(here->given, bits[k]);
    }
    return ERR_OK;
}

// An instance row of the table, or "ic"; ERR_NO_PARAM for another id.
template <const auto& Table, typename I>
ErrorCode SOIsetInstanceParam(int id, ParamValue* value, InstanceHeader* instance)
{
    auto* here = reinterpret_cast<I*>(instance);
    const ErrorCode done = DEVsetParam(Table, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == DEVidOfKeyword(Table, "ic"))
        return SOIsetInitialVoltages<Table>(here, value);
    return ERR_NO_PARAM;
}

// tnom (given in degrees Celsius) or a channel type flag (a zero flag
// changes nothing; the later of the two wins); ERR_NO_PARAM for another id.
template <const auto& Table, typename M> ErrorCode SOIsetTnomOrType(M* model, int id, const ParamValue* value)
{
    constexpr int tnom = DEVidOf(Table, &M::tnom);
    constexpr int nmos = DEVidOfKeyword(Table, "nmos");
    constexpr int pmos = DEVidOfKeyword(Table, "pmos");
    if (id == tnom) {
        model->tnom = value->rValue + PHYS_KELVIN_OFFSET;
        DEVmarkGivenOf<Table, &M::tnom>(model);
        return ERR_OK;
    }
    if (id == nmos || id == pmos) {
        if (value->iValue) {
            model->type = id == nmos ? 1 : -1;
            DEVmarkGivenOf<Table, &M::type>(model);
        }
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}

// A B3SOI model row of the table, nch or ngate (a doping above the limit
// is taken as per cm^3; the limit itself is not), tnom or a channel type
// flag; ERR_NO_PARAM for another id.
template <const auto& Table, typename M> ErrorCode B3SOIsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<M*>(header);
    const ErrorCode done = DEVsetParam(Table, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == DEVidOf(Table, &M::nch)) {
        model->nch = value->rValue > 1.0e20 ? value->rValue * 1.0e-6 : value->rValue;
        DEVmarkGivenOf<Table, &M::nch>(model);
        return ERR_OK;
    }
    if (id == DEVidOf(Table, &M::ngate)) {
        model->ngate = value->rValue > 1.0e23 ? value->rValue * 1.0e-6 : value->rValue;
        DEVmarkGivenOf<Table, &M::ngate>(model);
        return ERR_OK;
    }
    return SOIsetTnomOrType<Table>(model, id, value);
}

// The B3SOI initial conditions: each of the five initial voltages of an
// owned instance not given on the card is taken from the present solution
// relative to the source terminal (vbs from the body node, vds from the
// drain, vgs from the gate, ves from the backgate terminal, vps from the
// body contact).
template <const auto& Table, typename M, typename I, int Backgate>
ErrorCode B3SOIinitialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* rhs = circuit->rhs;
    return DEVvisitOwned<M, I>(head, [rhs](M*, I* here) {
        const int* t = here->head.header.terminalNodes;
        const double vs = rhs[t[MOS_SOURCE_TERMINAL]];
        auto from = [&](double I::*field, bool given, int node) {
            if (!given)
                here->*field = rhs[node] - vs;
        };
        from(&I::icVBS, DEVisGiven<Table, &I::icVBS>(here), here->bNode);
        from(&I::icVDS, DEVisGiven<Table, &I::icVDS>(here), t[MOS_DRAIN_TERMINAL]);
        from(&I::icVGS, DEVisGiven<Table, &I::icVGS>(here), t[MOS_GATE_TERMINAL]);
        from(&I::icVES, DEVisGiven<Table, &I::icVES>(here), t[Backgate]);
        from(&I::icVPS, DEVisGiven<Table, &I::icVPS>(here), here->pNode);
    });
}
