// The numerical bipolar transistor's parameter tables, as rows of the
// device kit.
#include "grelt/devices/nbjt/nbjt_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<NBJTinstance>;
using ModelRow = DevParamRow<ModelHeader>;

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int CO = PARM_OUT | PARM_COMPLEX;
constexpr int X = PARM_EXTRA;

constexpr InstanceRow NBJTinstanceRows[] = {
    InstanceRow::kind("off", NBJT_OFF, PARM_IN | PARM_FLAG, "Device initially off"),
    InstanceRow::text("ic.file", NBJT_IC_FILE, PARM_IN | PARM_STRING, "Initial condition file",
        &NBJTinstance::icFile, NBJT_IC_FILE_GIVEN),
    InstanceRow::real("area", NBJT_AREA, RW, "Area factor", &NBJTinstance::area, NBJT_AREA_GIVEN),
    InstanceRow::kind("save", NBJT_SAVE, PARM_IN | PARM_INT, "Save Solutions"),
    InstanceRow::kind("print", NBJT_PRINT, PARM_IN | PARM_INT, "Print Solutions"),
    InstanceRow::kind("g11", NBJT_G11 + 0, RO, "Conductance"),
    InstanceRow::kind("c11", NBJT_G11 + 1, RO, "Capacitance"),
    InstanceRow::kind("y11", NBJT_G11 + 2, CO, "Admittance"),
    InstanceRow::kind("g12", NBJT_G11 + 3, RO, "Conductance"),
    InstanceRow::kind("c12", NBJT_G11 + 4, RO, "Capacitance"),
    InstanceRow::kind("y12", NBJT_G11 + 5, CO, "Admittance"),
    InstanceRow::kind("g13", NBJT_G11 + 6, RO | X, "Conductance"),
    InstanceRow::kind("c13", NBJT_G11 + 7, RO | X, "Capacitance"),
    InstanceRow::kind("y13", NBJT_G11 + 8, CO | X, "Admittance"),
    InstanceRow::kind("g21", NBJT_G11 + 9, RO, "Conductance"),
    InstanceRow::kind("c21", NBJT_G11 + 10, RO, "Capacitance"),
    InstanceRow::kind("y21", NBJT_G11 + 11, CO, "Admittance"),
    InstanceRow::kind("g22", NBJT_G11 + 12, RO, "Conductance"),
    InstanceRow::kind("c22", NBJT_G11 + 13, RO, "Capacitance"),
    InstanceRow::kind("y22", NBJT_G11 + 14, CO, "Admittance"),
    InstanceRow::kind("g23", NBJT_G11 + 15, RO | X, "Conductance"),
    InstanceRow::kind("c23", NBJT_G11 + 16, RO | X, "Capacitance"),
    InstanceRow::kind("y23", NBJT_G11 + 17, CO | X, "Admittance"),
    InstanceRow::kind("g31", NBJT_G11 + 18, RO | X, "Conductance"),
    InstanceRow::kind("c31", NBJT_G11 + 19, RO | X, "Capacitance"),
    InstanceRow::kind("y31", NBJT_G11 + 20, CO | X, "Admittance"),
    InstanceRow::kind("g32", NBJT_G11 + 21, RO | X, "Conductance"),
    InstanceRow::kind("c32", NBJT_G11 + 22, RO | X, "Capacitance"),
    InstanceRow::kind("y32", NBJT_G11 + 23, CO | X, "Admittance"),
    InstanceRow::kind("g33", NBJT_G11 + 24, RO | X, "Conductance"),
    InstanceRow::kind("c33", NBJT_G11 + 25, RO | X, "Capacitance"),
    InstanceRow::kind("y33", NBJT_G11 + 26, CO | X, "Admittance"),
    InstanceRow::real("temp", NBJT_TEMP, RW, "Instance Temperature", &NBJTinstance::temp, NBJT_TEMP_GIVEN).celsius(),
};
static_assert(std::size(NBJTinstanceRows) == NBJT_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(NBJTinstanceRows) < 0 && DEVfirstRepeatedKeyword(NBJTinstanceRows) < 0);

// Accepted and never stored.
constexpr ModelRow NBJTmodelRows[] = {
    ModelRow::none("nbjt", NBJT_MODEL_KEYWORD, PARM_IN | PARM_FLAG, "Numerical BJT Model"),
};

} // namespace

constexpr DevParamTable<NBJTinstance> NBJTinstanceTable { NBJTinstanceRows, NBJT_INSTANCE_PARAM_COUNT, "NBJTask" };
constexpr DevTableView NBJTinstanceView = DEVtableView<NBJTinstanceTable>();

constexpr std::array<ParamDescriptor, NBJT_INSTANCE_PARAM_COUNT> NBJTinstanceParams = DEVdescriptors(NBJTinstanceRows);
constexpr std::array<ParamDescriptor, NBJT_MODEL_PARAM_COUNT> NBJTmodelParams = DEVdescriptors(NBJTmodelRows);
const int NBJTinstanceParamCount = NBJT_INSTANCE_PARAM_COUNT;
const int NBJTmodelParamCount = NBJT_MODEL_PARAM_COUNT;
