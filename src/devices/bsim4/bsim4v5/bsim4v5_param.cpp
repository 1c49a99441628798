// The BSIM4v5 parameter tables and their operations: 81 instance rows
// (bsim4v5_defs.h) and the family's model rows in version 4.5 (746: 302
// base rows, three groups of 131 binned rows, 51 layout, noise and
// channel-type rows; the 4.5 ids and texts), set, asked and defaulted by
// the family's templates.
#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"

#include "devices/bsim4/common/b4_defaults.h"
#include "devices/bsim4/common/b4_params.h"

namespace {

using K = BSIM4v5kind;
constexpr const auto& modelRows = B4modelRowsOf<K>;

static_assert(modelRows.size() == BSIM4v5_MODEL_PARAM_COUNT);
static_assert(B4instanceRowsOf<BSIM4v5instanceLayout>.size() == BSIM4v5_INSTANCE_PARAM_COUNT);
static_assert(B4tablesSound<K>());

} // namespace

constexpr DevTableView BSIM4v5instanceView = DEVtableView<BSIM4v5instanceTable>();
constexpr DevTableView BSIM4v5modelView = DEVtableView<B4modelTableOf<K>>();
constexpr std::array<ParamDescriptor, BSIM4v5_INSTANCE_PARAM_COUNT> BSIM4v5instanceParams
    = DEVdescriptors(B4instanceRowsOf<BSIM4v5instanceLayout>);
constexpr std::array<ParamDescriptor, BSIM4v5_MODEL_PARAM_COUNT> BSIM4v5modelParams = DEVdescriptors(modelRows);
const int BSIM4v5instanceParamCount = BSIM4v5_INSTANCE_PARAM_COUNT;
const int BSIM4v5modelParamCount = BSIM4v5_MODEL_PARAM_COUNT;

ErrorCode BSIM4v5setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return B4setInstanceParam<K>(id, value, instance);
}

ErrorCode BSIM4v5setModelParam(int id, ParamValue* value, ModelHeader* model)
{
    return B4setModelParam<K>(id, value, model);
}

ErrorCode BSIM4v5ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    return B4instanceAsk<K>(circuit, instance, id, value);
}

ErrorCode BSIM4v5modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return B4modelAsk<K>(circuit, model, id, value);
}

void BSIM4v5modelDefaults(BSIM4v5model* model, double circuitTnom)
{
    B4modelDefaults<K>(model, circuitTnom);
}
