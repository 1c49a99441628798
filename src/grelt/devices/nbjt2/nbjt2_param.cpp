// The two-dimensional numerical bipolar transistor's parameter tables,
// as rows of the device kit.
#include "grelt/devices/nbjt2/nbjt2_defs.h"

#include "devices/common/dev_binning.h"
#include "grelt/devices/common/admittance_rows.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<NBJT2instance>;
using ModelRow = DevParamRow<ModelHeader>;

// For values that can be both set and asked; the rows with PARM_IN alone can only be set.
constexpr int RW = PARM_INOUT | PARM_REAL;

// Real and text rows name the field and the given bit that go with the id. The kind rows name no
// field: NBJT2setParam hands their ids to NUMsetParam separately.
constexpr InstanceRow NBJT2leadingRows[] = {
    InstanceRow::kind("off", NBJT2_OFF, PARM_IN | PARM_FLAG, "Device initially off"),
    InstanceRow::text("ic.file", NBJT2_IC_FILE, PARM_IN | PARM_STRING, "Initial condition file",
        &NBJT2instance::icFile, NBJT2_IC_FILE_GIVEN),
    InstanceRow::real("w", NBJT2_WIDTH, RW, "Width factor", &NBJT2instance::width, NBJT2_WIDTH_GIVEN),
    InstanceRow::real("area", NBJT2_AREA, RW, "Area factor", &NBJT2instance::area, NBJT2_AREA_GIVEN),
    InstanceRow::kind("save", NBJT2_SAVE, PARM_IN | PARM_INT, "Save solutions"),
    InstanceRow::kind("print", NBJT2_PRINT, PARM_IN | PARM_INT, "Print solutions"),
};
// The card's value is in Celsius and the field in kelvin: 27 is stored as 300.15. The row stands
// apart because its id, 34, follows the admittance ids 7 to 33.
constexpr InstanceRow NBJT2trailingRows[] = {
    InstanceRow::real("temp", NBJT2_TEMP, RW, "Instance Temperature", &NBJT2instance::temp, NBJT2_TEMP_GIVEN).celsius(),
};
// Joined in id order: leading rows 1 to 6, admittances 7 to 33, then the temperature.
constexpr auto NBJT2instanceRows = DEVjoinRows(DEVrowArray(NBJT2leadingRows),
    NUMadmittanceRows<NBJT2instance, 3>(NBJT2_G11), DEVrowArray(NBJT2trailingRows));
// 6 leading rows, 27 admittance rows and 1 trailing row make 34.
static_assert(NBJT2instanceRows.size() == NBJT2_INSTANCE_PARAM_COUNT);
// A negative result means nothing was found, so a bad id or a repeated keyword stops the build.
static_assert(DEVfirstBadId(NBJT2instanceRows) < 0 && DEVfirstRepeatedKeyword(NBJT2instanceRows) < 0);

// Accepted and never stored.
constexpr ModelRow NBJT2modelRows[] = {
    ModelRow::none("nbjt", NBJT2_MODEL_KEYWORD, PARM_IN | PARM_FLAG, "Numerical BJT Model"),
};

} // namespace

// Points at the joined rows instead of copying them, so setting, asking and the descriptors below
// all follow one list.
constexpr DevParamTable<NBJT2instance> NBJT2instanceTable { NBJT2instanceRows.data(), NBJT2_INSTANCE_PARAM_COUNT, "NBJT2ask" };
constexpr DevTableView NBJT2instanceView = DEVtableView<NBJT2instanceTable>();

// The extern declaration in nbjt2_defs.h gives this constexpr array external linkage, which the
// descriptor in nbjt2_desc.cpp relies on.
constexpr std::array<ParamDescriptor, NBJT2_INSTANCE_PARAM_COUNT> NBJT2instanceParams = DEVdescriptors(NBJT2instanceRows);
constexpr std::array<ParamDescriptor, NBJT2_MODEL_PARAM_COUNT> NBJT2modelParams = DEVdescriptors(NBJT2modelRows);
// An enumerator has no address, and the descriptor takes a pointer to the count.
const int NBJT2instanceParamCount = NBJT2_INSTANCE_PARAM_COUNT;
const int NBJT2modelParamCount = NBJT2_MODEL_PARAM_COUNT;
