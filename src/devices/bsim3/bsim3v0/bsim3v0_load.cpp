// The BSIM3v0 load: every instance this process owns, evaluated and
// stamped in turn on the calling thread; the first code of a charge
// integration ends the load.
#include "devices/bsim3/bsim3v0/bsim3v0_eval.h"

#include "devices/common/dev_visit.h"

ErrorCode BSIM3v0load(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<BSIM3v0model, BSIM3v0instance>(
        head, [circuit](BSIM3v0model*, BSIM3v0instance* here) { return BSIM3v0instanceLoad(here, circuit); });
}
