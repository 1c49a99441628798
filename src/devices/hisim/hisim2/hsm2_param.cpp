// The checks of HiSIM2's parameter tables (hsm2_tables.h), the descriptor
// rows made from them, the harness's views, the binning sums, and the
// kit's walks over the tables that the kind's operations call.
#include "devices/hisim/hisim2/hsm2_tables.h"

using namespace hsm2_tables;

// Both searches return a negative index when they find nothing, so a bad id or a repeated keyword
// stops the build.
static_assert(DEVfirstBadId(HSM2instanceDerived) < 0 && DEVfirstRepeatedKeyword(HSM2instanceDerived) < 0);
static_assert(DEVfirstBadId(HSM2modelRows) < 0 && DEVfirstRepeatedKeyword(HSM2modelRows) < 0);
// Three bits beyond the given flags share the word, which leaves room for at most 29 instance
// parameters with a flag.
static_assert(DEVgivenBitCount(HSM2instanceTable) + 3 <= 32, "the instance flags fit one word");
// 474 flags need 15 words of 32 bits (480). A parameter added with a flag must change this count
// too.
static_assert(DEVgivenBitCount(HSM2modelTable) == 474 && 474 <= 32 * HSM2_MODEL_GIVEN_WORDS);
// Two ids are pinned, so a table edit that shifts either of them fails to compile.
static_assert(DEVidOfKeyword(HSM2modelTable, "lsc4") == 1270 && DEVidOfKeyword(HSM2modelTable, "pibpc2") == 3405);

constexpr DevTableView HSM2instanceView = DEVtableView<HSM2instanceTable>();
constexpr DevTableView HSM2modelView = DEVtableView<HSM2modelTable>();

// Made from the rows at compile time, so descriptors and tables cannot drift apart.
constexpr std::array<ParamDescriptor, HSM2_INSTANCE_PARAM_COUNT> HSM2instanceParams = DEVdescriptors(HSM2instanceRows);
constexpr std::array<ParamDescriptor, HSM2_MODEL_PARAM_COUNT> HSM2modelParams = DEVdescriptors(HSM2modelRows);
const int HSM2instanceParamCount = HSM2_INSTANCE_PARAM_COUNT;
const int HSM2modelParamCount = HSM2_MODEL_PARAM_COUNT;
constexpr std::array<DevBinnedSum<HSM2model, HSM2binned>, HSM2_BINNED_COUNT> HSM2binnedSums
    = DEVbinnedSumsIn<HSM2_BINNED_COUNT>(HSM2binnedValues, 1);

// The set, ask and default functions are overloaded on the record type, and the pointer passed
// selects the instance or the model table.
ErrorCode HSM2setByTable(HSM2instance* here, int id, const ParamValue* value)
{
    return DEVsetParam(HSM2instanceTable, here, id, value);
}

ErrorCode HSM2setByTable(HSM2model* model, int id, const ParamValue* value)
{
    return DEVsetParam(HSM2modelTable, model, id, value);
}

ErrorCode HSM2askByTable(const CircuitRecord* circuit, const HSM2instance* here, int id, ParamValue* value)
{
    return DEVaskParam(HSM2instanceTable, circuit, here, id, value);
}

ErrorCode HSM2askByTable(const CircuitRecord* circuit, const HSM2model* model, int id, ParamValue* value)
{
    return DEVaskParam(HSM2modelTable, circuit, model, id, value);
}

void HSM2defaultsByTable(HSM2instance* here)
{
    DEVapplyDefaults(HSM2instanceTable, here);
}

void HSM2defaultsByTable(HSM2model* model)
{
    DEVapplyDefaults(HSM2modelTable, model);
}
