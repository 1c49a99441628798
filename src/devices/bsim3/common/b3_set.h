// Setting and asking the BSIM3 parameters: the model's through the
// version's table (b3_tables.h), the same for the four versions but for
// what each says below; the instances' pieces that the kinds share (the
// variable "scale" on the sizes, the initial-condition vector).
//
// After a model row stored its value: a doping given per cubic metre
// becomes one per cubic centimetre (times 1e-6): nch and its binned forms
// above 1e20, ngate and its forms above 1e23 (3.0: above 1e20); in 3.0 a
// u0 (and its forms) above 1 was given in cm^2/V s and is kept in
// m^2/V s (times 1e-4). The rows the setter makes itself: tnom (degrees
// Celsius, kept in kelvin), the version text of 3.2 and 3.3 (the model
// keeps a copy) and the channel-type flags (a zero flag changes nothing,
// but in 3.3).
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "circuit/util/memory.h"
#include "devices/bsim3/common/b3_tables.h"
#include "devices/common/dev_param.h"

#include <array>
#include <cstddef>

// The variable "scale", read at every call; 1 when it is not set.
double B3scale();

// *value times factor when it is above limit.
void B3scaleAbove(double* value, double limit, double factor);

// One to three values: vds, then vgs, then vbs, each marking its given
// flag; any other count sets nothing and returns ERR_NO_PARAM. Table is
// the instance table, whose given-only fields hold the three.
template <const auto& Table, class Instance> ErrorCode B3setInitialConditions(Instance* here, const ParamValue* value)
{
    const int n = value->v.numValue;
    if (n < 1 || n > 3)
        return ERR_NO_PARAM;
    const double* v = value->v.vec.rVec;
    here->icVDS = v[0];
    DEVmarkGivenOf<Table, &Instance::icVDS>(here);
    if (n > 1) {
        here->icVGS = v[1];
        DEVmarkGivenOf<Table, &Instance::icVGS>(here);
    }
    if (n > 2) {
        here->icVBS = v[2];
        DEVmarkGivenOf<Table, &Instance::icVBS>(here);
    }
    return ERR_OK;
}

// Stores the value and marks the field's given flag.
template <const auto& Table, auto Field, class Instance> ErrorCode B3store(Instance* here, double value)
{
    here->*Field = value;
    DEVmarkGivenOf<Table, Field>(here);
    return ERR_OK;
}

// The instance rows a kind sets itself: the sizes times the variable
// "scale" (the areas times its square) and the "ic" vector; any other id
// gives ERR_NO_PARAM.
template <const auto& Table, class Instance> ErrorCode B3setScaledSize(Instance* here, int id, const ParamValue* value)
{
    using I = Instance;
    const double scale = B3scale();
    const double v = value->rValue;
    switch (id) {
    case DEVidOf(Table, &I::w): return B3store<Table, &I::w>(here, v * scale);
    case DEVidOf(Table, &I::l): return B3store<Table, &I::l>(here, v * scale);
    case DEVidOf(Table, &I::as): return B3store<Table, &I::as>(here, v * scale * scale);
    case DEVidOf(Table, &I::ad): return B3store<Table, &I::ad>(here, v * scale * scale);
    case DEVidOf(Table, &I::ps): return B3store<Table, &I::ps>(here, v * scale);
    case DEVidOf(Table, &I::pd): return B3store<Table, &I::pd>(here, v * scale);
    case DEVidOfKeyword(Table, "ic"): return B3setInitialConditions<Table>(here, value);
    default: return ERR_NO_PARAM;
    }
}

namespace b3_set_detail {

// One value whose unit a set may change: its base field, the limit and
// the factor.
struct B3Unit {
    double B3model::*base;
    double limit;
    double factor;
};

template <unsigned V> constexpr auto B3units()
{
    constexpr double ngateLimit = V == B3_V30 ? 1e20 : 1e23;
    constexpr std::size_t count = V == B3_V30 ? 3 : 2;
    std::array<B3Unit, count> units { { { &B3model::nch, 1e20, 1e-6 }, { &B3model::ngate, ngateLimit, 1e-6 } } };
    if constexpr (V == B3_V30)
        units[2] = { &B3model::u0, 1.0, 1e-4 };
    return units;
}

// Per unit, the ids of the base row and of the three coefficient rows,
// and the coefficients' place.
struct B3UnitIds {
    int base;
    int coefficients[DEV_BIN_GROUPS];
    int index;
};

template <unsigned V> constexpr auto B3unitIds()
{
    constexpr auto units = B3units<V>();
    std::array<B3UnitIds, units.size()> ids {};
    for (std::size_t k = 0; k < units.size(); k++) {
        ids[k].base = B3idOf<V>(units[k].base);
        for (int g = 0; g < DEV_BIN_GROUPS; g++)
            ids[k].coefficients[g] = B3coefficientId<V>(units[k].base, g);
        ids[k].index = DEVbinnedIndexOf(B3modelRows::binned, units[k].base);
    }
    return ids;
}

template <unsigned V> void B3scaleUnits(B3model* model, int id)
{
    static constexpr auto units = B3units<V>();
    static constexpr auto ids = B3unitIds<V>();
    double* coefficients[DEV_BIN_GROUPS] = { model->lengthCoef, model->widthCoef, model->crossCoef };
    for (std::size_t k = 0; k < units.size(); k++) {
        const B3Unit& unit = units[k];
        if (id == ids[k].base)
            B3scaleAbove(&(model->*unit.base), unit.limit, unit.factor);
        for (int g = 0; g < DEV_BIN_GROUPS; g++) {
            if (id == ids[k].coefficients[g])
                B3scaleAbove(&coefficients[g][ids[k].index], unit.limit, unit.factor);
        }
    }
}

} // namespace b3_set_detail

template <unsigned V> ErrorCode B3setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    constexpr const auto& table = B3modelTableOf<V>;
    auto* model = reinterpret_cast<B3model*>(header);
    const ErrorCode done = DEVsetParam(table, model, id, value);
    if (done == ERR_OK)
        b3_set_detail::B3scaleUnits<V>(model, id);
    if (done != DEV_KIND_ROW)
        return done;
    constexpr int nmos = B3typeFlagIds<V>()[0];
    constexpr int pmos = B3typeFlagIds<V>()[1];
    if (id == B3idOf<V>(&B3model::tnom)) {
        model->tnom = value->rValue + PHYS_KELVIN_OFFSET;
        B3markGiven<V, &B3model::tnom>(model);
        return ERR_OK;
    }
    if constexpr (V & B3_SINCE32) {
        if (id == B3idOf<V>(&B3model::version)) {
            // The text is the reader's until its next value: the model
            // keeps a copy.
            mem_release(model->versionText);
            model->versionText = value->sValue ? txt_clone(value->sValue) : nullptr;
            model->version = model->versionText;
            B3markGiven<V, &B3model::version>(model);
            return ERR_OK;
        }
    }
    if (id == nmos || id == pmos) {
        if (V != B3_V33 && value->iValue == 0)
            return ERR_OK;
        model->type = id == nmos ? 1 : -1;
        B3markGiven<V, &B3model::type>(model);
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}

// Every model row is the kit's; the channel-type flags cannot be asked.
template <unsigned V> ErrorCode B3modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const B3model*>(header);
    return DEVaskRowsOnly(B3modelTableOf<V>, circuit, model, id, value);
}

// A kind's instance setter on its rows (Rows::I the instance): the table's
// rows, then the kind rows: the sizes scaled and the initial-condition
// vector.
template <class Rows> ErrorCode B3setInstanceParam(int id, ParamValue* value, InstanceHeader* instance)
{
    constexpr const auto& table = B3instanceTableOf<Rows>;
    auto* here = reinterpret_cast<typename Rows::I*>(instance);
    ErrorCode done = DEVsetParam(table, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    return B3setScaledSize<table>(here, id, value);
}
