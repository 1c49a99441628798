// The BSIM4v4 parameter tables and their operations: 71 instance rows
// (bsim4v4_defs.h) and the family's model rows in version 4.4 (680: 270
// base rows, three groups of 125 binned rows, 35 layout-stress, noise and
// channel-type rows; the 4.5 ids and texts), set, asked and defaulted by
// the family's templates.
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"

#include "devices/bsim4/common/b4_defaults.h"
#include "devices/bsim4/common/b4_params.h"

#include <cstring>

namespace {

using K = BSIM4v4kind;
constexpr const auto& modelRows = B4modelRowsOf<K>;

static_assert(modelRows.size() == BSIM4v4_MODEL_PARAM_COUNT);
static_assert(B4instanceRowsOf<BSIM4v4instanceLayout>.size() == BSIM4v4_INSTANCE_PARAM_COUNT);
static_assert(B4tablesSound<K>());

} // namespace

constexpr DevTableView BSIM4v4instanceView = DEVtableView<BSIM4v4instanceTable>();
constexpr DevTableView BSIM4v4modelView = DEVtableView<B4modelTableOf<K>>();
constexpr std::array<ParamDescriptor, BSIM4v4_INSTANCE_PARAM_COUNT> BSIM4v4instanceParams
    = DEVdescriptors(B4instanceRowsOf<BSIM4v4instanceLayout>);
constexpr std::array<ParamDescriptor, BSIM4v4_MODEL_PARAM_COUNT> BSIM4v4modelParams = DEVdescriptors(modelRows);
const int BSIM4v4instanceParamCount = BSIM4v4_INSTANCE_PARAM_COUNT;
const int BSIM4v4modelParamCount = BSIM4v4_MODEL_PARAM_COUNT;

ErrorCode BSIM4v4setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return B4setInstanceParam<K>(id, value, instance);
}

ErrorCode BSIM4v4setModelParam(int id, ParamValue* value, ModelHeader* model)
{
    return B4setModelParam<K>(id, value, model);
}

ErrorCode BSIM4v4ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    return B4instanceAsk<K>(circuit, instance, id, value);
}

ErrorCode BSIM4v4modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return B4modelAsk<K>(circuit, model, id, value);
}

void BSIM4v4modelDefaults(BSIM4v4model* model, double circuitTnom)
{
    B4modelDefaults<K>(model, circuitTnom);
}

int BSIM4v4versionCode(const char* version)
{
    // Compared whole, in this order; no message for a text not listed.
    struct Name {
        const char* text;
        int code;
    };
    constexpr Name names[] = {
        { "4.2.1", 421 }, { "4.21", 421 }, { "4.3.0", 430 }, { "4.30", 430 }, { "4.3", 430 },
        { "4.4.0", 440 }, { "4.40", 440 }, { "4.4", 440 },
    };
    for (const Name& n : names) {
        if (version && std::strcmp(version, n.text) == 0)
            return n.code;
    }
    return 420;
}
