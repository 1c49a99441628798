// The B3SOIPD parameter tables (b3soipd_tables.h) as the descriptor's
// ParamDescriptor arrays, and the harness's views of them.
#include "devices/soi/b3soipd/b3soipd_tables.h"

#include <array>

namespace {

// Built at compile time from the row arrays, so a row added there needs no second entry here.
constexpr auto B3SOIPDinstanceDescriptors = DEVdescriptors(B3SOIPDinstanceRowArray);
constexpr auto B3SOIPDmodelDescriptors = DEVdescriptors(B3SOIPDmodelRowArray);

// A negative result means that no offending row was found; a bad id or a repeated keyword stops
// the build.
static_assert(DEVfirstBadId(B3SOIPDinstanceRowArray) < 0 && DEVfirstRepeatedKeyword(B3SOIPDinstanceRowArray) < 0);
static_assert(DEVfirstBadId(B3SOIPDmodelRowArray) < 0 && DEVfirstRepeatedKeyword(B3SOIPDmodelRowArray) < 0);

} // namespace

// These pointers stay valid for the whole run because the arrays have static storage.
const ParamDescriptor* const B3SOIPDinstanceParams = B3SOIPDinstanceDescriptors.data();
const ParamDescriptor* const B3SOIPDmodelParams = B3SOIPDmodelDescriptors.data();
const int B3SOIPDinstanceParamCount = B3SOIPD_INSTANCE_PARAM_COUNT;
const int B3SOIPDmodelParamCount = B3SOIPD_MODEL_PARAM_COUNT;
const DevTableView B3SOIPDinstanceView = DEVtableView<B3SOIPDinstanceTable>();
const DevTableView B3SOIPDmodelView = DEVtableView<B3SOIPDmodelTable>();
