// The BSIM3 load. The instance evaluation (currents, charges, the parallel
// loop and the stamp) is not built yet: until it is, the load refuses to
// run, so that no analysis reports results without the transistors.
#include "devices/bsim3/bsim3/bsim3_defs.h"

ErrorCode BSIM3load(ModelHeader*, CircuitRecord*)
{
    return ERR_UNSUPPORTED;
}
