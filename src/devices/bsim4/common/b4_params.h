// Setting and asking the parameters of every BSIM4 version: the rows of
// its tables, and here what the rows do not:
//   model: the doping units, tnom in kelvin, the model's copy of the
//          version text, the channel type;
//   instance: the sizes a version scales by the variable "scale" (its
//          rows marked kindSets: lengths by scale, the areas by its
//          square), the initial voltages (the ic vector and ids 11 to 13
//          without a row), and the asks by id only (nodes, more states,
//          the series conductances).
// The kind's operations are these templates on its traits K.
#pragma once

#include "devices/bsim4/common/b4_instance_rows.h"
#include "devices/bsim4/common/b4_states.h"
#include "devices/bsim4/common/b4_tables.h"

#include "circuit/util/constants.h"
#include "circuit/util/memory.h"
#include "frontend/vars/variables.h"

#include <array>

namespace b4_params_detail {

// The dopings given per cubic metre above their limit, stored per cubic
// centimetre: ndep and its binned forms above 1e20; nsd, ngate and theirs
// above 1e23. Columns: field, limit.
struct B4doping {
    double B4model::*field;
    double limit;
};

inline constexpr B4doping B4dopings[] = { { &B4model::ndep, 1e20 }, { &B4model::nsd, 1e23 }, { &B4model::ngate, 1e23 } };

// Per doping: the id of its row, then of its three binned rows.
template <class K> constexpr auto B4dopingIds = [] {
    constexpr std::size_t offsets[DEV_BIN_GROUPS]
        = { offsetof(B4model, lengthCoef), offsetof(B4model, widthCoef), offsetof(B4model, crossCoef) };
    std::array<std::array<int, 1 + DEV_BIN_GROUPS>, std::size(B4dopings)> ids {};
    for (std::size_t d = 0; d < ids.size(); d++) {
        ids[d][0] = DEVidOf(B4modelTableOf<K>, B4dopings[d].field);
        const std::size_t place = static_cast<std::size_t>(DEVbinnedIndexOf(B4modelRows::binned, B4dopings[d].field));
        for (int g = 0; g < DEV_BIN_GROUPS; g++)
            ids[d][1 + g] = DEVidAt(B4modelTableOf<K>, offsets[g] + place * sizeof(double));
    }
    return ids;
}();

inline void B4dopingUnit(double* doping, double limit)
{
    if (*doping > limit)
        *doping *= 1e-6;
}

template <class K> void B4dopingUnits(B4model* model, int id)
{
    double* groups[] = { model->lengthCoef, model->widthCoef, model->crossCoef };
    for (std::size_t d = 0; d < std::size(B4dopings); d++) {
        const B4doping& doping = B4dopings[d];
        const auto& ids = B4dopingIds<K>[d];
        if (id == ids[0])
            B4dopingUnit(&(model->*doping.field), doping.limit);
        for (int g = 0; g < DEV_BIN_GROUPS; g++) {
            if (id == ids[1 + g])
                B4dopingUnit(&groups[g][DEVbinnedIndexOf(B4modelRows::binned, doping.field)], doping.limit);
        }
    }
}

// The variable "scale", read at every call; 1 when it is not set.
inline double B4scale()
{
    double scale = 1.0;
    if (!cp_getvar("scale", CP_DOUBLE, &scale))
        scale = 1.0;
    return scale;
}

// The initial voltages, by the ic vector (one to three values: vds, then
// vgs, then vbs) or one by one.
template <class K, auto Field, typename Instance> void B4storeInitial(Instance* here, double value)
{
    here->*Field = value;
    DEVmarkGivenOf<K::instanceTable, Field>(here);
}

template <class K, typename Instance> ErrorCode B4setInitialConditions(Instance* here, const ParamValue* value)
{
    const int n = value->v.numValue;
    if (n < 1 || n > 3)
        return ERR_NO_PARAM;
    const double* v = value->v.vec.rVec;
    B4storeInitial<K, &Instance::icVDS>(here, v[0]);
    if (n > 1)
        B4storeInitial<K, &Instance::icVGS>(here, v[1]);
    if (n > 2)
        B4storeInitial<K, &Instance::icVBS>(here, v[2]);
    return ERR_OK;
}

// A state slot of the instance; refused before the state vectors exist.
template <typename Instance>
ErrorCode B4askState(const CircuitRecord* circuit, const Instance* here, int slot, ParamValue* value)
{
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    if (!state0)
        return ERR_NO_PARAM;
    value->rValue = state0[here->header.stateBase + slot];
    return ERR_OK;
}

inline ErrorCode B4askNode(int node, ParamValue* value)
{
    value->iValue = node;
    return ERR_OK;
}

inline ErrorCode B4askReal(double x, ParamValue* value)
{
    value->rValue = x;
    return ERR_OK;
}

// The ids without a row.
template <typename Instance>
ErrorCode B4askById(const CircuitRecord* circuit, const Instance* here, int id, ParamValue* value)
{
    const int* t = here->header.terminalNodes;
    switch (id) {
    case B4_IC_VDS: return B4askReal(here->icVDS, value);
    case B4_IC_VGS: return B4askReal(here->icVGS, value);
    case B4_IC_VBS: return B4askReal(here->icVBS, value);
    case B4_DNODE: return B4askNode(t[0], value);
    case B4_GNODEEXT: return B4askNode(t[1], value);
    case B4_SNODE: return B4askNode(t[2], value);
    case B4_BNODE: return B4askNode(t[3], value);
    case B4_DNODEPRIME: return B4askNode(here->dNodePrime, value);
    case B4_GNODEPRIME: return B4askNode(here->gNodePrime, value);
    case B4_GNODEMID: return B4askNode(here->gNodeMid, value);
    case B4_SNODEPRIME: return B4askNode(here->sNodePrime, value);
    case B4_BNODEPRIME: return B4askNode(here->bNodePrime, value);
    case B4_DBNODE: return B4askNode(here->dbNode, value);
    case B4_SBNODE: return B4askNode(here->sbNode, value);
    case B4_VBD: return B4askState(circuit, here, B4_STATE_VBD, value);
    case B4_CQB: return B4askState(circuit, here, B4_STATE_CQB, value);
    case B4_CQG: return B4askState(circuit, here, B4_STATE_CQG, value);
    case B4_CQD: return B4askState(circuit, here, B4_STATE_CQD, value);
    case B4_QBS: return B4askState(circuit, here, B4_STATE_QBS, value);
    case B4_QBD: return B4askState(circuit, here, B4_STATE_QBD, value);
    case B4_SOURCECONDUCT: return B4askReal(here->sourceConductance * here->m, value);
    case B4_DRAINCONDUCT: return B4askReal(here->drainConductance * here->m, value);
    default: return ERR_NO_PARAM;
    }
}

inline bool B4isStateRow(int id)
{
    return id == B4_VBS || id == B4_VGS || id == B4_VDS || id == B4_QDEF;
}

} // namespace b4_params_detail

template <class K> ErrorCode B4setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    constexpr const DevParamTable<B4model>& table = B4modelTableOf<K>;
    constexpr int tnomId = DEVidOf(table, &B4model::tnom);
    constexpr int versionId = DEVidOf(table, &B4model::version);
    constexpr int nmosId = DEVidOfKeyword(table, "nmos");
    constexpr int pmosId = DEVidOfKeyword(table, "pmos");
    auto* model = reinterpret_cast<B4model*>(header);
    ErrorCode done = DEVsetParam(table, model, id, value);
    if (done == ERR_OK)
        b4_params_detail::B4dopingUnits<K>(model, id);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == tnomId) {
        model->tnom = value->rValue + PHYS_KELVIN_OFFSET;
        DEVmarkGivenOf<B4modelTableOf<K>, &B4model::tnom>(model);
        return ERR_OK;
    }
    if (id == versionId) {
        // The model keeps its own copy: the reader's text goes with its
        // next value.
        mem_release(model->versionText);
        model->versionText = value->sValue ? txt_clone(value->sValue) : nullptr;
        model->version = model->versionText;
        DEVmarkGivenOf<B4modelTableOf<K>, &B4model::version>(model);
        return ERR_OK;
    }
    if (id == nmosId || id == pmosId) {
        if (value->iValue) {
            model->polarity = id == nmosId ? 1 : -1;
            DEVmarkGivenOf<B4modelTableOf<K>, &B4model::polarity>(model);
        }
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}

template <class K> ErrorCode B4modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const B4model*>(header);
    return DEVaskRowsOnly(B4modelTableOf<K>, circuit, model, id, value);
}

template <class K> ErrorCode B4setInstanceParam(int id, ParamValue* value, InstanceHeader* instance)
{
    using Instance = typename K::Instance;
    using namespace b4_params_detail;
    auto* here = reinterpret_cast<Instance*>(instance);
    ErrorCode done = DEVsetParam(K::instanceTable, here, id, value);
    if (done != DEV_KIND_ROW && done != ERR_NO_PARAM)
        return done;
    const double v = value->rValue;
    if (done == DEV_KIND_ROW) {
        if (id == B4_IC)
            return B4setInitialConditions<K>(here, value);
        const DevParamRow<Instance>* row = DEVfindRow(K::instanceTable, id);
        if (row->place != DevPlace::Real)
            return ERR_NO_PARAM;
        const double scale = B4scale();
        here->*row->realField = id == B4_AS || id == B4_AD ? v * scale * scale : v * scale;
        DEVmarkRowGiven(*row, here);
        return ERR_OK;
    }
    switch (id) {
    case B4_IC_VDS: B4storeInitial<K, &Instance::icVDS>(here, v); return ERR_OK;
    case B4_IC_VGS: B4storeInitial<K, &Instance::icVGS>(here, v); return ERR_OK;
    case B4_IC_VBS: B4storeInitial<K, &Instance::icVBS>(here, v); return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

template <class K>
ErrorCode B4instanceAsk(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value)
{
    using namespace b4_params_detail;
    const auto* here = reinterpret_cast<const typename K::Instance*>(instance);
    // A state value before the state vectors exist is refused, not 0.
    if (B4isStateRow(id) && !(circuit && circuit->stateVectors[0]))
        return ERR_NO_PARAM;
    ErrorCode done = DEVaskParam(K::instanceTable, circuit, here, id, value);
    if (done == ERR_NO_PARAM)
        return B4askById(circuit, here, id, value);
    return DEVnoKindRow(done);
}
