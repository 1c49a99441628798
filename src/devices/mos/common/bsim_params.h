// The set and ask operations of the short-channel kinds' parameters, over
// the kind's kit tables: the rows the kit places, and the three the kinds
// handle themselves (the "ic" vector, the partition flag stored as 0 or 1,
// and the nmos and pmos flags, which set the channel type only when
// given as non-zero).
#pragma once

#include "devices/common/dev_param.h"
#include "devices/common/dev_visit.h"
#include "devices/mos/common/bsim_common.h"
#include "devices/mos/common/mos_kind_decls.h"
#include "devices/mos/common/mos_set.h"

// Where a kind keeps the given bits of its kind-handled rows.
struct BsimModelBits {
    int xpartId;
    int xpartBit;
    int nmosId;
    int pmosId;
    int typeBit;
};

template <typename Instance>
ErrorCode BSIMsetParam(
    const DevParamTable<Instance>& table, const BsimIcBits& bits, int id, ParamValue* value, InstanceHeader* instance)
{
    auto* here = reinterpret_cast<Instance*>(instance);
    const ErrorCode done = DEVsetParam(table, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == BSIM_IC) {
        const MosInitialConditions ic { &here->icVds, &here->icVgs, &here->icVbs, bits.vds, bits.vgs, bits.vbs };
        return MOSsetInitialConditions(value, ic, here->given);
    }
    return ERR_NO_PARAM;
}

template <typename Model>
ErrorCode BSIMsetModelParam(
    const DevParamTable<Model>& table, const BsimModelBits& bits, int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<Model*>(header);
    const ErrorCode done = DEVsetParam(table, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == bits.xpartId) {
        model->xpart = value->iValue != 0;
        DEVmarkGiven(model->given, bits.xpartBit);
        return ERR_OK;
    }
    if (id == bits.nmosId || id == bits.pmosId) {
        MOSsetChannelType(id == bits.nmosId, value, &model->channelType, model->given, bits.typeBit);
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}

// Every row a kind asks is the kit's; the type flags cannot be asked.
template <typename Record>
ErrorCode BSIMask(const DevParamTable<Record>& table, const CircuitRecord* circuit, const void* record, int id,
    ParamValue* value)
{
    return DEVaskRowsOnly(table, circuit, static_cast<const Record*>(record), id, value);
}

template <typename Model, typename Instance>
ErrorCode BSIMinitialConditions(ModelHeader* head, CircuitRecord* circuit, const BsimIcBits& bits)
{
    return DEVvisitOwned<Model, Instance>(head, [circuit, &bits](Model*, Instance* here) {
        BSIMinitialCond(circuit->rhs, here, here->given, bits);
    });
}

// A kind's set, model set and initial conditions as the descriptor's slots,
// from its tables and given bits.
template <auto& InstanceTable, const BsimIcBits& Ic>
ErrorCode BSIMsetParamOf(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return BSIMsetParam(InstanceTable, Ic, id, value, instance);
}

template <auto& ModelTable, const BsimModelBits& Bits>
ErrorCode BSIMsetModelParamOf(int id, ParamValue* value, ModelHeader* header)
{
    return BSIMsetModelParam(ModelTable, Bits, id, value, header);
}

template <typename Model, typename Instance, const BsimIcBits& Ic>
ErrorCode BSIMinitialCondOf(ModelHeader* head, CircuitRecord* circuit)
{
    return BSIMinitialConditions<Model, Instance>(head, circuit, Ic);
}

// A BSIM kind's declarations (mos_kind_decls.h), D its descriptor's prefix
// and P its tables' and ids': the set, model set and initial conditions
// are the rules above on the kind's given bits and side-effect model rows.
#define BSIM_KIND_DECLS(D, P, I, M)                                                                               \
    MOS_KIND_TABLES(D, P, I, M, P##_INSTANCE_PARAM_COUNT, P##_MODEL_PARAM_COUNT);                                 \
    inline constexpr BsimIcBits P##icBits { P##_ICVDS_GIVEN, P##_ICVGS_GIVEN, P##_ICVBS_GIVEN };                  \
    inline constexpr BsimModelBits P##modelBits { P##_MOD_XPART, P##_MOD_XPART - 101, P##_MOD_NMOS,               \
        P##_MOD_PMOS, P##_TYPE_GIVEN };                                                                           \
    inline constexpr auto* P##setParam = &BSIMsetParamOf<P##instanceTable, P##icBits>;                            \
    inline constexpr auto* P##setModelParam = &BSIMsetModelParamOf<P##modelTable, P##modelBits>;                  \
    inline constexpr auto* P##initialCond = &BSIMinitialCondOf<M, I, P##icBits>;                                  \
    MOS_KIND_ASKS(P);                                                                                             \
    MOS_KIND_PASSES(P);                                                                                           \
    MOS_KIND_SMALL(P)
