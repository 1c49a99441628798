// The BSIM3v1 parameter tables. The 21 instance rows are the first rows of
// BSIM3v0's table (one setter and one query serve both kinds). The model
// table is the family's rows for 3.1 (b3_tables.h): 123 base rows, three
// groups of 78 binned rows (their ids the kind's own), and ten closing
// rows.
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

static_assert(B3modelRowsOf<B3_V31>.size() == BSIM3V1_MODEL_PARAM_COUNT && B3modelTableSound<B3_V31>());

constexpr DevTableView BSIM3v1modelView = DEVtableView<B3modelTableOf<B3_V31>>();

constexpr std::array<ParamDescriptor, BSIM3V1_MODEL_PARAM_COUNT> BSIM3v1modelParams
    = DEVdescriptors(B3modelRowsOf<B3_V31>);
const int BSIM3v1instanceParamCount = BSIM3V1_INSTANCE_PARAM_COUNT;
const int BSIM3v1modelParamCount = BSIM3V1_MODEL_PARAM_COUNT;

// The kit's view of the instance table: BSIM3v0's, cut to its first 21 rows.
const DevTableView BSIM3v1instanceView = [] {
    DevTableView view = BSIM3v0instanceView;
    view.count = BSIM3V1_INSTANCE_PARAM_COUNT;
    return view;
}();
