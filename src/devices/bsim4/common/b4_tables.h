// A BSIM4 version's model table, made at compile time from the family's
// rows (b4_model_rows.h) and the version's traits K (its *_kind.h):
//
//   1. the leading rows, the binned groups and the trailing rows of
//      K::version, in that order; the binned ids by the 4.6 numbering
//      (first ids 299, 479, 659 and B4binnedIds46), or, for a version
//      whose ids follow its table order (K::idsFollowOrder), every id
//      numbered: the rows from 1, the binned groups from
//      K::binnedFirstIds; K::orderBinned may reorder the groups' rows;
//   2. the version's overrides (K::modelOverrides: ids and texts);
//   3. the given bits, derived.
//
// B4modelTableOf<K> is the table; the shared steps ask its flags by field:
//   B4given<K, &B4model::toxe>(m)          a row of K's table, else no compile
//   B4givenIfAny<K, &B4model::rbps0>(m)    false where K lacks the row (a
//                                          field no version has: no compile)
//   B4binnedGiven<K, &B4model::etab>(m, g) the coefficient of group g
//   B4instanceGiven<K, &Instance::nrd>(h)  the instance table's flag
#pragma once

#include "devices/bsim4/common/b4_instance_rows.h"
#include "devices/bsim4/common/b4_model_rows.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"

#include <cstddef>
#include <iterator>
#include <span>
#include <type_traits>

inline constexpr int B4binnedFirstIds46[DEV_BIN_GROUPS] = { 299, 479, 659 };

// The binned rows' keywords and descriptions.
inline constexpr DevBinnedTexts<std::size(B4modelRows::binned)> B4binnedTexts = DEVbinnedTexts(B4modelRows::binned);

namespace b4_tables_detail {

template <class K> constexpr DevBinnedLayout B4binnedLayout()
{
    const int* first = B4binnedFirstIds46;
    if constexpr (requires { K::binnedFirstIds; })
        first = K::binnedFirstIds;
    return DevBinnedLayout {
        { first[0], first[1], first[2] },
        { offsetof(B4model, lengthCoef), offsetof(B4model, widthCoef), offsetof(B4model, crossCoef) },
        DEV_NO_GIVEN,
        PARM_INOUT | PARM_REAL,
    };
}

template <class K> constexpr DevBinnedNumbering B4binnedNumbering()
{
    if constexpr (requires { K::idsFollowOrder; })
        return DevBinnedNumbering { K::version };
    else
        return DevBinnedNumbering { B4_V46, B4binnedIds46, std::size(B4binnedIds46) };
}

template <class K> constexpr auto B4buildModelRows()
{
    constexpr unsigned v = K::version;
    auto leading = DEVrowsIn<B4modelRows::leading, v>();
    auto trailing = DEVrowsIn<B4modelRows::trailing, v>();
    if constexpr (requires { K::idsFollowOrder; }) {
        leading = DEVnumberIds(leading, 1);
        trailing = DEVnumberIds(trailing, DEVidCount(leading) + 1);
    }
    constexpr std::size_t binnedCount = DEVbinnedCountIn(B4modelRows::binned, v);
    auto binned = DEVbinnedRowsIn<binnedCount, B4model>(
        B4modelRows::binned, B4binnedTexts, B4binnedLayout<K>(), v, B4binnedNumbering<K>());
    if constexpr (requires { K::orderBinned(binned); })
        binned = K::orderBinned(binned);
    auto rows = DEVjoinRows(leading, binned, trailing);
    if constexpr (requires { K::modelOverrides; }) {
        const std::span<const DevRowOverride> overrides = K::modelOverrides;
        rows = DEVoverride(rows, overrides.data(), overrides.size());
    }
    return DEVderiveGiven(rows);
}

template <typename T, std::size_t N> constexpr bool B4stores(const DevParamRow<B4model> (&rows)[N], T B4model::*field)
{
    for (const DevParamRow<B4model>& row : rows) {
        if (dev_param_detail::DEVtakesGivenBit(row) && dev_param_detail::DEVrowStores(row, field))
            return true;
    }
    return false;
}

// Whether a row of the family stores the field, in some version.
template <typename T> constexpr bool B4familyHasRow(T B4model::*field)
{
    return B4stores(B4modelRows::leading, field) || B4stores(B4modelRows::trailing, field);
}

} // namespace b4_tables_detail

template <class K> inline constexpr auto B4modelRowsOf = b4_tables_detail::B4buildModelRows<K>();

template <class K>
inline constexpr DevParamTable<B4model> B4modelTableOf { B4modelRowsOf<K>.data(),
    static_cast<int>(B4modelRowsOf<K>.size()) };

// The compile-time checks of a kind's tables (its param file asserts
// them): sound ids in both, no keyword twice in the instance table (the
// model table's keywords are its test's: that check is too long for the
// compiler), the given bits within the records' words, and an instance
// record the allocator may clear and copy as bytes.
template <class K> constexpr bool B4tablesSound()
{
    using L = typename K::Layout;
    return DEVfirstBadId(B4modelRowsOf<K>) < 0 && DEVfirstBadId(B4instanceRowsOf<L>) < 0
        && DEVfirstRepeatedKeyword(B4instanceRowsOf<L>) < 0
        && DEVgivenBitCount(B4modelTableOf<K>) <= 32 * B4_MODEL_GIVEN_WORDS && B4instanceBitsFit<L>()
        && std::is_trivial_v<B4instanceOf<L>>;
}

template <class K, auto Field>
    requires DevHasGivenFlag<B4modelTableOf<K>, Field>
inline bool B4given(const B4model* m)
{
    return DEVisGiven<B4modelTableOf<K>, Field>(m);
}

template <class K, auto Field>
    requires(b4_tables_detail::B4familyHasRow(Field))
inline bool B4givenIfAny(const B4model* m)
{
    if constexpr (DevHasGivenFlag<B4modelTableOf<K>, Field>)
        return DEVisGiven<B4modelTableOf<K>, Field>(m);
    else
        return false;
}

// The given bit of the coefficient of the binned value `base` in a group
// (DEV_BIN_LENGTH, ...); -1 where K does not bin it.
template <class K> constexpr int B4coefficientBit(double B4model::*base, int group)
{
    constexpr std::size_t offsets[DEV_BIN_GROUPS]
        = { offsetof(B4model, lengthCoef), offsetof(B4model, widthCoef), offsetof(B4model, crossCoef) };
    const int index = DEVbinnedIndexOf(B4modelRows::binned, base);
    if (index < 0)
        return -1;
    return DEVgivenBitAt(B4modelTableOf<K>, offsets[group] + sizeof(double) * static_cast<std::size_t>(index));
}

template <class K, auto Base>
    requires(B4coefficientBit<K>(Base, DEV_BIN_LENGTH) >= 0)
inline bool B4binnedGiven(const B4model* m, int group)
{
    constexpr int bits[DEV_BIN_GROUPS] = { B4coefficientBit<K>(Base, DEV_BIN_LENGTH),
        B4coefficientBit<K>(Base, DEV_BIN_WIDTH), B4coefficientBit<K>(Base, DEV_BIN_CROSS) };
    return DEVgiven(m->given, bits[group]);
}

template <class K, auto Field, typename Instance>
    requires DevHasGivenFlag<K::instanceTable, Field>
inline bool B4instanceGiven(const Instance* here)
{
    return DEVisGiven<K::instanceTable, Field>(here);
}
