// The numerical diode's parameter tables, as rows of the device kit.
#include "grelt/devices/numd/numd_defs.h"

#include "devices/common/dev_binning.h"
#include "grelt/devices/common/admittance_rows.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<NUMDinstance>;
using ModelRow = DevParamRow<ModelHeader>;

// An RW row can be both set and asked.
constexpr int RW = PARM_INOUT | PARM_REAL;
// An RO row can be asked but not set, which suits results of the solve such as vd and id.
constexpr int RO = PARM_OUT | PARM_REAL;

// Each alias follows the row it names.
constexpr InstanceRow NUMDleadingRows[] = {
    InstanceRow::kind("off", NUMD_OFF, PARM_IN | PARM_FLAG, "Initially off"),
    InstanceRow::text("ic.file", NUMD_IC_FILE, PARM_IN | PARM_STRING, "Initial conditions file",
        &NUMDinstance::icFile, NUMD_IC_FILE_GIVEN),
    InstanceRow::real("area", NUMD_AREA, RW, "Area factor", &NUMDinstance::area, NUMD_AREA_GIVEN),
    InstanceRow::kind("save", NUMD_SAVE, PARM_IN | PARM_INT, "Save Solutions"),
    InstanceRow::kind("print", NUMD_PRINT, PARM_IN | PARM_INT, "Print Solutions"),
    InstanceRow::state("vd", NUMD_VD, RO, "Voltage", NUMD_STATE_VOLTAGE),
    InstanceRow::alias("voltage", NUMD_VD, RO | PARM_ALIAS, "Voltage"),
    InstanceRow::state("id", NUMD_ID, RO, "Current", NUMD_STATE_CURRENT),
    InstanceRow::alias("current", NUMD_ID, RO | PARM_ALIAS, "Current"),
};
// Temperature is a separate array because its row follows the admittance family, whose rows are
// generated and not written out here.
constexpr InstanceRow NUMDtrailingRows[] = {
    InstanceRow::real("temp", NUMD_TEMP, RW, "Instance Temperature", &NUMDinstance::temp, NUMD_TEMP_GIVEN).celsius(),
};
// The generated rows take their ids upward from NUMD_G11, and NUMDask relies on Y22 being G11 +
// 11, so the ids of that family must stay consecutive.
constexpr auto NUMDinstanceRows = DEVjoinRows(DEVrowArray(NUMDleadingRows),
    NUMadmittanceRows<NUMDinstance, 2, true>(NUMD_G11), DEVrowArray(NUMDtrailingRows));
// The count covers rows, aliases included, so an added alias raises it although it brings no new
// id.
static_assert(NUMDinstanceRows.size() == NUMD_INSTANCE_PARAM_COUNT);
// Both helpers give a negative result when they find no offender, so a bad id or a doubled keyword
// stops the build.
static_assert(DEVfirstBadId(NUMDinstanceRows) < 0 && DEVfirstRepeatedKeyword(NUMDinstanceRows) < 0);

// Accepted and never stored.
constexpr ModelRow NUMDmodelRows[] = {
    ModelRow::none("numd", NUMD_MODEL_KEYWORD, PARM_IN | PARM_REAL, "Numerical Diode"),
};

} // namespace

// Both NUMDsetParam and NUMDask go through this table, so a change to a row affects setting and
// asking alike.
constexpr DevParamTable<NUMDinstance> NUMDinstanceTable { NUMDinstanceRows.data(), NUMD_INSTANCE_PARAM_COUNT, "NUMDask" };
constexpr DevTableView NUMDinstanceView = DEVtableView<NUMDinstanceTable>();

// The descriptors are derived from the same rows as the table, which keeps the published keywords
// and the set and ask code in step.
constexpr std::array<ParamDescriptor, NUMD_INSTANCE_PARAM_COUNT> NUMDinstanceParams = DEVdescriptors(NUMDinstanceRows);
constexpr std::array<ParamDescriptor, NUMD_MODEL_PARAM_COUNT> NUMDmodelParams = DEVdescriptors(NUMDmodelRows);
// The counts exist as objects because a device descriptor stores their addresses.
const int NUMDinstanceParamCount = NUMD_INSTANCE_PARAM_COUNT;
const int NUMDmodelParamCount = NUMD_MODEL_PARAM_COUNT;
