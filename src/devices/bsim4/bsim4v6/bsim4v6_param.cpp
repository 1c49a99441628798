// The BSIM4v6 parameter tables and their operations: 81 instance rows
// (bsim4v6_defs.h) and the family's model rows in version 4.6 (824: 341
// base rows, three groups of 144 binned rows, 51 layout, noise and
// channel-type rows), set, asked and defaulted by the family's templates.
#include "devices/bsim4/bsim4v6/bsim4v6_kind.h"

#include "devices/bsim4/common/b4_defaults.h"
#include "devices/bsim4/common/b4_params.h"

namespace {

using K = BSIM4v6kind;
constexpr const auto& modelRows = B4modelRowsOf<K>;

static_assert(modelRows.size() == BSIM4v6_MODEL_PARAM_COUNT);
static_assert(B4instanceRowsOf<BSIM4v6instanceLayout>.size() == BSIM4v6_INSTANCE_PARAM_COUNT);
static_assert(B4tablesSound<K>());

} // namespace

constexpr DevTableView BSIM4v6instanceView = DEVtableView<BSIM4v6instanceTable>();
constexpr DevTableView BSIM4v6modelView = DEVtableView<B4modelTableOf<K>>();
constexpr std::array<ParamDescriptor, BSIM4v6_INSTANCE_PARAM_COUNT> BSIM4v6instanceParams
    = DEVdescriptors(B4instanceRowsOf<BSIM4v6instanceLayout>);
constexpr std::array<ParamDescriptor, BSIM4v6_MODEL_PARAM_COUNT> BSIM4v6modelParams = DEVdescriptors(modelRows);
const int BSIM4v6instanceParamCount = BSIM4v6_INSTANCE_PARAM_COUNT;
const int BSIM4v6modelParamCount = BSIM4v6_MODEL_PARAM_COUNT;

ErrorCode BSIM4v6setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return B4setInstanceParam<K>(id, value, instance);
}

ErrorCode BSIM4v6setModelParam(int id, ParamValue* value, ModelHeader* model)
{
    return B4setModelParam<K>(id, value, model);
}

ErrorCode BSIM4v6ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    return B4instanceAsk<K>(circuit, instance, id, value);
}

ErrorCode BSIM4v6modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return B4modelAsk<K>(circuit, model, id, value);
}

void BSIM4v6modelDefaults(BSIM4v6model* model, double circuitTnom)
{
    B4modelDefaults<K>(model, circuitTnom);
}
