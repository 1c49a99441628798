// The two-dimensional numerical MOS transistor's parameter tables, as
// rows of the device kit.
#include "grelt/devices/numos/numos_defs.h"

#include "devices/common/dev_binning.h"
#include "grelt/devices/common/admittance_rows.h"
#include "grelt/devices/nbjt2/nbjt2_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<NUMOSinstance>;
using ModelRow = DevParamRow<ModelHeader>;

constexpr int RW = PARM_INOUT | PARM_REAL;

// The kind rows off, save and print name no field; NUMOSsetParam passes their ids to NUMsetParam
// instead. The other rows carry the member to fill and its given bit.
constexpr InstanceRow NUMOSleadingRows[] = {
    InstanceRow::kind("off", NUMOS_OFF, PARM_IN | PARM_FLAG, "Device initially off"),
    InstanceRow::text("ic.file", NUMOS_IC_FILE, PARM_IN | PARM_STRING, "Initial condition file",
        &NUMOSinstance::icFile, NUMOS_IC_FILE_GIVEN),
    InstanceRow::real("area", NUMOS_AREA, RW, "Area factor", &NUMOSinstance::area, NUMOS_AREA_GIVEN),
    InstanceRow::real("w", NUMOS_WIDTH, RW, "Width factor", &NUMOSinstance::width, NUMOS_WIDTH_GIVEN),
    InstanceRow::real("l", NUMOS_LENGTH, RW, "Length factor", &NUMOSinstance::length, NUMOS_LENGTH_GIVEN),
    InstanceRow::kind("save", NUMOS_SAVE, PARM_IN | PARM_INT, "Save solutions"),
    InstanceRow::kind("print", NUMOS_PRINT, PARM_IN | PARM_INT, "Print solutions"),
};
constexpr InstanceRow NUMOStrailingRows[] = {
    InstanceRow::real("temp", NUMOS_TEMP, RW, "Instance temperature", &NUMOSinstance::temp, NUMOS_TEMP_GIVEN).celsius(),
};
// The middle block takes its ids from NUMOS_G11 on, for four terminals. NUMOSask asserts that
// NUMOS_Y44 lies 47 above it, so an id put between them breaks the build there.
constexpr auto NUMOSinstanceRows = DEVjoinRows(DEVrowArray(NUMOSleadingRows),
    NUMadmittanceRows<NUMOSinstance, 4>(NUMOS_G11), DEVrowArray(NUMOStrailingRows));
// The same count is the length given to NUMOSinstanceTable, so a row added without raising it
// stops here.
static_assert(NUMOSinstanceRows.size() == NUMOS_INSTANCE_PARAM_COUNT);
// A negative result means that nothing was found, so a bad id or a repeated keyword fails at
// compile time.
static_assert(DEVfirstBadId(NUMOSinstanceRows) < 0 && DEVfirstRepeatedKeyword(NUMOSinstanceRows) < 0);

// Accepted and never stored.
constexpr ModelRow NUMOSmodelRows[] = {
    ModelRow::none("numos", NBJT2_MODEL_KEYWORD, PARM_IN | PARM_FLAG, "Numerical MOSFET"),
};

} // namespace

// Setting and asking both work from this table, so one row serves both directions.
constexpr DevParamTable<NUMOSinstance> NUMOSinstanceTable { NUMOSinstanceRows.data(), NUMOS_INSTANCE_PARAM_COUNT, "NUMOSask" };
constexpr DevTableView NUMOSinstanceView = DEVtableView<NUMOSinstanceTable>();

// Built from the same rows as the table, so keywords and ids cannot drift apart.
constexpr std::array<ParamDescriptor, NUMOS_INSTANCE_PARAM_COUNT> NUMOSinstanceParams = DEVdescriptors(NUMOSinstanceRows);
constexpr std::array<ParamDescriptor, NUMOS_MODEL_PARAM_COUNT> NUMOSmodelParams = DEVdescriptors(NUMOSmodelRows);
// A named object, because the descriptor in numos_desc.cpp takes its address.
const int NUMOSinstanceParamCount = NUMOS_INSTANCE_PARAM_COUNT;
const int NUMOSmodelParamCount = NUMOS_MODEL_PARAM_COUNT;
