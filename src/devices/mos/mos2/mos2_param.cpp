// The level-2 MOSFET's parameter tables, as rows of the device kit.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/mos/common/mos_level_rows.h"

#include <iterator>

namespace {

// The rows the level-2 kind shares with the level-3 kind (mos_level_rows.h).
constexpr auto MOS2instanceRows = MOS23instanceRows<Mos2Instance, MOS23_LEVEL2>();
static_assert(MOS2instanceRows.size() == MOS2_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(MOS2instanceRows) < 0 && DEVfirstRepeatedKeyword(MOS2instanceRows) < 0);

// The rows the level-2 kind shares with the level-1 kind (mos_level_rows.h).
constexpr auto MOS2modelRows = MOS12modelRows<Mos2Model, MOS12_LEVEL2>();
static_assert(MOS2modelRows.size() == MOS2_MODEL_PARAM_COUNT);
static_assert(DEVfirstBadId(MOS2modelRows) < 0 && DEVfirstRepeatedKeyword(MOS2modelRows) < 0);

} // namespace

constexpr DevParamTable<Mos2Instance> MOS2instanceTable {
    MOS2instanceRows.data(), MOS2_INSTANCE_PARAM_COUNT, "MOS2ask"
};
constexpr DevParamTable<Mos2Model> MOS2modelTable { MOS2modelRows.data(), MOS2_MODEL_PARAM_COUNT };
// The ids the kind's own set and ask switch on.
static_assert(DEVidOfKeyword(MOS2modelTable, "type") == MOS2_MOD_TYPE
    && DEVidOfKeyword(MOS2modelTable, "nmos") == MOS2_MOD_NMOS
    && DEVidOfKeyword(MOS2modelTable, "pmos") == MOS2_MOD_PMOS);
constexpr DevTableView MOS2instanceView = DEVtableView<MOS2instanceTable>(),
                       MOS2modelView = DEVtableView<MOS2modelTable>();

constexpr MosParamLists<MOS2_INSTANCE_PARAM_COUNT, MOS2_MODEL_PARAM_COUNT> MOS2params {
    DEVdescriptors(MOS2instanceRows), DEVdescriptors(MOS2modelRows)
};
