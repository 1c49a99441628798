// The BSIM4 (4.7) parameter tables and their operations: 81 instance rows
// (bsim4_defs.h) and the family's model rows in version 4.7 (880: 356 base
// rows, three groups of 157 binned rows, 53 layout, noise and
// channel-type rows, the ids in table order), set, asked and defaulted by
// the family's templates. The sizes are stored as given: this kind applies
// no scale.
#include "devices/bsim4/bsim4/bsim4_kind.h"

#include "devices/bsim4/common/b4_defaults.h"
#include "devices/bsim4/common/b4_params.h"

namespace {

using K = BSIM4kind;
constexpr const auto& modelRows = B4modelRowsOf<K>;

static_assert(modelRows.size() == BSIM4_MODEL_PARAM_COUNT);
static_assert(B4instanceRowsOf<BSIM4instanceLayout>.size() == BSIM4_INSTANCE_PARAM_COUNT);
static_assert(B4tablesSound<K>());

} // namespace

constexpr DevTableView BSIM4instanceView = DEVtableView<BSIM4instanceTable>();
constexpr DevTableView BSIM4modelView = DEVtableView<B4modelTableOf<K>>();
constexpr std::array<ParamDescriptor, BSIM4_INSTANCE_PARAM_COUNT> BSIM4instanceParams
    = DEVdescriptors(B4instanceRowsOf<BSIM4instanceLayout>);
constexpr std::array<ParamDescriptor, BSIM4_MODEL_PARAM_COUNT> BSIM4modelParams = DEVdescriptors(modelRows);
const int BSIM4instanceParamCount = BSIM4_INSTANCE_PARAM_COUNT;
const int BSIM4modelParamCount = BSIM4_MODEL_PARAM_COUNT;

ErrorCode BSIM4setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return B4setInstanceParam<K>(id, value, instance);
}

ErrorCode BSIM4setModelParam(int id, ParamValue* value, ModelHeader* model)
{
    return B4setModelParam<K>(id, value, model);
}

ErrorCode BSIM4ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    return B4instanceAsk<K>(circuit, instance, id, value);
}

ErrorCode BSIM4modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return B4modelAsk<K>(circuit, model, id, value);
}

void BSIM4modelDefaults(BSIM4model* model, double circuitTnom)
{
    B4modelDefaults<K>(model, circuitTnom);
}
