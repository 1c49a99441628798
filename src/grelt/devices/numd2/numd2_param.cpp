// The two-dimensional numerical diode's parameter tables, as rows of the
// device kit.
#include "grelt/devices/numd2/numd2_defs.h"

#include "devices/common/dev_binning.h"
#include "grelt/devices/common/admittance_rows.h"
#include "grelt/devices/numd/numd_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<NUMD2instance>;
using ModelRow = DevParamRow<ModelHeader>;

// These flags go into the published descriptors: RW rows take a value and give it back, while RO
// rows give one back and take none.
constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;

// Each alias follows the row it names.
constexpr InstanceRow NUMD2leadingRows[] = {
    InstanceRow::kind("off", NUMD2_OFF, PARM_IN | PARM_FLAG, "Initially off"),
    InstanceRow::text("ic.file", NUMD2_IC_FILE, PARM_IN | PARM_STRING, "Initial condition file",
        &NUMD2instance::icFile, NUMD2_IC_FILE_GIVEN),
    InstanceRow::real("w", NUMD2_WIDTH, RW, "Width factor", &NUMD2instance::width, NUMD2_WIDTH_GIVEN),
    InstanceRow::real("area", NUMD2_AREA, RW, "Area factor", &NUMD2instance::area, NUMD2_AREA_GIVEN),
    InstanceRow::kind("save", NUMD2_SAVE, PARM_IN | PARM_INT, "Save solutions"),
    InstanceRow::kind("print", NUMD2_PRINT, PARM_IN | PARM_INT, "Print solutions"),
    InstanceRow::state("vd", NUMD2_VD, RO, "Voltage", NUMD2_STATE_VOLTAGE),
    InstanceRow::alias("voltage", NUMD2_VD, RO | PARM_ALIAS, "Voltage"),
    InstanceRow::state("id", NUMD2_ID, RO, "Current", NUMD2_STATE_CURRENT),
    InstanceRow::alias("current", NUMD2_ID, RO | PARM_ALIAS, "Current"),
};
// The temp field is in kelvin; celsius() marks the row as one whose outside value is in Celsius.
constexpr InstanceRow NUMD2trailingRows[] = {
    InstanceRow::real("temp", NUMD2_TEMP, RW, "Instance Temperature", &NUMD2instance::temp, NUMD2_TEMP_GIVEN).celsius(),
};
// Ten leading rows and one trailing row leave fourteen for the admittance family to make the total
// of 25. The family's ids run from NUMD2_G11, which is 9, to NUMD2_Y22, which is 20, and temp
// follows as 21.
constexpr auto NUMD2instanceRows = DEVjoinRows(DEVrowArray(NUMD2leadingRows),
    NUMadmittanceRows<NUMD2instance, 2, true>(NUMD2_G11), DEVrowArray(NUMD2trailingRows));
// There are 25 rows but just 21 ids, since aliases such as "voltage" reuse the id of another row.
// The last id therefore can't stand in for the count.
static_assert(NUMD2instanceRows.size() == NUMD2_INSTANCE_PARAM_COUNT);
// A repeated keyword would make a lookup by name ambiguous, so it fails the build here.
static_assert(DEVfirstBadId(NUMD2instanceRows) < 0 && DEVfirstRepeatedKeyword(NUMD2instanceRows) < 0);

// Accepted and never stored.
constexpr ModelRow NUMD2modelRows[] = {
    ModelRow::none("numd", NUMD_MODEL_KEYWORD, PARM_IN | PARM_FLAG, "Numerical 2d-Diode Model"),
};

} // namespace

// The extern declaration in numd2_defs.h gives this constant external linkage; without it a
// constexpr object would be private to this file and the set and ask code could not link to it.
constexpr DevParamTable<NUMD2instance> NUMD2instanceTable { NUMD2instanceRows.data(), NUMD2_INSTANCE_PARAM_COUNT, "NUMD2ask" };
constexpr DevTableView NUMD2instanceView = DEVtableView<NUMD2instanceTable>();

// The array size is part of the type declared in the header, so the count constant there must
// change together with the rows.
constexpr std::array<ParamDescriptor, NUMD2_INSTANCE_PARAM_COUNT> NUMD2instanceParams = DEVdescriptors(NUMD2instanceRows);
constexpr std::array<ParamDescriptor, NUMD2_MODEL_PARAM_COUNT> NUMD2modelParams = DEVdescriptors(NUMD2modelRows);
// The descriptor takes the address of this count, which an enumerator does not have.
const int NUMD2instanceParamCount = NUMD2_INSTANCE_PARAM_COUNT;
const int NUMD2modelParamCount = NUMD2_MODEL_PARAM_COUNT;
