// The size-binned parameters of the BSIM kinds, and their per-size records.
//
// A binned model parameter P has a length, a width and a cross-term
// coefficient (lP, wP, pP); for one device size its value is
//   P + lP Inv_L + wP Inv_W + pP Inv_LW                      (DEVbinningSum)
// with Inv_L, Inv_W, Inv_LW from the effective length and width. So that
// hundreds of coefficient rows are written once, a kind lists the base
// keywords once (DevBinnedKeyword) and the kit makes the rows:
//   1. DEVbinnedTexts(list): the keywords "l<kw>", "w<kw>", "p<kw>" and the
//      descriptions "Length dependence of <kw>", "Width dependence of <kw>",
//      "Cross-term dependence of <kw>" (a keyword may end its descriptions
//      otherwise), kept in one constexpr object of the kind;
//   2. DEVbinnedRows(list, texts, layout): the three groups of rows, each
//      coefficient a double of an array field of the model (RealAt rows),
//      an id and a given bit of its own; a synonym repeats the id of the
//      keyword before it as an alias row;
//   3. DEVjoinRows(...): the kind's base rows and the groups as one table.
// A family of versions writes its list once, each entry with the versions
// that bin it, and makes each version's groups with DEVbinnedRowsIn (the
// section below); DevBinnedValue entries name the base and per-size fields
// too, so the same list gives the binning sums (DEVbinnedSumsIn) and the
// coefficient place of a field (DEVbinnedIndexOf).
// The per-size records of a model form a list keyed by an exact key the
// kind compares (w and l; l, w and nf): DEVsizeRecordFindOrAppend walks it
// and appends a zero-filled record when none matches; DEVsizeRecordRelease
// frees the list when the temperature pass rebuilds it.
#pragma once

#include "circuit/util/memory.h"
#include "devices/common/dev_param.h"

#include <array>
#include <cstddef>

// One base keyword of the binned list. `endings` end the three
// descriptions (length, width, cross-term group; null: the keyword);
// a synonym shares the id and the value of the keyword before it.
struct DevBinnedKeyword {
    const char* keyword;
    bool synonym = false;
    const char* endings[3] = { nullptr, nullptr, nullptr };
    unsigned versions = 0; // the family's versions that bin it (DEVbinnedRowsIn); 0: every one
};

// One entry of a family's binned list that names its fields too: the
// model's base value and the per-size record's (null: none), so that one
// list makes the rows, the sums of the size records and the lookups by
// field (DEVbinnedIndexOf).
template <typename Model, typename Size> struct DevBinnedValue {
    const char* keyword;
    double Model::*base = nullptr;
    double Size::*value = nullptr;
    unsigned versions = 0;
    bool synonym = false;
    const char* endings[3] = { nullptr, nullptr, nullptr };
};

enum : int { DEV_BIN_LENGTH = 0, DEV_BIN_WIDTH = 1, DEV_BIN_CROSS = 2, DEV_BIN_GROUPS = 3 };

inline constexpr char DEV_BIN_PREFIXES[DEV_BIN_GROUPS] = { 'l', 'w', 'p' };
inline constexpr const char* DEV_BIN_DESCRIPTIONS[DEV_BIN_GROUPS] = {
    "Length dependence of ",
    "Width dependence of ",
    "Cross-term dependence of ",
};

// The number of distinct binned values (synonyms left out).
template <typename Entry, std::size_t N> constexpr int DEVbinnedDistinct(const Entry (&list)[N])
{
    int count = 0;
    for (std::size_t i = 0; i < N; i++)
        count += list[i].synonym ? 0 : 1;
    return count;
}

// The keywords and descriptions of the 3 N generated rows, group by group.
template <std::size_t N> struct DevBinnedTexts {
    char keyword[DEV_BIN_GROUPS * N][24];
    char description[DEV_BIN_GROUPS * N][64];
};

namespace dev_binning_detail {

template <std::size_t Size> constexpr std::size_t DEVappend(char (&out)[Size], std::size_t at, const char* text)
{
    for (; *text && at + 1 < Size; text++)
        out[at++] = *text;
    out[at] = '\0';
    return at;
}

} // namespace dev_binning_detail

template <typename Entry, std::size_t N> constexpr DevBinnedTexts<N> DEVbinnedTexts(const Entry (&list)[N])
{
    using dev_binning_detail::DEVappend;
    DevBinnedTexts<N> texts {};
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        for (std::size_t i = 0; i < N; i++) {
            const std::size_t row = g * N + i;
            const char prefix[2] = { DEV_BIN_PREFIXES[g], '\0' };
            DEVappend(texts.keyword[row], DEVappend(texts.keyword[row], 0, prefix), list[i].keyword);
            const char* ending = list[i].endings[g] ? list[i].endings[g] : list[i].keyword;
            DEVappend(texts.description[row], DEVappend(texts.description[row], 0, DEV_BIN_DESCRIPTIONS[g]), ending);
        }
    }
    return texts;
}

// Where the generated rows live: per group the id of its first value and
// the byte offset of its coefficient array in the record; the given bit of
// the first value of the length group (the groups follow one another);
// the rows' type word.
struct DevBinnedLayout {
    int firstId[DEV_BIN_GROUPS];
    std::size_t arrayOffset[DEV_BIN_GROUPS];
    int firstGiven;
    ParamType type;
};

// The id of distinct value k of group g, and its given bit.
constexpr int DEVbinnedId(const DevBinnedLayout& layout, int group, int k)
{
    return layout.firstId[group] + k;
}
constexpr int DEVbinnedGiven(const DevBinnedLayout& layout, int distinct, int group, int k)
{
    return layout.firstGiven + group * distinct + k;
}

template <typename R, std::size_t N>
constexpr std::array<DevParamRow<R>, DEV_BIN_GROUPS * N> DEVbinnedRows(
    const DevBinnedKeyword (&list)[N], const DevBinnedTexts<N>& texts, const DevBinnedLayout& layout)
{
    const int distinct = DEVbinnedDistinct(list);
    std::array<DevParamRow<R>, DEV_BIN_GROUPS * N> rows {};
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        int k = -1;
        for (std::size_t i = 0; i < N; i++) {
            const std::size_t row = g * N + i;
            const char* keyword = texts.keyword[row];
            const char* description = texts.description[row];
            if (list[i].synonym && k >= 0) {
                rows[row] = DevParamRow<R>::alias(
                    keyword, DEVbinnedId(layout, g, k), layout.type | PARM_ALIAS, description);
                continue;
            }
            k++;
            rows[row] = DevParamRow<R>::realAt(keyword, DEVbinnedId(layout, g, k), layout.type, description,
                layout.arrayOffset[g] + static_cast<std::size_t>(k) * sizeof(double),
                DEVbinnedGiven(layout, distinct, g, k));
        }
    }
    return rows;
}

// --- A family's binned list, a version at a time ---------------------------
//
// A family writes its binned values once, each with the versions that bin
// it. DEVbinnedRowsIn(list, texts, layout, version, numbering) makes the
// three groups of one version: its entries only, in list order, each
// coefficient at the place its value has in the whole list (the family's
// model record holds the arrays of every version's values). The id of a
// value is its group's first id plus its place among the distinct values
// of the numbering's version, unless one of the numbering's exceptions
// names it; a version numbered by another one keeps that one's ids where
// it lacks values. The rows carry no given bits: DEVderiveGiven numbers
// them with the rest of the table.
struct DevBinnedIdException {
    const char* keyword;
    int offset;
};

struct DevBinnedNumbering {
    unsigned version;
    const DevBinnedIdException* exceptions = nullptr;
    std::size_t exceptionCount = 0;
};

template <typename Entry, std::size_t N> constexpr std::size_t DEVbinnedCountIn(const Entry (&list)[N], unsigned version)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < N; i++)
        count += DEVinVersion(list[i].versions, version) ? 1 : 0;
    return count;
}

template <typename Entry, std::size_t N> constexpr int DEVbinnedDistinctIn(const Entry (&list)[N], unsigned version)
{
    int count = 0;
    for (std::size_t i = 0; i < N; i++)
        count += !list[i].synonym && DEVinVersion(list[i].versions, version) ? 1 : 0;
    return count;
}

namespace dev_binning_detail {

// The entry of the value that entry i names (a synonym names the one before).
template <typename Entry, std::size_t N> constexpr std::size_t DEVvalueEntry(const Entry (&list)[N], std::size_t i)
{
    while (i > 0 && list[i].synonym)
        i--;
    return i;
}

// The place of entry i's value among the distinct values of the list.
template <typename Entry, std::size_t N> constexpr int DEVfamilyIndex(const Entry (&list)[N], std::size_t i)
{
    const std::size_t value = DEVvalueEntry(list, i);
    int k = 0;
    for (std::size_t j = 0; j < value; j++)
        k += list[j].synonym ? 0 : 1;
    return k;
}

} // namespace dev_binning_detail

template <std::size_t Count, typename R, typename Entry, std::size_t N>
constexpr std::array<DevParamRow<R>, DEV_BIN_GROUPS * Count> DEVbinnedRowsIn(const Entry (&list)[N],
    const DevBinnedTexts<N>& texts, const DevBinnedLayout& layout, unsigned version, const DevBinnedNumbering& numbering)
{
    // Per entry of the version: its value's place in the whole list and its
    // id offset, counted in one pass.
    int places[N] {};
    int offsets[N] {};
    int place = -1, counted = -1;
    for (std::size_t i = 0; i < N; i++) {
        if (!list[i].synonym) {
            place++;
            counted += DEVinVersion(list[i].versions, numbering.version) ? 1 : 0;
        }
        places[i] = place;
        offsets[i] = counted;
        const std::size_t value = dev_binning_detail::DEVvalueEntry(list, i);
        bool excepted = false;
        for (std::size_t e = 0; e < numbering.exceptionCount; e++) {
            if (dev_param_detail::DEVsameText(numbering.exceptions[e].keyword, list[value].keyword)) {
                offsets[i] = numbering.exceptions[e].offset;
                excepted = true;
            }
        }
        if (!excepted && DEVinVersion(list[i].versions, version) && !DEVinVersion(list[value].versions, numbering.version))
            dev_param_detail::DEVtableFault("a binned value its numbering's version lacks needs an exception");
    }
    std::array<DevParamRow<R>, DEV_BIN_GROUPS * Count> rows {};
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        std::size_t at = g * Count;
        for (std::size_t i = 0; i < N; i++) {
            if (!DEVinVersion(list[i].versions, version))
                continue;
            const char* keyword = texts.keyword[g * N + i];
            const char* description = texts.description[g * N + i];
            const int id = layout.firstId[g] + offsets[i];
            if (list[i].synonym) {
                rows[at++] = DevParamRow<R>::alias(keyword, id, layout.type | PARM_ALIAS, description);
                continue;
            }
            rows[at++] = DevParamRow<R>::realAt(keyword, id, layout.type, description,
                layout.arrayOffset[g] + static_cast<std::size_t>(places[i]) * sizeof(double));
        }
    }
    return rows;
}

// One term of a version's binning sum: the base field, the per-size field
// and the value's place in the coefficient arrays.
template <typename Model, typename Size> struct DevBinnedSum {
    double Model::*base;
    double Size::*value;
    int index;
};

template <typename Model, typename Size, std::size_t N>
constexpr std::size_t DEVbinnedSumCountIn(const DevBinnedValue<Model, Size> (&list)[N], unsigned version)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < N; i++)
        count += !list[i].synonym && list[i].value && DEVinVersion(list[i].versions, version) ? 1 : 0;
    return count;
}

// The version's values that have a per-size field, in list order.
template <std::size_t Count, typename Model, typename Size, std::size_t N>
constexpr std::array<DevBinnedSum<Model, Size>, Count> DEVbinnedSumsIn(
    const DevBinnedValue<Model, Size> (&list)[N], unsigned version)
{
    std::array<DevBinnedSum<Model, Size>, Count> sums {};
    std::size_t at = 0;
    for (std::size_t i = 0; i < N; i++) {
        if (list[i].synonym || !list[i].value || !DEVinVersion(list[i].versions, version))
            continue;
        sums[at++] = { list[i].base, list[i].value, dev_binning_detail::DEVfamilyIndex(list, i) };
    }
    return sums;
}

// The place of the value whose base field is `base` in the coefficient
// arrays; -1 when the list has none.
template <typename Model, typename Size, std::size_t N>
constexpr int DEVbinnedIndexOf(const DevBinnedValue<Model, Size> (&list)[N], double Model::*base)
{
    for (std::size_t i = 0; i < N; i++) {
        if (!list[i].synonym && list[i].base == base)
            return dev_binning_detail::DEVfamilyIndex(list, i);
    }
    return -1;
}

// Several row arrays as one table, in the order given.
template <typename R, std::size_t... Ns>
constexpr std::array<DevParamRow<R>, (Ns + ...)> DEVjoinRows(const std::array<DevParamRow<R>, Ns>&... parts)
{
    std::array<DevParamRow<R>, (Ns + ...)> rows {};
    std::size_t at = 0;
    ((
         [&] {
             for (const DevParamRow<R>& row : parts)
                 rows[at++] = row;
         }()),
        ...);
    return rows;
}

template <typename R, std::size_t N> constexpr std::array<DevParamRow<R>, N> DEVrowArray(const DevParamRow<R> (&rows)[N])
{
    std::array<DevParamRow<R>, N> out {};
    for (std::size_t i = 0; i < N; i++)
        out[i] = rows[i];
    return out;
}

// One binned value of a kind: the keyword (checked against the list), the
// model's base field and the per-size record's field.
template <typename Model, typename Size> struct DevBinnedField {
    const char* keyword;
    double Model::*base;
    double Size::*value;
};

// -1 when the fields follow the distinct keywords of the list one by one,
// else the index of the first that does not.
template <typename Model, typename Size, std::size_t N, std::size_t F>
constexpr int DEVbinnedFieldsMismatch(const DevBinnedKeyword (&list)[N], const DevBinnedField<Model, Size> (&fields)[F])
{
    std::size_t k = 0;
    for (std::size_t i = 0; i < N; i++) {
        if (list[i].synonym)
            continue;
        if (k >= F || !dev_param_detail::DEVsameText(list[i].keyword, fields[k].keyword))
            return static_cast<int>(k);
        k++;
    }
    return k == F ? -1 : static_cast<int>(k);
}

// The inverse sizes of the binning sum.
struct DevBinFactors {
    double invL;
    double invW;
    double invLW;
};

// Every binned value of the per-size record from the model's base field
// and its coefficients (the arrays of the three groups, in field order).
template <typename Model, typename Size, std::size_t F>
void DEVbinningSum(const Model* model, Size* size, const DevBinnedField<Model, Size> (&fields)[F],
    const double* length, const double* width, const double* cross, const DevBinFactors& f)
{
    for (std::size_t k = 0; k < F; k++)
        size->*fields[k].value =
            model->*fields[k].base + length[k] * f.invL + width[k] * f.invW + cross[k] * f.invLW;
}

// The first record of the list that `matches` accepts; else a zero-filled
// record appended at the end, with *created set. The record type has a
// `next` pointer.
template <typename Size, typename Match> Size* DEVsizeRecordFindOrAppend(Size** head, Match&& matches, bool* created)
{
    Size** link = head;
    for (Size* record = *head; record; record = record->next) {
        if (matches(*record)) {
            *created = false;
            return record;
        }
        link = &record->next;
    }
    Size* record = mem_alloc_array<Size>(1);
    *link = record;
    *created = true;
    return record;
}

// Frees every record of the list and empties it.
template <typename Size> void DEVsizeRecordRelease(Size** head)
{
    for (Size* record = *head; record;) {
        Size* next = record->next;
        mem_release(record);
        record = next;
    }
    *head = nullptr;
}
