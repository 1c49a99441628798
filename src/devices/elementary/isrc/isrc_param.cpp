// The current source's parameter table, as rows of the device kit, and the
// setting of its parameters.
#include "devices/elementary/isrc/isrc.h"

#include "devices/common/dev_binning.h"
#include "devices/elementary/common/source_params.h"

#include <array>
#include <iterator>

namespace {

using Row = DevParamRow<IsrcInstance>;

// The rows between the two sources' shared ones (source_params.h), in
// the same columns.
constexpr Row ISRCown[] = {
    Row::kind("v", ISRC_VOLTS, PARM_OUT | PARM_REAL, "Voltage across the supply"),
    Row::kind("p", ISRC_POWER, PARM_OUT | PARM_REAL, "Power supplied by the source").acRefused(ERR_ASK_POWER),
    // A second name for the DC value.
    Row::sameId("c", ISRC_DC, PARM_IN | PARM_REAL, "Current through current source"),
    Row::real(
        "current", ISRC_CURRENT, PARM_OUT | PARM_REAL, "Current in DC or Transient mode", &IsrcInstance::sourceCurrent),
};

constexpr SrcRowIds ISRCids = { ISRC_DC, ISRC_AC_MAG, ISRC_AC_PHASE, ISRC_PULSE, ISRC_SINE, ISRC_EXP, ISRC_PWL,
    ISRC_SFFM, ISRC_AM, ISRC_TRNOISE, ISRC_TRRANDOM, ISRC_POS_NODE, ISRC_NEG_NODE, ISRC_FCN_TYPE, ISRC_FCN_ORDER,
    ISRC_FCN_COEFFS, ISRC_AC_REAL, ISRC_AC_IMAG, ISRC_AC, ISRC_D_F1, ISRC_D_F2 };
constexpr auto ISRCrows = DEVjoinRows(
    SRCleadingRows<IsrcInstance>(ISRCids), std::to_array(ISRCown), SRCdistortionRows<IsrcInstance>(ISRCids));

} // namespace

constexpr DevParamTable<IsrcInstance> ISRCtable { ISRCrows.data(), ISRC_PARAM_COUNT, "ISRCask", DEV_AC_ASK_TEXT_IN };
constexpr DevTableView ISRCview = DEVtableView<ISRCtable>();
constexpr std::array<ParamDescriptor, ISRC_PARAM_COUNT> ISRCparams = DEVdescriptors(ISRCrows);
static_assert(std::size(ISRCrows) == ISRC_PARAM_COUNT);
static_assert(DEVfirstBadId(ISRCrows) < 0 && DEVfirstRepeatedKeyword(ISRCrows) < 0);

ErrorCode ISRCsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return SRCsetParam<ISRCtable, ISRCids>(instance, id, value, "current");
}
