// The B3SOIFD and B3SOIDD parameter tables as rows of the device kit, one
// pair for both kinds, visible at compile time so that the code asks given
// flags by field (DEVisGiven<B3SOIFDmodelTable, &B3SOIFDmodel::vbsa>):
//   - 27 instance rows;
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
#include "devices/soi/common/b3soi_model_rows.h"

#include <cstddef>
#include <iterator>

struct B3SOIFDinstanceRows {
    using R = DevParamRow<B3SOIFDinstance>;
    using I = B3SOIFDinstance;
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    static constexpr int RO = PARM_OUT | PARM_REAL;

    // Columns: form (place), keyword, id, type word, description, field or
    // state slot; then the attributes and the default the prepare applies.
    // rth0 and cth0 without a default take the model's. The five initial
    // voltages are set through ic.
    static constexpr R rows[] = {
        R::real("l", 2, RW, "Length", &I::l).byDefault(5.0e-6),
        R::real("w", 1, RW, "Width", &I::w).byDefault(5.0e-6),
        R::real("m", 22, RW, "Parallel Multiplier", &I::m).byDefault(1.0),
        R::real("ad", 4, RW, "Drain area", &I::ad).byDefault(0.0),
        R::real("as", 3, RW, "Source area", &I::as).byDefault(0.0),
        R::real("pd", 6, RW, "Drain perimeter", &I::pd).byDefault(0.0),
        R::real("ps", 5, RW, "Source perimeter", &I::ps).byDefault(0.0),
        R::real("nrd", 8, RW, "Number of squares in drain", &I::nrd).byDefault(1.0),
        R::real("nrs", 7, RW, "Number of squares in source", &I::nrs).byDefault(1.0),
        R::integer("off", 9, PARM_INOUT | PARM_FLAG, "Device is initially off", &I::off).byDefault(0),
        // One to five values: vds, vgs, vbs, ves, vps.
        R::kind("ic", 19, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of DS,GS,BS initial voltages"),
        R::real("gmbs", 918, RO, "Gmb", &I::gmbs).timesM(),
        R::real("gm", 916, RO, "Gm", &I::gm).timesM(),
        R::kind("gm/ids", 946, RO, "Gm/Ids"),
        R::real("gds", 917, RO, "Gds", &I::gds).timesM(),
        R::real("vdsat", 939, RO, "Vdsat", &I::vdsat),
        R::real("vth", 938, RO, "Vth", &I::vth),
        R::real("ids", 913, RO, "Ids", &I::cd).timesM(),
        // The states: 7 before the set-up made the state vectors.
        R::kind("vbs", 909, RO, "Vbs"),
        R::kind("vgs", 910, RO, "Vgs"),
        R::kind("vds", 912, RO, "Vds"),
        R::kind("ves", 911, RO, "Ves"),
        R::integer("bjtoff", 15, PARM_INOUT | PARM_INT, "BJT on/off flag", &I::bjtoff).byDefault(0),
        R::integer("debug", 21, PARM_INOUT | PARM_INT, "BJT on/off flag", &I::debug).byDefault(0).kindAsks(),
        R::real("rth0", 16, RW, "Instance Thermal Resistance", &I::rth0).kindAsks(),
        R::real("cth0", 17, RW, "Instance Thermal Capacitance", &I::cth0).timesM(),
        R::real("nrb", 18, RW, "Number of squares in body", &I::nrb).byDefault(1.0),
    };
    static_assert(std::size(rows) == B3SOIFD_INSTANCE_PARAM_COUNT);

    // Given flags without a row of their own: the initial voltages.
    static constexpr double I::*givenOnly[] = { &I::icVDS, &I::icVGS, &I::icVBS, &I::icVES, &I::icVPS };
};

inline constexpr auto B3SOIFDinstanceRowArray = DEVderiveGiven(DEVrowArray(B3SOIFDinstanceRows::rows));
inline constexpr DevParamTable<B3SOIFDinstance> B3SOIFDinstanceTable { B3SOIFDinstanceRowArray.data(),
    static_cast<int>(B3SOIFDinstanceRowArray.size()), "B3SOIFDask", DEV_AC_ASK_TEXT, &B3SOIFDinstance::m,
    B3SOIFDinstanceRows::givenOnly, static_cast<int>(std::size(B3SOIFDinstanceRows::givenOnly)) };

constexpr DevBinnedLayout B3SOIFDbinnedLayout {
    { 301, 401, 501 },
    { offsetof(B3SOImodel, lengthCoef), offsetof(B3SOImodel, widthCoef), offsetof(B3SOImodel, crossCoef) },
    DEV_NO_GIVEN,
    PARM_INOUT | PARM_REAL,
};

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
            B3SOIbinnedTexts, B3SOIFDbinnedLayout, B3SOI_FD, DevBinnedNumbering { B3SOI_FD }),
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
