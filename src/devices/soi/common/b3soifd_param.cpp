// The B3SOIFD and B3SOIDD parameter tables (b3soifd_tables.h) as the
// descriptors' ParamDescriptor arrays, and the harness's views of them.
#include "devices/soi/common/b3soifd_tables.h"

#include <array>

namespace {

constexpr auto B3SOIFDinstanceDescriptors = DEVdescriptors(B3SOIFDinstanceRowArray);
constexpr auto B3SOIFDmodelDescriptors = DEVdescriptors(B3SOIFDmodelRowArray);

static_assert(DEVfirstBadId(B3SOIFDinstanceRowArray) < 0 && DEVfirstRepeatedKeyword(B3SOIFDinstanceRowArray) < 0);
static_assert(DEVfirstBadId(B3SOIFDmodelRowArray) < 0 && DEVfirstRepeatedKeyword(B3SOIFDmodelRowArray) < 0);

} // namespace

const ParamDescriptor* const B3SOIFDinstanceParams = B3SOIFDinstanceDescriptors.data();
const ParamDescriptor* const B3SOIFDmodelParams = B3SOIFDmodelDescriptors.data();
const int B3SOIFDinstanceParamCount = B3SOIFD_INSTANCE_PARAM_COUNT;
const int B3SOIFDmodelParamCount = B3SOIFD_MODEL_PARAM_COUNT;
const DevTableView B3SOIFDinstanceView = DEVtableView<B3SOIFDinstanceTable>();
const DevTableView B3SOIFDmodelView = DEVtableView<B3SOIFDmodelTable>();
