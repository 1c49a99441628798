// A BSIM3 version's model table, made at compile time from the family's
// rows (b3_model_rows.h) for the version V (B3_V30 ... B3_V33):
//
//   1. the leading rows, the binned groups and the trailing rows of V, in
//      that order; the binned ids are their group's first id (1001, 2001,
//      3001; 251, 381, 511 in 3.2) plus the value's place among V's;
//   2. what V spells otherwise: 3.0 numbers its ids in table order from 101
//      and ends four binned texts otherwise (B3binnedTexts30); 3.1 has its
//      ids from 651 on 150 lower and its own binned ids
//      (B3binnedLengthIds31);
//   3. the given bits, derived.
//
// B3modelTableOf<V> is the table; the shared steps ask its flags by field:
//   B3given<V, &B3model::toxm>(m)     a row of V's table, else no compile
//   B3idOf<V>(&B3model::tnom)          the id of the row storing the field
// and sum a size record's binned values with B3binning<V>.
#pragma once

#include "devices/bsim3/common/b3_model_rows.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"

#include <cstddef>
#include <iterator>

template <int = 0>
inline constexpr DevBinnedTexts<std::size(B3modelRows::binned)> B3binnedTexts = DEVbinnedTexts(B3modelRows::binned);

namespace b3_tables_detail {

template <unsigned V> constexpr DevBinnedLayout B3binnedLayout()
{
    constexpr bool v32 = V == B3_V32;
    return DevBinnedLayout {
        { v32 ? 251 : 1001, v32 ? 381 : 2001, v32 ? 511 : 3001 },
        { offsetof(B3model, lengthCoef), offsetof(B3model, widthCoef), offsetof(B3model, crossCoef) },
        DEV_NO_GIVEN,
        PARM_INOUT | PARM_REAL,
    };
}

template <std::size_t N>
constexpr std::array<DevParamRow<B3model>, N> B3shiftIds31(std::array<DevParamRow<B3model>, N> rows)
{
    for (DevParamRow<B3model>& row : rows) {
        if (row.id >= B3_IDS31_FROM)
            row.id += B3_IDS31_SHIFT;
    }
    return rows;
}

template <std::size_t N>
constexpr std::array<DevParamRow<B3model>, N> B3binnedIds31(std::array<DevParamRow<B3model>, N> rows)
{
    constexpr std::size_t count = std::size(B3binnedLengthIds31);
    static_assert(N == DEV_BIN_GROUPS * count);
    for (std::size_t g = 0; g < DEV_BIN_GROUPS; g++) {
        for (std::size_t i = 0; i < count; i++)
            rows[g * count + i].id = B3binnedLengthIds31[i] + 100 * static_cast<int>(g);
    }
    return rows;
}

// 3.0's binned descriptions (B3binnedTexts30), set by value: the rows
// stand group by group in the list's order (DEVbinnedRowsIn). The texts
// are not looked up by keyword: the binned keywords live in an inline
// variable, whose addresses the undefined-behaviour sanitizer does not let
// a constant expression test for null.
template <std::size_t N>
constexpr std::array<DevParamRow<B3model>, N> B3binnedTextsOf30(std::array<DevParamRow<B3model>, N> rows)
{
    std::size_t at = 0;
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        for (const auto& entry : B3modelRows::binned) {
            if (!DEVinVersion(entry.versions, B3_V30))
                continue;
            for (const B3binnedText30& text : B3binnedTexts30) {
                if (dev_param_detail::DEVsameText(entry.keyword, text.keyword) && text.description[g])
                    rows[at].description = text.description[g];
            }
            at++;
        }
    }
    return rows;
}

template <unsigned V> constexpr auto B3buildModelRows()
{
    auto leading = DEVrowsIn<B3modelRows::leading, V>();
    auto trailing = DEVrowsIn<B3modelRows::trailing, V>();
    constexpr std::size_t binnedCount = DEVbinnedCountIn(B3modelRows::binned, V);
    auto binned = DEVbinnedRowsIn<binnedCount, B3model>(
        B3modelRows::binned, B3binnedTexts<>, B3binnedLayout<V>(), V, DevBinnedNumbering { V });
    if constexpr (V == B3_V30) {
        leading = DEVnumberIds(leading, 101);
        trailing = DEVnumberIds(trailing, 101 + DEVidCount(leading));
    } else if constexpr (V == B3_V31) {
        leading = B3shiftIds31(leading);
        trailing = B3shiftIds31(trailing);
        binned = B3binnedIds31(binned);
    }
    if constexpr (V == B3_V30)
        binned = B3binnedTextsOf30(binned);
    return DEVderiveGiven(DEVjoinRows(leading, binned, trailing));
}

} // namespace b3_tables_detail

template <unsigned V> inline constexpr auto B3modelRowsOf = b3_tables_detail::B3buildModelRows<V>();

template <unsigned V>
inline constexpr DevParamTable<B3model> B3modelTableOf { B3modelRowsOf<V>.data(),
    static_cast<int>(B3modelRowsOf<V>.size()) };

// The compile-time checks of a version's model table (its param file
// asserts them): sound ids, the given bits within the record's words. That
// no keyword stands twice is its tests' (DEVfirstRepeatedKeyword at run
// time: the binned keywords cannot be compared in a constant expression
// under the undefined-behaviour sanitizer, see B3binnedTextsOf30).
template <unsigned V> constexpr bool B3modelTableSound()
{
    return DEVfirstBadId(B3modelRowsOf<V>) < 0 && DEVgivenBitCount(B3modelTableOf<V>) <= 32 * B3_MODEL_GIVEN_WORDS;
}

// The ids of the channel-type flags nmos and pmos: the kind rows that give
// the type, in that order.
template <unsigned V> constexpr std::array<int, 2> B3typeFlagIds()
{
    std::array<int, 2> ids { -1, -1 };
    int k = 0;
    for (const DevParamRow<B3model>& row : B3modelRowsOf<V>) {
        if (row.place == DevPlace::Kind && row.intField == &B3model::type && k < 2)
            ids[static_cast<std::size_t>(k++)] = row.id;
    }
    return ids;
}

template <unsigned V, auto Field>
requires DevHasGivenFlag<B3modelTableOf<V>, Field>
inline bool B3given(const B3model* m)
{
    return DEVisGiven<B3modelTableOf<V>, Field>(m);
}

template <unsigned V, auto Field>
requires DevHasGivenFlag<B3modelTableOf<V>, Field>
inline void B3markGiven(B3model* m)
{
    DEVmarkGivenOf<B3modelTableOf<V>, Field>(m);
}

template <unsigned V, typename T> constexpr int B3idOf(T B3model::*field)
{
    return DEVidOf(B3modelTableOf<V>, field);
}

// The id of the coefficient of the binned value `base` in a group
// (DEV_BIN_LENGTH, ...); -1 where V does not bin it.
template <unsigned V> constexpr int B3coefficientId(double B3model::*base, int group)
{
    constexpr std::size_t offsets[DEV_BIN_GROUPS]
        = { offsetof(B3model, lengthCoef), offsetof(B3model, widthCoef), offsetof(B3model, crossCoef) };
    const int index = DEVbinnedIndexOf(B3modelRows::binned, base);
    if (index < 0)
        return -1;
    return DEVidAt(B3modelTableOf<V>, offsets[group] + sizeof(double) * static_cast<std::size_t>(index));
}

// The binned values V sums into its size records.
template <unsigned V>
inline constexpr auto B3binnedSums
    = DEVbinnedSumsIn<DEVbinnedSumCountIn(B3modelRows::binned, V)>(B3modelRows::binned, V);

// Every binned value of the size record at its effective size (iL, iW in
// units of 1e-6 m when binunit is 1).
template <unsigned V> void B3binning(const B3model* m, B3sizeParams* s)
{
    const double unit = m->binUnit == 1 ? 1.0e-6 : 1.0;
    const DevBinFactors f { unit / s->leff, unit / s->weff, unit * unit / (s->leff * s->weff) };
    for (const auto& sum : B3binnedSums<V>) {
        const int k = sum.index;
        s->*sum.value = m->*sum.base + m->lengthCoef[k] * f.invL + m->widthCoef[k] * f.invW + m->crossCoef[k] * f.invLW;
    }
}

// A version's instance table from its rows (Rows: the list, the instance
// type I and its ask's routine name): the given bits derived, and after
// them those of the three initial voltages the "ic" row sets.
template <class Rows> inline constexpr auto B3instanceRowsOf = DEVderiveGiven(DEVrowArray(Rows::list));

template <class I> inline constexpr double I::*B3initialVoltages[] = { &I::icVDS, &I::icVGS, &I::icVBS };

template <class Rows>
inline constexpr DevParamTable<typename Rows::I> B3instanceTableOf { B3instanceRowsOf<Rows>.data(),
    static_cast<int>(B3instanceRowsOf<Rows>.size()), Rows::routine, DEV_AC_ASK_TEXT, &Rows::I::m,
    B3initialVoltages<typename Rows::I>, 3 };

// Whether the instance table's given bits fit the record's words.
template <class Rows> constexpr bool B3instanceBitsFit()
{
    using I = typename Rows::I;
    return DEVgivenBitCount(B3instanceTableOf<Rows>) + 3 <= static_cast<int>(32 * std::size(I {}.given));
}
