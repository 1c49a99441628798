// The numerical bipolar transistor's parameter tables, as rows of the
// device kit.
#include "grelt/devices/nbjt/nbjt_defs.h"

#include "devices/common/dev_binning.h"
#include "grelt/devices/common/admittance_rows.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<NBJTinstance>;
using ModelRow = DevParamRow<ModelHeader>;

// For values that can be both set and asked.
constexpr int RW = PARM_INOUT | PARM_REAL;

// The text and real rows name the field they fill and its given bit; the kind rows carry only an
// id and a type.
constexpr InstanceRow NBJTleadingRows[] = {
    InstanceRow::kind("off", NBJT_OFF, PARM_IN | PARM_FLAG, "Device initially off"),
    InstanceRow::text("ic.file", NBJT_IC_FILE, PARM_IN | PARM_STRING, "Initial condition file",
        &NBJTinstance::icFile, NBJT_IC_FILE_GIVEN),
    InstanceRow::real("area", NBJT_AREA, RW, "Area factor", &NBJTinstance::area, NBJT_AREA_GIVEN),
    InstanceRow::kind("save", NBJT_SAVE, PARM_IN | PARM_INT, "Save Solutions"),
    InstanceRow::kind("print", NBJT_PRINT, PARM_IN | PARM_INT, "Print Solutions"),
};
// The card takes Celsius while the field holds kelvin: 27 is stored as 300.15.
constexpr InstanceRow NBJTtrailingRows[] = {
    InstanceRow::real("temp", NBJT_TEMP, RW, "Instance Temperature", &NBJTinstance::temp, NBJT_TEMP_GIVEN).celsius(),
};
// Rows stand in id order: 5 leading (1 to 5), 27 for g, c and y over nine index pairs (6 to 32),
// then temp at 33.
constexpr auto NBJTinstanceRows = DEVjoinRows(DEVrowArray(NBJTleadingRows),
    NUMadmittanceRows<NBJTinstance, 3>(NBJT_G11), DEVrowArray(NBJTtrailingRows));
// Adding a row without raising the count stops the build here.
static_assert(NBJTinstanceRows.size() == NBJT_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(NBJTinstanceRows) < 0 && DEVfirstRepeatedKeyword(NBJTinstanceRows) < 0);

// Accepted and never stored.
constexpr ModelRow NBJTmodelRows[] = {
    ModelRow::none("nbjt", NBJT_MODEL_KEYWORD, PARM_IN | PARM_FLAG, "Numerical BJT Model"),
};

} // namespace

// The extern declaration in the header gives this constexpr object external linkage; without it
// the name would be local to this source.
constexpr DevParamTable<NBJTinstance> NBJTinstanceTable { NBJTinstanceRows.data(), NBJT_INSTANCE_PARAM_COUNT, "NBJTask" };
constexpr DevTableView NBJTinstanceView = DEVtableView<NBJTinstanceTable>();

// Derived from the same rows as the table, so keywords and ids cannot drift apart.
constexpr std::array<ParamDescriptor, NBJT_INSTANCE_PARAM_COUNT> NBJTinstanceParams = DEVdescriptors(NBJTinstanceRows);
constexpr std::array<ParamDescriptor, NBJT_MODEL_PARAM_COUNT> NBJTmodelParams = DEVdescriptors(NBJTmodelRows);
// Real objects rather than the enum constants, because the descriptor stores their addresses.
const int NBJTinstanceParamCount = NBJT_INSTANCE_PARAM_COUNT;
const int NBJTmodelParamCount = NBJT_MODEL_PARAM_COUNT;
