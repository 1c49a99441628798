// The checks of HiSIMHV's parameter tables (hsmhv_tables.h), the
// descriptor rows made from them, the binning sums, and the kit's walks
// over the tables that the kind's operations call.
#include "devices/hisim/hisimhv/hsmhv_tables.h"

using namespace hsmhv_tables;

static_assert(DEVfirstBadId(HSMHVinstanceDerived) < 0 && DEVfirstRepeatedKeyword(HSMHVinstanceDerived) < 0);
static_assert(DEVfirstBadId(HSMHVmodelRows) < 0);
// The keyword checks by part (the whole table at once passes the
// compiler's limit of constant evaluation): the base rows and the binned
// rows; the tests check the whole table.
static_assert(DEVfirstRepeatedKeyword(HSMHVbaseRows) < 0);
static_assert(DEVfirstRepeatedKeywordOf(HSMHVbinnedRows, HSMHVbinnedRows.size()) < 0);
static_assert(DEVgivenBitCount(HSMHVinstanceTable) + 3 <= 64, "the instance flags fit two words");
static_assert(DEVgivenBitCount(HSMHVmodelTable) == 598 && 598 <= 32 * HSMHV_MODEL_GIVEN_WORDS);
static_assert(DEVidOfKeyword(HSMHVmodelTable, "lvmax") == 324 && DEVidOfKeyword(HSMHVmodelTable, "pvover") == 599);

constexpr DevTableView HSMHVinstanceView = DEVtableView<HSMHVinstanceTable>();
constexpr DevTableView HSMHVmodelView = DEVtableView<HSMHVmodelTable>();

constexpr std::array<ParamDescriptor, HSMHV_INSTANCE_PARAM_COUNT> HSMHVinstanceParams
    = DEVdescriptors(HSMHVinstanceRows);
constexpr std::array<ParamDescriptor, HSMHV_MODEL_PARAM_COUNT> HSMHVmodelParams = DEVdescriptors(HSMHVmodelRows);

const int HSMHVinstanceParamCount = HSMHV_INSTANCE_PARAM_COUNT;
const int HSMHVmodelParamCount = HSMHV_MODEL_PARAM_COUNT;
constexpr std::array<DevBinnedSum<HSMHVmodel, HSMHVbinned>, HSMHV_BINNED_COUNT> HSMHVbinnedSums
    = DEVbinnedSumsIn<HSMHV_BINNED_COUNT>(HSMHVbinnedValues, 1);

ErrorCode HSMHVsetByTable(HSMHVinstance* here, int id, const ParamValue* value)
{
    return DEVsetParam(HSMHVinstanceTable, here, id, value);
}

ErrorCode HSMHVsetByTable(HSMHVmodel* model, int id, const ParamValue* value)
{
    return DEVsetParam(HSMHVmodelTable, model, id, value);
}

ErrorCode HSMHVaskByTable(const CircuitRecord* circuit, const HSMHVinstance* here, int id, ParamValue* value)
{
    return DEVaskParam(HSMHVinstanceTable, circuit, here, id, value);
}

ErrorCode HSMHVaskByTable(const CircuitRecord* circuit, const HSMHVmodel* model, int id, ParamValue* value)
{
    return DEVaskParam(HSMHVmodelTable, circuit, model, id, value);
}

void HSMHVdefaultsByTable(HSMHVinstance* here)
{
    DEVapplyDefaults(HSMHVinstanceTable, here);
}

void HSMHVdefaultsByTable(HSMHVmodel* model)
{
    DEVapplyDefaults(HSMHVmodelTable, model);
}

// binned P = P + lP / Lbin + wP / Wbin + pP / (Lbin Wbin), for every binned value.
void HSMHVbin(const HSMHVmodel* model, HSMHVinstance* here, double lbin, double wbin)
{
    for (const auto& sum : HSMHVbinnedSums) {
        here->bin.*sum.value = model->*sum.base + model->HSMHV_lbin[sum.index] / lbin
            + model->HSMHV_wbin[sum.index] / wbin + model->HSMHV_pbin[sum.index] / (lbin * wbin);
    }
}
