// Setting HiSIMHV's instance and model parameters: the rows of its tables
// (hsmhv_param.cpp), the "ic" vector, and the channel-type flags.
#include "devices/hisim/hisimhv/hsmhv_tables.h"

#include "devices/hisim/common/hsm_set.h"

namespace {

using I = HSMHVinstance;

// "ic": drain-source, gate-source, bulk-source; one to three values, each
// setting its voltage and flag.
ErrorCode HSMHVsetInitialVoltages(HSMHVinstance* here, const ParamValue* value)
{
    const int count = value->v.numValue;
    if (count < 1 || count > 3)
        return ERR_NO_PARAM;
    const double* values = value->v.vec.rVec;
    if (count == 3) {
        here->icBulkSource = values[2];
        DEVmarkGivenOf<HSMHVinstanceTable, &I::icBulkSource>(here);
    }
    if (count >= 2) {
        here->icGateSource = values[1];
        DEVmarkGivenOf<HSMHVinstanceTable, &I::icGateSource>(here);
    }
    here->icDrainSource = values[0];
    DEVmarkGivenOf<HSMHVinstanceTable, &I::icDrainSource>(here);
    return ERR_OK;
}

} // namespace

ErrorCode HSMHVsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<HSMHVinstance*>(instance);
    const ErrorCode done = HSMHVsetByTable(here, id, value);
    if (done != DEV_KIND_ROW) {
        HSMHVcopyToBlock(here); // a flag the load reads (off) reaches the block at once
        return done;
    }
    return id == HSMHV_IC ? HSMHVsetInitialVoltages(here, value) : ERR_NO_PARAM;
}

// "nmos" and "pmos" set the channel type when their value is not 0; the
// one set last decides.
ErrorCode HSMHVsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<HSMHVmodel*>(header);
    return HSMsetChannelType<HSMHVmodelTable, &HSMHVmodel::HSMHV_type>(
        model, HSMHVsetByTable(model, id, value), id == HSMHV_MOD_NMOS, value);
}
