// The B3SOIPD parameter tables as rows of the device kit, visible at
// compile time so that the kind's code asks given flags by field
// (DEVisGiven<B3SOIPDmodelTable, &B3SOIPDmodel::vth0>(model)):
//   - 36 instance rows: the family's 27 (b3soi_instance_rows.h) and 9 of
//     its own;
//   - 470 model rows: the family list filtered to B3SOIPD (201 base rows,
//     the three groups of 89 binned rows from the binned list, nmos and
//     pmos), the given bits derived.
// Binned ids: 301, 401 and 501 on, in the list's order. The model table
// has internal linkage, as the binned texts it points into
// (b3soi_model_rows.h).
#pragma once

#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"
#include "devices/soi/b3soipd/b3soipd_defs.h"
#include "devices/soi/common/b3soi_instance_rows.h"
#include "devices/soi/common/b3soi_model_rows.h"

#include <cstddef>
#include <iterator>

// The rows B3SOIPD adds to the family's (vbsusr and tnodeout have no
// default), and the id it gives m.
struct B3SOIPDinstanceRows {
    using R = DevParamRow<B3SOIPDinstance>;
    using I = B3SOIPDinstance;
    using Shared = B3SOIinstanceRows<I>;
    static constexpr int RW = PARM_INOUT | PARM_REAL;

    static constexpr R own[] = {
        R::real("frbody", 30, RW, "layout dependent body-resistance coefficient", &I::frbody).byDefault(1.0),
        R::real("nbc", 22, RW, "Number of body contact isolation edge", &I::nbc).byDefault(0.0),
        R::real("nseg", 23, RW, "Number segments for width partitioning", &I::nseg).byDefault(1.0),
        R::real("pdbcp", 24, RW, "Perimeter length for bc parasitics at drain side", &I::pdbcp).byDefault(0.0),
        R::real("psbcp", 25, RW, "Perimeter length for bc parasitics at source side", &I::psbcp).byDefault(0.0),
        R::real("agbcp", 26, RW, "Gate to body overlap area for bc parasitics", &I::agbcp).byDefault(0.0),
        R::real("aebcp", 27, RW, "Substrate to body overlap area for bc prasitics", &I::aebcp).byDefault(0.0),
        R::real("vbsusr", 28, RW, "Vbs specified by user", &I::vbsusr),
        R::integer("tnodeout", 29, PARM_INOUT | PARM_FLAG, "Flag indicating external temp node", &I::tnodeout),
    };
    static constexpr DevRowOverride overrides[] = { { "m", 31 } };
};

inline constexpr auto B3SOIPDinstanceRowArray = DEVderiveGiven(DEVoverride(
    DEVjoinRows(DEVrowArray(B3SOIPDinstanceRows::Shared::shared), DEVrowArray(B3SOIPDinstanceRows::own)),
    B3SOIPDinstanceRows::overrides, std::size(B3SOIPDinstanceRows::overrides)));
static_assert(B3SOIPDinstanceRowArray.size() == B3SOIPD_INSTANCE_PARAM_COUNT);
inline constexpr DevParamTable<B3SOIPDinstance> B3SOIPDinstanceTable { B3SOIPDinstanceRowArray.data(),
    static_cast<int>(B3SOIPDinstanceRowArray.size()), "B3SOIPDask", DEV_AC_ASK_TEXT, &B3SOIPDinstance::m,
    B3SOIPDinstanceRows::Shared::givenOnly, static_cast<int>(std::size(B3SOIPDinstanceRows::Shared::givenOnly)) };

constexpr auto B3SOIPDmodelRowArray = DEVderiveGiven(DEVjoinRows(
    DEVrowsIn<B3SOImodelRows::leading, B3SOI_PD>(),
    DEVbinnedRowsIn<DEVbinnedCountIn(B3SOImodelRows::binned, B3SOI_PD), B3SOImodel>(B3SOImodelRows::binned,
        B3SOIbinnedTexts, B3SOIbinnedLayout, B3SOI_PD, DevBinnedNumbering { B3SOI_PD }),
    DEVrowsIn<B3SOImodelRows::trailing, B3SOI_PD>()));
constexpr DevParamTable<B3SOIPDmodel> B3SOIPDmodelTable { B3SOIPDmodelRowArray.data(),
    static_cast<int>(B3SOIPDmodelRowArray.size()), "B3SOIPDmodAsk" };

static_assert(B3SOIPDmodelRowArray.size() == B3SOIPD_MODEL_PARAM_COUNT);
static_assert(DEVgivenBitCount(B3SOIPDmodelTable) <= 32 * B3SOI_MODEL_GIVEN_WORDS);
static_assert(DEVgivenBitCount(B3SOIPDinstanceTable) + std::size(B3SOIPDinstanceRows::Shared::givenOnly)
    <= 32 * B3SOIPD_INSTANCE_GIVEN_WORDS);

// The binned values B3SOIPD sums into its size records.
inline constexpr auto B3SOIPDbinnedSums = DEVbinnedSumsIn<DEVbinnedSumCountIn(B3SOImodelRows::binned, B3SOI_PD)>(
    B3SOImodelRows::binned, B3SOI_PD);
