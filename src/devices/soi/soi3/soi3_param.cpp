// The SOI3 parameter tables (soi3_tables.h) as the descriptor's
// ParamDescriptor arrays, and the harness's views of them.
#include "devices/soi/soi3/soi3_tables.h"

#include <array>

namespace {

// Built at compile time with static lifetime, so the pointers exported below stay valid throughout
// the run.
constexpr auto SOI3instanceDescriptors = DEVdescriptors(SOI3instanceRowArray);
constexpr auto SOI3modelDescriptors = DEVdescriptors(SOI3modelRowArray);

// The helpers give a negative result when they find nothing, so a bad id or a repeated keyword
// stops the build.
static_assert(DEVfirstBadId(SOI3instanceRowArray) < 0 && DEVfirstRepeatedKeyword(SOI3instanceRowArray) < 0);
static_assert(DEVfirstBadId(SOI3modelRowArray) < 0 && DEVfirstRepeatedKeyword(SOI3modelRowArray) < 0);

} // namespace

const ParamDescriptor* const SOI3instanceParams = SOI3instanceDescriptors.data();
const ParamDescriptor* const SOI3modelParams = SOI3modelDescriptors.data();
// Must equal the length of the matching array, as the bare pointer carries no size.
const int SOI3instanceParamCount = SOI3_INSTANCE_PARAM_COUNT;
const int SOI3modelParamCount = SOI3_MODEL_PARAM_COUNT;
const DevTableView SOI3instanceView = DEVtableView<SOI3instanceTable>();
const DevTableView SOI3modelView = DEVtableView<SOI3modelTable>();
