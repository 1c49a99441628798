// The BSIM3v32 parameter tables: the 23 instance rows (bsim3v32_defs.h)
// and the family's model rows for 3.2 (b3_tables.h): 152 selector and base
// rows, three groups of 84 binned rows, the nine noise and channel-type
// rows.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

static_assert(B3instanceRowsOf<BSIM3v32instanceRows>.size() == BSIM3V32_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(B3instanceRowsOf<BSIM3v32instanceRows>) < 0
    && DEVfirstRepeatedKeyword(B3instanceRowsOf<BSIM3v32instanceRows>) < 0
    && B3instanceBitsFit<BSIM3v32instanceRows>());
static_assert(B3modelRowsOf<B3_V32>.size() == BSIM3V32_MODEL_PARAM_COUNT && B3modelTableSound<B3_V32>());

constexpr DevTableView BSIM3v32instanceView = DEVtableView<B3instanceTableOf<BSIM3v32instanceRows>>();
constexpr DevTableView BSIM3v32modelView = DEVtableView<B3modelTableOf<B3_V32>>();

constexpr std::array<ParamDescriptor, BSIM3V32_INSTANCE_PARAM_COUNT> BSIM3v32instanceParams
    = DEVdescriptors(B3instanceRowsOf<BSIM3v32instanceRows>);
constexpr std::array<ParamDescriptor, BSIM3V32_MODEL_PARAM_COUNT> BSIM3v32modelParams
    = DEVdescriptors(B3modelRowsOf<B3_V32>);
const int BSIM3v32instanceParamCount = BSIM3V32_INSTANCE_PARAM_COUNT;
const int BSIM3v32modelParamCount = BSIM3V32_MODEL_PARAM_COUNT;
