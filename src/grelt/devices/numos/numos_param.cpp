// The two-dimensional numerical MOS transistor's parameter tables, as
// rows of the device kit.
#include "grelt/devices/numos/numos_defs.h"
#include "grelt/devices/nbjt2/nbjt2_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<NUMOSinstance>;
using ModelRow = DevParamRow<ModelHeader>;

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int CO = PARM_OUT | PARM_COMPLEX;
constexpr int X = PARM_EXTRA;

constexpr InstanceRow NUMOSinstanceRows[] = {
    InstanceRow::kind("off", NUMOS_OFF, PARM_IN | PARM_FLAG, "Device initially off"),
    InstanceRow::text("ic.file", NUMOS_IC_FILE, PARM_IN | PARM_STRING, "Initial condition file",
        &NUMOSinstance::icFile, NUMOS_IC_FILE_GIVEN),
    InstanceRow::real("area", NUMOS_AREA, RW, "Area factor", &NUMOSinstance::area, NUMOS_AREA_GIVEN),
    InstanceRow::real("w", NUMOS_WIDTH, RW, "Width factor", &NUMOSinstance::width, NUMOS_WIDTH_GIVEN),
    InstanceRow::real("l", NUMOS_LENGTH, RW, "Length factor", &NUMOSinstance::length, NUMOS_LENGTH_GIVEN),
    InstanceRow::kind("save", NUMOS_SAVE, PARM_IN | PARM_INT, "Save solutions"),
    InstanceRow::kind("print", NUMOS_PRINT, PARM_IN | PARM_INT, "Print solutions"),
    InstanceRow::kind("g11", NUMOS_G11 + 0, RO, "Conductance"),
    InstanceRow::kind("c11", NUMOS_G11 + 1, RO, "Capacitance"),
    InstanceRow::kind("y11", NUMOS_G11 + 2, CO, "Admittance"),
    InstanceRow::kind("g12", NUMOS_G11 + 3, RO, "Conductance"),
    InstanceRow::kind("c12", NUMOS_G11 + 4, RO, "Capacitance"),
    InstanceRow::kind("y12", NUMOS_G11 + 5, CO, "Admittance"),
    InstanceRow::kind("g13", NUMOS_G11 + 6, RO, "Conductance"),
    InstanceRow::kind("c13", NUMOS_G11 + 7, RO, "Capacitance"),
    InstanceRow::kind("y13", NUMOS_G11 + 8, CO, "Admittance"),
    InstanceRow::kind("g14", NUMOS_G11 + 9, RO | X, "Conductance"),
    InstanceRow::kind("c14", NUMOS_G11 + 10, RO | X, "Capacitance"),
    InstanceRow::kind("y14", NUMOS_G11 + 11, CO | X, "Admittance"),
    InstanceRow::kind("g21", NUMOS_G11 + 12, RO, "Conductance"),
    InstanceRow::kind("c21", NUMOS_G11 + 13, RO, "Capacitance"),
    InstanceRow::kind("y21", NUMOS_G11 + 14, CO, "Admittance"),
    InstanceRow::kind("g22", NUMOS_G11 + 15, RO, "Conductance"),
    InstanceRow::kind("c22", NUMOS_G11 + 16, RO, "Capacitance"),
    InstanceRow::kind("y22", NUMOS_G11 + 17, CO, "Admittance"),
    InstanceRow::kind("g23", NUMOS_G11 + 18, RO, "Conductance"),
    InstanceRow::kind("c23", NUMOS_G11 + 19, RO, "Capacitance"),
    InstanceRow::kind("y23", NUMOS_G11 + 20, CO, "Admittance"),
    InstanceRow::kind("g24", NUMOS_G11 + 21, RO | X, "Conductance"),
    InstanceRow::kind("c24", NUMOS_G11 + 22, RO | X, "Capacitance"),
    InstanceRow::kind("y24", NUMOS_G11 + 23, CO | X, "Admittance"),
    InstanceRow::kind("g31", NUMOS_G11 + 24, RO, "Conductance"),
    InstanceRow::kind("c31", NUMOS_G11 + 25, RO, "Capacitance"),
    InstanceRow::kind("y31", NUMOS_G11 + 26, CO, "Admittance"),
    InstanceRow::kind("g32", NUMOS_G11 + 27, RO, "Conductance"),
    InstanceRow::kind("c32", NUMOS_G11 + 28, RO, "Capacitance"),
    InstanceRow::kind("y32", NUMOS_G11 + 29, CO, "Admittance"),
    InstanceRow::kind("g33", NUMOS_G11 + 30, RO, "Conductance"),
    InstanceRow::kind("c33", NUMOS_G11 + 31, RO, "Capacitance"),
    InstanceRow::kind("y33", NUMOS_G11 + 32, CO, "Admittance"),
    InstanceRow::kind("g34", NUMOS_G11 + 33, RO | X, "Conductance"),
    InstanceRow::kind("c34", NUMOS_G11 + 34, RO | X, "Capacitance"),
    InstanceRow::kind("y34", NUMOS_G11 + 35, CO | X, "Admittance"),
    InstanceRow::kind("g41", NUMOS_G11 + 36, RO | X, "Conductance"),
    InstanceRow::kind("c41", NUMOS_G11 + 37, RO | X, "Capacitance"),
    InstanceRow::kind("y41", NUMOS_G11 + 38, CO | X, "Admittance"),
    InstanceRow::kind("g42", NUMOS_G11 + 39, RO | X, "Conductance"),
    InstanceRow::kind("c42", NUMOS_G11 + 40, RO | X, "Capacitance"),
    InstanceRow::kind("y42", NUMOS_G11 + 41, CO | X, "Admittance"),
    InstanceRow::kind("g43", NUMOS_G11 + 42, RO | X, "Conductance"),
    InstanceRow::kind("c43", NUMOS_G11 + 43, RO | X, "Capacitance"),
    InstanceRow::kind("y43", NUMOS_G11 + 44, CO | X, "Admittance"),
    InstanceRow::kind("g44", NUMOS_G11 + 45, RO | X, "Conductance"),
    InstanceRow::kind("c44", NUMOS_G11 + 46, RO | X, "Capacitance"),
    InstanceRow::kind("y44", NUMOS_G11 + 47, CO | X, "Admittance"),
    InstanceRow::real("temp", NUMOS_TEMP, RW, "Instance temperature", &NUMOSinstance::temp, NUMOS_TEMP_GIVEN).celsius(),
};
static_assert(std::size(NUMOSinstanceRows) == NUMOS_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(NUMOSinstanceRows) < 0 && DEVfirstRepeatedKeyword(NUMOSinstanceRows) < 0);

// Accepted and never stored.
constexpr ModelRow NUMOSmodelRows[] = {
    ModelRow::none("numos", NBJT2_MODEL_KEYWORD, PARM_IN | PARM_FLAG, "Numerical MOSFET"),
};

} // namespace

constexpr DevParamTable<NUMOSinstance> NUMOSinstanceTable { NUMOSinstanceRows, NUMOS_INSTANCE_PARAM_COUNT, "NUMOSask" };
constexpr DevTableView NUMOSinstanceView = DEVtableView<NUMOSinstanceTable>();

constexpr std::array<ParamDescriptor, NUMOS_INSTANCE_PARAM_COUNT> NUMOSinstanceParams = DEVdescriptors(NUMOSinstanceRows);
constexpr std::array<ParamDescriptor, NUMOS_MODEL_PARAM_COUNT> NUMOSmodelParams = DEVdescriptors(NUMOSmodelRows);
const int NUMOSinstanceParamCount = NUMOS_INSTANCE_PARAM_COUNT;
const int NUMOSmodelParamCount = NUMOS_MODEL_PARAM_COUNT;
