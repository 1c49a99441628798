// The BSIM3v0 parameter tables: the 25 instance rows (bsim3v0_defs.h; the
// first 21 are BSIM3v1's too) and the family's model rows for 3.0
// (b3_tables.h): 114 base rows, three groups of 77 binned rows, the seven
// noise rows and the two channel-type flags.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

static_assert(B3instanceRowsOf<BSIM3v0instanceRows>.size() == BSIM3V0_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(B3instanceRowsOf<BSIM3v0instanceRows>) < 0
    && DEVfirstRepeatedKeyword(B3instanceRowsOf<BSIM3v0instanceRows>) < 0 && B3instanceBitsFit<BSIM3v0instanceRows>());
static_assert(B3modelRowsOf<B3_V30>.size() == BSIM3V0_MODEL_PARAM_COUNT && B3modelTableSound<B3_V30>());

constexpr DevTableView BSIM3v0instanceView = DEVtableView<B3instanceTableOf<BSIM3v0instanceRows>>();
constexpr DevTableView BSIM3v0modelView = DEVtableView<B3modelTableOf<B3_V30>>();

constexpr std::array<ParamDescriptor, BSIM3V0_INSTANCE_PARAM_COUNT> BSIM3v0instanceParams
    = DEVdescriptors(B3instanceRowsOf<BSIM3v0instanceRows>);
constexpr std::array<ParamDescriptor, BSIM3V0_MODEL_PARAM_COUNT> BSIM3v0modelParams
    = DEVdescriptors(B3modelRowsOf<B3_V30>);
const int BSIM3v0instanceParamCount = BSIM3V0_INSTANCE_PARAM_COUNT;
const int BSIM3v0modelParamCount = BSIM3V0_MODEL_PARAM_COUNT;
