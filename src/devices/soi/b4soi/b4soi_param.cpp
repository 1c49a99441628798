// The B4SOI parameter tables (b4soi_tables.h) as the descriptor's
// ParamDescriptor arrays, and the harness's views of them.
#include "devices/soi/b4soi/b4soi_tables.h"

#include <array>

namespace {

constexpr auto B4SOIinstanceDescriptors = DEVdescriptors(B4SOIinstanceRowArray);
constexpr auto B4SOImodelDescriptors = DEVdescriptors(B4SOImodelRowArray);

// The instance table lists nf twice under one id, so only the ids are
// checked there.
static_assert(DEVfirstBadId(B4SOIinstanceRowArray) < 0);
static_assert(DEVfirstBadId(B4SOImodelRowArray) < 0 && DEVfirstRepeatedKeyword(B4SOImodelRowArray) < 0);

} // namespace

const ParamDescriptor* const B4SOIinstanceParams = B4SOIinstanceDescriptors.data();
const ParamDescriptor* const B4SOImodelParams = B4SOImodelDescriptors.data();
const int B4SOIinstanceParamCount = B4SOI_INSTANCE_PARAM_COUNT;
const int B4SOImodelParamCount = B4SOI_MODEL_PARAM_COUNT;
const DevTableView B4SOIinstanceView = DEVtableView<B4SOIinstanceTable>();
const DevTableView B4SOImodelView = DEVtableView<B4SOImodelTable>();
