// The numerical diode's parameter tables, as rows of the device kit.
#include "grelt/devices/numd/numd_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<NUMDinstance>;
using ModelRow = DevParamRow<ModelHeader>;

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int CO = PARM_OUT | PARM_COMPLEX;
constexpr int X = PARM_EXTRA;

// Each alias follows the row it names.
constexpr InstanceRow NUMDinstanceRows[] = {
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
    InstanceRow::kind("g11", NUMD_G11, RO, "Conductance"),
    InstanceRow::alias("conductance", NUMD_G11, RO | PARM_ALIAS, "Conductance"),
    InstanceRow::kind("c11", NUMD_C11, RO, "Capacitance"),
    InstanceRow::alias("capacitance", NUMD_C11, RO | PARM_ALIAS, "Capacitance"),
    InstanceRow::kind("y11", NUMD_Y11, CO, "Admittance"),
    InstanceRow::kind("g12", NUMD_G12, RO | X, "Conductance"),
    InstanceRow::kind("c12", NUMD_C12, RO | X, "Capacitance"),
    InstanceRow::kind("y12", NUMD_Y12, CO | X, "Admittance"),
    InstanceRow::kind("g21", NUMD_G21, RO | X, "Conductance"),
    InstanceRow::kind("c21", NUMD_C21, RO | X, "Capacitance"),
    InstanceRow::kind("y21", NUMD_Y21, CO | X, "Admittance"),
    InstanceRow::kind("g22", NUMD_G22, RO | X, "Conductance"),
    InstanceRow::kind("c22", NUMD_C22, RO | X, "Capacitance"),
    InstanceRow::kind("y22", NUMD_Y22, CO | X, "Admittance"),
    InstanceRow::real("temp", NUMD_TEMP, RW, "Instance Temperature", &NUMDinstance::temp, NUMD_TEMP_GIVEN).celsius(),
};
static_assert(std::size(NUMDinstanceRows) == NUMD_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(NUMDinstanceRows) < 0 && DEVfirstRepeatedKeyword(NUMDinstanceRows) < 0);

// Accepted and never stored.
constexpr ModelRow NUMDmodelRows[] = {
    ModelRow::none("numd", NUMD_MODEL_KEYWORD, PARM_IN | PARM_REAL, "Numerical Diode"),
};

} // namespace

constexpr DevParamTable<NUMDinstance> NUMDinstanceTable { NUMDinstanceRows, NUMD_INSTANCE_PARAM_COUNT, "NUMDask" };
constexpr DevTableView NUMDinstanceView = DEVtableView<NUMDinstanceTable>();

constexpr std::array<ParamDescriptor, NUMD_INSTANCE_PARAM_COUNT> NUMDinstanceParams = DEVdescriptors(NUMDinstanceRows);
constexpr std::array<ParamDescriptor, NUMD_MODEL_PARAM_COUNT> NUMDmodelParams = DEVdescriptors(NUMDmodelRows);
const int NUMDinstanceParamCount = NUMD_INSTANCE_PARAM_COUNT;
const int NUMDmodelParamCount = NUMD_MODEL_PARAM_COUNT;
