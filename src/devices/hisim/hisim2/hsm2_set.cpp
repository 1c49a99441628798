// Setting HiSIM2's instance and model parameters: the rows of its tables
// (hsm2_param.cpp), the "ic" vector and the three initial voltages that
// ids 62 to 64 set without a row, and the channel-type flags.
#include "devices/hisim/hisim2/hsm2_tables.h"

#include "devices/hisim/common/hsm_set.h"

namespace {

using I = HSM2instance;

void HSM2setIcVbs(HSM2instance* here, double value)
{
    here->HSM2_icVBS = value;
    DEVmarkGivenOf<HSM2instanceTable, &I::HSM2_icVBS>(here);
}

void HSM2setIcVds(HSM2instance* here, double value)
{
    here->HSM2_icVDS = value;
    DEVmarkGivenOf<HSM2instanceTable, &I::HSM2_icVDS>(here);
}

void HSM2setIcVgs(HSM2instance* here, double value)
{
    here->HSM2_icVGS = value;
    DEVmarkGivenOf<HSM2instanceTable, &I::HSM2_icVGS>(here);
}

// "ic": vds, vgs, vbs; one to three values, each setting its voltage.
ErrorCode HSM2setInitialVoltages(HSM2instance* here, const ParamValue* value)
{
    const int count = value->v.numValue;
    if (count < 1 || count > 3)
        return ERR_NO_PARAM;
    const double* values = value->v.vec.rVec;
    if (count == 3)
        HSM2setIcVbs(here, values[2]);
    if (count >= 2)
        HSM2setIcVgs(here, values[1]);
    HSM2setIcVds(here, values[0]);
    return ERR_OK;
}

} // namespace

ErrorCode HSM2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<HSM2instance*>(instance);
    const ErrorCode done = HSM2setByTable(here, id, value);
    if (done != DEV_KIND_ROW && done != ERR_NO_PARAM)
        return done;
    switch (id) {
    case HSM2_IC: return HSM2setInitialVoltages(here, value);
    case HSM2_IC_VBS: HSM2setIcVbs(here, value->rValue); return ERR_OK;
    case HSM2_IC_VDS: HSM2setIcVds(here, value->rValue); return ERR_OK;
    case HSM2_IC_VGS: HSM2setIcVgs(here, value->rValue); return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

// "nmos" and "pmos" set the channel type when their value is not 0; the
// one set last decides.
ErrorCode HSM2setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<HSM2model*>(header);
    return HSMsetChannelType<HSM2modelTable, &HSM2model::HSM2_type>(
        model, HSM2setByTable(model, id, value), id == HSM2_MOD_NMOS, value);
}
