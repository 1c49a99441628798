// The BSIM3 parameter tables: the 22 instance rows (bsim3_defs.h) and the
// family's model rows for 3.3 (b3_tables.h): 144 base rows, three groups of
// 84 binned rows, the nine noise and channel-type rows.
#include "devices/bsim3/bsim3/bsim3_defs.h"

static_assert(B3instanceRowsOf<BSIM3instanceRows>.size() == BSIM3_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(B3instanceRowsOf<BSIM3instanceRows>) < 0
    && DEVfirstRepeatedKeyword(B3instanceRowsOf<BSIM3instanceRows>) < 0 && B3instanceBitsFit<BSIM3instanceRows>());
static_assert(B3modelRowsOf<B3_V33>.size() == BSIM3_MODEL_PARAM_COUNT && B3modelTableSound<B3_V33>());

constexpr DevTableView BSIM3instanceView = DEVtableView<B3instanceTableOf<BSIM3instanceRows>>();
constexpr DevTableView BSIM3modelView = DEVtableView<B3modelTableOf<B3_V33>>();

constexpr std::array<ParamDescriptor, BSIM3_INSTANCE_PARAM_COUNT> BSIM3instanceParams
    = DEVdescriptors(B3instanceRowsOf<BSIM3instanceRows>);
constexpr std::array<ParamDescriptor, BSIM3_MODEL_PARAM_COUNT> BSIM3modelParams = DEVdescriptors(B3modelRowsOf<B3_V33>);
const int BSIM3instanceParamCount = BSIM3_INSTANCE_PARAM_COUNT;
const int BSIM3modelParamCount = BSIM3_MODEL_PARAM_COUNT;
