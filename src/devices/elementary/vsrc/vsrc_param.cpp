// The voltage source's parameter table, as rows of the device kit, and the
// setting of its parameters.
#include "devices/elementary/vsrc/vsrc.h"

#include "devices/common/dev_binning.h"
#include "devices/elementary/common/source_params.h"
#include <cstdio>

#include <array>
#include <iterator>

namespace {

using Row = DevParamRow<VsrcInstance>;

constexpr SrcRowIds VSRCids = { VSRC_DC, VSRC_AC_MAG, VSRC_AC_PHASE, VSRC_PULSE, VSRC_SINE, VSRC_EXP, VSRC_PWL,
    VSRC_SFFM, VSRC_AM, VSRC_TRNOISE, VSRC_TRRANDOM, VSRC_POS_NODE, VSRC_NEG_NODE, VSRC_FCN_TYPE, VSRC_FCN_ORDER,
    VSRC_FCN_COEFFS, VSRC_AC_REAL, VSRC_AC_IMAG, VSRC_AC, VSRC_D_F1, VSRC_D_F2 };

// The rows between the two sources' shared ones (source_params.h), in
// the same columns.
constexpr Row VSRCown[] = {
    Row::kind("i", VSRC_CURRENT, PARM_OUT | PARM_REAL, "Voltage source current").acRefused(ERR_ASK_CURRENT),
    Row::kind("p", VSRC_POWER, PARM_OUT | PARM_REAL, "Instantaneous power").acRefused(ERR_ASK_POWER),
    // Set only, yet asked as well (the ask answers them itself).
    Row::kind("r", VSRC_R, PARM_IN | PARM_REAL, "pwl repeat value"),
    Row::real("td", VSRC_TD, PARM_IN | PARM_REAL, "pwl delay value", &VsrcInstance::pwlDelay),
};
constexpr auto VSRCrows = DEVjoinRows(
    SRCleadingRows<VsrcInstance>(VSRCids), std::to_array(VSRCown), SRCdistortionRows<VsrcInstance>(VSRCids));
static_assert(std::size(VSRCrows) == VSRC_PARAM_COUNT);
static_assert(DEVfirstBadId(VSRCrows) < 0 && DEVfirstRepeatedKeyword(VSRCrows) < 0);

} // namespace

constexpr DevParamTable<VsrcInstance> VSRCtable { VSRCrows.data(), VSRC_PARAM_COUNT, "VSRCask", DEV_AC_ASK_TEXT_IN };
constexpr DevTableView VSRCview = DEVtableView<VSRCtable>();
constexpr std::array<ParamDescriptor, VSRC_PARAM_COUNT> VSRCparams = DEVdescriptors(VSRCrows);

namespace {

ErrorCode VSRCsetRepeat(VsrcInstance* here, double value)
{
    here->pwlRepeatTime = value;
    here->repeatGiven = 1;
    int n = here->functionType == SRC_PWL ? here->functionOrder : 0;
    int points = n / 2;
    // A refused repeat time leaves no repetition behind: the load would
    // otherwise repeat over an empty or negative period.
    if (points >= 1 && value >= here->coeffs[2 * points - 2]) {
        here->repeatGiven = 0;
        std::fprintf(stderr,
            "ERROR: repeat start time value %g for pwl voltage source must be smaller than final time "
            "point given!\n",
            value);
        return ERR_BAD_VALUE;
    }
    for (int i = 0; i < points; i++) {
        if (here->coeffs[2 * i] == value) {
            here->pwlRepeatIndex = 2 * i;
            return ERR_OK;
        }
    }
    here->repeatGiven = 0;
    std::fprintf(stderr,
        "ERROR: repeat start time value %g for pwl voltage source does not match any time point "
        "given!\n",
        value);
    return ERR_BAD_VALUE;
}

} // namespace

ErrorCode VSRCsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    // The repeat is a row of the kind's own: the table's walker only passes it on.
    if (id == VSRC_R)
        return VSRCsetRepeat(reinterpret_cast<VsrcInstance*>(instance), value->rValue);
    return SRCsetParam<VSRCtable, VSRCids>(instance, id, value, "voltage");
}
