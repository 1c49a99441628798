// The ids of the binned rows of the BSIM4 kinds. The kit's generator
// numbers the values of a group one after another; the BSIM4 kinds keep
// the ids of their reference list (the 4.6 list, which the 4.5 kind
// shortens), with a few values placed out of that order. B4binnedRenumber
// gives every generated row the id first + offset, the offset being the
// value's place in the reference list unless the exceptions name it.
#pragma once

#include "devices/common/dev_binning.h"

#include <array>
#include <cstddef>

// A binned value whose offset in its group is not its place in the list.
struct B4binnedIdException {
    const char* keyword;
    int offset;
};

namespace b4_binning_detail {

// The offset of `keyword` (a synonym takes that of the value before it);
// -1 when the reference list lacks it.
template <std::size_t N, std::size_t E>
constexpr int B4binnedOffset(const char* keyword, const DevBinnedKeyword (&reference)[N],
    const B4binnedIdException (&exceptions)[E])
{
    int k = -1;
    for (std::size_t i = 0; i < N; i++) {
        if (!reference[i].synonym)
            k++;
        if (!dev_param_detail::DEVsameText(reference[i].keyword, keyword))
            continue;
        for (std::size_t e = 0; e < E; e++) {
            const char* named = reference[i].synonym && i > 0 ? reference[i - 1].keyword : keyword;
            if (dev_param_detail::DEVsameText(exceptions[e].keyword, named))
                return exceptions[e].offset;
        }
        return k;
    }
    return -1;
}

} // namespace b4_binning_detail

// The rows of DEVbinnedRows(list, ...) with the ids of the reference list;
// a keyword the reference lacks gets the id -1 (the table's id check then
// fails to compile).
template <typename R, std::size_t N, std::size_t M, std::size_t E>
constexpr std::array<DevParamRow<R>, DEV_BIN_GROUPS * N> B4binnedRenumber(std::array<DevParamRow<R>, DEV_BIN_GROUPS * N> rows,
    const DevBinnedKeyword (&list)[N], const DevBinnedKeyword (&reference)[M],
    const B4binnedIdException (&exceptions)[E], const int (&firstIds)[DEV_BIN_GROUPS])
{
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        for (std::size_t i = 0; i < N; i++) {
            const int offset = b4_binning_detail::B4binnedOffset(list[i].keyword, reference, exceptions);
            rows[g * N + i].id = offset < 0 ? -1 : firstIds[g] + offset;
        }
    }
    return rows;
}
