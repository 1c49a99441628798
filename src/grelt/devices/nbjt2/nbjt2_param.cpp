// The two-dimensional numerical bipolar transistor's parameter tables,
// as rows of the device kit.
#include "grelt/devices/nbjt2/nbjt2_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<NBJT2instance>;
using ModelRow = DevParamRow<ModelHeader>;

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int CO = PARM_OUT | PARM_COMPLEX;
constexpr int X = PARM_EXTRA;

constexpr InstanceRow NBJT2instanceRows[] = {
    InstanceRow::kind("off", NBJT2_OFF, PARM_IN | PARM_FLAG, "Device initially off"),
    InstanceRow::text("ic.file", NBJT2_IC_FILE, PARM_IN | PARM_STRING, "Initial condition file",
        &NBJT2instance::icFile, NBJT2_IC_FILE_GIVEN),
    InstanceRow::real("w", NBJT2_WIDTH, RW, "Width factor", &NBJT2instance::width, NBJT2_WIDTH_GIVEN),
    InstanceRow::real("area", NBJT2_AREA, RW, "Area factor", &NBJT2instance::area, NBJT2_AREA_GIVEN),
    InstanceRow::kind("save", NBJT2_SAVE, PARM_IN | PARM_INT, "Save solutions"),
    InstanceRow::kind("print", NBJT2_PRINT, PARM_IN | PARM_INT, "Print solutions"),
    InstanceRow::kind("g11", NBJT2_G11 + 0, RO, "Conductance"),
    InstanceRow::kind("c11", NBJT2_G11 + 1, RO, "Capacitance"),
    InstanceRow::kind("y11", NBJT2_G11 + 2, CO, "Admittance"),
    InstanceRow::kind("g12", NBJT2_G11 + 3, RO, "Conductance"),
    InstanceRow::kind("c12", NBJT2_G11 + 4, RO, "Capacitance"),
    InstanceRow::kind("y12", NBJT2_G11 + 5, CO, "Admittance"),
    InstanceRow::kind("g13", NBJT2_G11 + 6, RO | X, "Conductance"),
    InstanceRow::kind("c13", NBJT2_G11 + 7, RO | X, "Capacitance"),
    InstanceRow::kind("y13", NBJT2_G11 + 8, CO | X, "Admittance"),
    InstanceRow::kind("g21", NBJT2_G11 + 9, RO, "Conductance"),
    InstanceRow::kind("c21", NBJT2_G11 + 10, RO, "Capacitance"),
    InstanceRow::kind("y21", NBJT2_G11 + 11, CO, "Admittance"),
    InstanceRow::kind("g22", NBJT2_G11 + 12, RO, "Conductance"),
    InstanceRow::kind("c22", NBJT2_G11 + 13, RO, "Capacitance"),
    InstanceRow::kind("y22", NBJT2_G11 + 14, CO, "Admittance"),
    InstanceRow::kind("g23", NBJT2_G11 + 15, RO | X, "Conductance"),
    InstanceRow::kind("c23", NBJT2_G11 + 16, RO | X, "Capacitance"),
    InstanceRow::kind("y23", NBJT2_G11 + 17, CO | X, "Admittance"),
    InstanceRow::kind("g31", NBJT2_G11 + 18, RO | X, "Conductance"),
    InstanceRow::kind("c31", NBJT2_G11 + 19, RO | X, "Capacitance"),
    InstanceRow::kind("y31", NBJT2_G11 + 20, CO | X, "Admittance"),
    InstanceRow::kind("g32", NBJT2_G11 + 21, RO | X, "Conductance"),
    InstanceRow::kind("c32", NBJT2_G11 + 22, RO | X, "Capacitance"),
    InstanceRow::kind("y32", NBJT2_G11 + 23, CO | X, "Admittance"),
    InstanceRow::kind("g33", NBJT2_G11 + 24, RO | X, "Conductance"),
    InstanceRow::kind("c33", NBJT2_G11 + 25, RO | X, "Capacitance"),
    InstanceRow::kind("y33", NBJT2_G11 + 26, CO | X, "Admittance"),
    InstanceRow::real("temp", NBJT2_TEMP, RW, "Instance Temperature", &NBJT2instance::temp, NBJT2_TEMP_GIVEN).celsius(),
};
static_assert(std::size(NBJT2instanceRows) == NBJT2_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(NBJT2instanceRows) < 0 && DEVfirstRepeatedKeyword(NBJT2instanceRows) < 0);

// Accepted and never stored.
constexpr ModelRow NBJT2modelRows[] = {
    ModelRow::none("nbjt", NBJT2_MODEL_KEYWORD, PARM_IN | PARM_FLAG, "Numerical BJT Model"),
};

} // namespace

constexpr DevParamTable<NBJT2instance> NBJT2instanceTable { NBJT2instanceRows, NBJT2_INSTANCE_PARAM_COUNT, "NBJT2ask" };
constexpr DevTableView NBJT2instanceView = DEVtableView<NBJT2instanceTable>();

constexpr std::array<ParamDescriptor, NBJT2_INSTANCE_PARAM_COUNT> NBJT2instanceParams = DEVdescriptors(NBJT2instanceRows);
constexpr std::array<ParamDescriptor, NBJT2_MODEL_PARAM_COUNT> NBJT2modelParams = DEVdescriptors(NBJT2modelRows);
const int NBJT2instanceParamCount = NBJT2_INSTANCE_PARAM_COUNT;
const int NBJT2modelParamCount = NBJT2_MODEL_PARAM_COUNT;
