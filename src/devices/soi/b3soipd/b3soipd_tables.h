// The B3SOIPD parameter tables as rows of the device kit, visible at
// compile time so that the kind's code asks given flags by field
// (DEVisGiven<B3SOIPDmodelTable, &B3SOIPDmodel::vth0>(model)):
//   - 36 instance rows;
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
#include "devices/soi/common/b3soi_model_rows.h"

#include <cstddef>
#include <iterator>

struct B3SOIPDinstanceRows {
    using R = DevParamRow<B3SOIPDinstance>;
    using I = B3SOIPDinstance;
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    static constexpr int RO = PARM_OUT | PARM_REAL;

    // Columns: form (place), keyword, id, type word, description, field or
    // state slot; then the attributes and the default the prepare applies.
    // rth0 and cth0 without a default take the model's; vbsusr and
    // tnodeout have none. The five initial voltages are set through ic.
    static constexpr R rows[] = {
        R::real("l", 2, RW, "Length", &I::l).byDefault(5.0e-6),
        R::real("w", 1, RW, "Width", &I::w).byDefault(5.0e-6),
        R::real("m", 31, RW, "Parallel Multiplier", &I::m).byDefault(1.0),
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
    static_assert(std::size(rows) == B3SOIPD_INSTANCE_PARAM_COUNT);

    // Given flags without a row of their own: the initial voltages.
    static constexpr double I::*givenOnly[] = { &I::icVDS, &I::icVGS, &I::icVBS, &I::icVES, &I::icVPS };
};

inline constexpr auto B3SOIPDinstanceRowArray = DEVderiveGiven(DEVrowArray(B3SOIPDinstanceRows::rows));
inline constexpr DevParamTable<B3SOIPDinstance> B3SOIPDinstanceTable { B3SOIPDinstanceRowArray.data(),
    static_cast<int>(B3SOIPDinstanceRowArray.size()), "B3SOIPDask", DEV_AC_ASK_TEXT, &B3SOIPDinstance::m,
    B3SOIPDinstanceRows::givenOnly, static_cast<int>(std::size(B3SOIPDinstanceRows::givenOnly)) };

constexpr DevBinnedLayout B3SOIPDbinnedLayout {
    { 301, 401, 501 },
    { offsetof(B3SOImodel, lengthCoef), offsetof(B3SOImodel, widthCoef), offsetof(B3SOImodel, crossCoef) },
    DEV_NO_GIVEN,
    PARM_INOUT | PARM_REAL,
};

constexpr auto B3SOIPDmodelRowArray = DEVderiveGiven(DEVjoinRows(
    DEVrowsIn<B3SOImodelRows::leading, B3SOI_PD>(),
    DEVbinnedRowsIn<DEVbinnedCountIn(B3SOImodelRows::binned, B3SOI_PD), B3SOImodel>(B3SOImodelRows::binned,
        B3SOIbinnedTexts, B3SOIPDbinnedLayout, B3SOI_PD, DevBinnedNumbering { B3SOI_PD }),
    DEVrowsIn<B3SOImodelRows::trailing, B3SOI_PD>()));
constexpr DevParamTable<B3SOIPDmodel> B3SOIPDmodelTable { B3SOIPDmodelRowArray.data(),
    static_cast<int>(B3SOIPDmodelRowArray.size()), "B3SOIPDmodAsk" };

static_assert(B3SOIPDmodelRowArray.size() == B3SOIPD_MODEL_PARAM_COUNT);
static_assert(DEVgivenBitCount(B3SOIPDmodelTable) <= 32 * B3SOI_MODEL_GIVEN_WORDS);
static_assert(DEVgivenBitCount(B3SOIPDinstanceTable) + std::size(B3SOIPDinstanceRows::givenOnly)
    <= 32 * B3SOIPD_INSTANCE_GIVEN_WORDS);

// The binned values B3SOIPD sums into its size records.
inline constexpr auto B3SOIPDbinnedSums = DEVbinnedSumsIn<DEVbinnedSumCountIn(B3SOImodelRows::binned, B3SOI_PD)>(
    B3SOImodelRows::binned, B3SOI_PD);
