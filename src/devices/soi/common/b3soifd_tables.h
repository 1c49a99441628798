// The B3SOIFD and B3SOIDD parameter tables as rows of the device kit, one
// pair for both kinds, visible at compile time so that the code asks given
// flags by field (DEVisGiven<B3SOIFDmodelTable, &B3SOIFDmodel::vbsa>):
//   - 27 instance rows: the family's list (b3soi_instance_rows.h);
//   - 393 model rows: the family list filtered to B3SOIFD (154 base rows,
//     the three groups of 79 binned rows from the binned list, nmos and
//     pmos), the ids and texts the pair spells otherwise, the binned kb3,
//     dvbd0 and dvbd1 coefficients that default to 1, the given bits
//     derived.
// Binned ids: 301, 401 and 501 on, in the pair's order of the list. The
// model table has internal linkage, as the binned texts it points into
// (b3soi_model_rows.h).
#pragma once

#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"
#include "devices/soi/common/b3soifd_defs.h"
#include "devices/soi/common/b3soi_instance_rows.h"
#include "devices/soi/common/b3soi_model_rows.h"

#include <cstddef>
#include <iterator>

using B3SOIFDinstanceRows = B3SOIinstanceRows<B3SOIFDinstance>;

inline constexpr auto B3SOIFDinstanceRowArray = DEVderiveGiven(DEVrowArray(B3SOIFDinstanceRows::shared));
static_assert(B3SOIFDinstanceRowArray.size() == B3SOIFD_INSTANCE_PARAM_COUNT);
inline constexpr DevParamTable<B3SOIFDinstance> B3SOIFDinstanceTable { B3SOIFDinstanceRowArray.data(),
    static_cast<int>(B3SOIFDinstanceRowArray.size()), "B3SOIFDask", DEV_AC_ASK_TEXT, &B3SOIFDinstance::m,
    B3SOIFDinstanceRows::givenOnly, static_cast<int>(std::size(B3SOIFDinstanceRows::givenOnly)) };

// What the pair spells otherwise than B3SOIPD.
constexpr DevRowOverride B3SOIFDoverrides[] = {
    { "tbox", 0, "Back gate oxide thickness in meters" },
    { "tsi", 0, "Silicon-on-insulator thickness in meters" },
    { "xdif", 227, "Temperature coefficient for Isdif" },
};

// The binned coefficients whose default is 1, not 0.
constexpr const char* B3SOIFDbinnedOnes[] = { "lkb3", "ldvbd0", "ldvbd1", "wkb3", "wdvbd0", "wdvbd1", "pkb3",
    "pdvbd0", "pdvbd1" };

template <std::size_t N>
constexpr std::array<DevParamRow<B3SOImodel>, N> B3SOIFDdefaultOnes(std::array<DevParamRow<B3SOImodel>, N> rows)
{
    for (const char* keyword : B3SOIFDbinnedOnes) {
        for (DevParamRow<B3SOImodel>& row : rows) {
            if (dev_param_detail::DEVsameText(row.keyword, keyword))
                row = row.byDefault(1.0);
        }
    }
    return rows;
}

constexpr auto B3SOIFDmodelRowArray = DEVderiveGiven(B3SOIFDdefaultOnes(DEVoverride(
    DEVjoinRows(DEVrowsIn<B3SOImodelRows::leading, B3SOI_FD>(),
        DEVbinnedRowsIn<DEVbinnedCountIn(B3SOImodelRows::binned, B3SOI_FD), B3SOImodel>(B3SOImodelRows::binned,
            B3SOIbinnedTexts, B3SOIbinnedLayout, B3SOI_FD, DevBinnedNumbering { B3SOI_FD }),
        DEVrowsIn<B3SOImodelRows::trailing, B3SOI_FD>()),
    B3SOIFDoverrides, std::size(B3SOIFDoverrides))));
constexpr DevParamTable<B3SOIFDmodel> B3SOIFDmodelTable { B3SOIFDmodelRowArray.data(),
    static_cast<int>(B3SOIFDmodelRowArray.size()), "B3SOIFDmAsk" };

static_assert(B3SOIFDmodelRowArray.size() == B3SOIFD_MODEL_PARAM_COUNT);
static_assert(DEVgivenBitCount(B3SOIFDmodelTable) <= 32 * B3SOI_MODEL_GIVEN_WORDS);
static_assert(DEVgivenBitCount(B3SOIFDinstanceTable) + std::size(B3SOIFDinstanceRows::givenOnly)
    <= 32 * B3SOIFD_INSTANCE_GIVEN_WORDS);
// The family's rows and binned list give B3SOIDD the same table.
static_assert(DEVversionCount(B3SOImodelRows::leading, B3SOI_FD) == DEVversionCount(B3SOImodelRows::leading, B3SOI_DD)
    && DEVbinnedCountIn(B3SOImodelRows::binned, B3SOI_FD) == DEVbinnedCountIn(B3SOImodelRows::binned, B3SOI_DD));

// The binned values the pair sums into its size records.
inline constexpr auto B3SOIFDbinnedSums = DEVbinnedSumsIn<DEVbinnedSumCountIn(B3SOImodelRows::binned, B3SOI_FD)>(
    B3SOImodelRows::binned, B3SOI_FD);
