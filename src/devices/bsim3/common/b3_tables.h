// A BSIM3 version's model table, made at compile time from the family's
// rows (b3_model_rows.h) for the version V (B3_V30 ... B3_V33):
//
//   1. the leading rows, the binned groups and the trailing rows of V, in
//      that order; the binned ids are their group's first id (1001, 2001,
//      3001; 251, 381, 511 in 3.2) plus the value's place among V's;
//   2. what V spells otherwise: 3.0 numbers its ids in table order from 101
//      and ends four binned texts otherwise (B3overrides30); 3.1 has its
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

// The binned keywords and texts. Not inline: the compile-time checks test
// the rows' text pointers for null, which the undefined-behaviour
// sanitizer does not allow in a constant expression for an object that
// could be weak (an inline or template variable).
constexpr DevBinnedTexts<std::size(B3modelRows::binned)> B3binnedTexts = DEVbinnedTexts(B3modelRows::binned);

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

template <unsigned V> constexpr auto B3buildModelRows()
{
    auto leading = DEVrowsIn<B3modelRows::leading, V>();
    auto trailing = DEVrowsIn<B3modelRows::trailing, V>();
    constexpr std::size_t binnedCount = DEVbinnedCountIn(B3modelRows::binned, V);
    auto binned = DEVbinnedRowsIn<binnedCount, B3model>(
        B3modelRows::binned, B3binnedTexts, B3binnedLayout<V>(), V, DevBinnedNumbering { V });
    if constexpr (V == B3_V30) {
        leading = DEVnumberIds(leading, 101);
        trailing = DEVnumberIds(trailing, 101 + DEVidCount(leading));
    } else if constexpr (V == B3_V31) {
        leading = B3shiftIds31(leading);
        trailing = B3shiftIds31(trailing);
        binned = B3binnedIds31(binned);
    }
    auto rows = DEVjoinRows(leading, binned, trailing);
    if constexpr (V == B3_V30)
        rows = DEVoverride(rows, B3overrides30, std::size(B3overrides30));
    return DEVderiveGiven(rows);
}

} // namespace b3_tables_detail

template <unsigned V> inline constexpr auto B3modelRowsOf = b3_tables_detail::B3buildModelRows<V>();

template <unsigned V>
inline constexpr DevParamTable<B3model> B3modelTableOf { B3modelRowsOf<V>.data(),
    static_cast<int>(B3modelRowsOf<V>.size()) };

// The compile-time checks of a version's model table (its param file
// asserts them): sound ids, no keyword twice, the given bits within the
// record's words.
template <unsigned V> constexpr bool B3modelTableSound()
{
    return DEVfirstBadId(B3modelRowsOf<V>) < 0 && DEVfirstRepeatedKeyword(B3modelRowsOf<V>) < 0
        && DEVgivenBitCount(B3modelTableOf<V>) <= 32 * B3_MODEL_GIVEN_WORDS;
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
