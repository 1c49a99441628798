// The BSIM4v6 AC load: the family's small-signal admittance (b4_acload.h)
// on this kind's records.
#include "devices/bsim4/bsim4v6/bsim4v6_kind.h"
#include "devices/bsim4/bsim4v6/bsim4v6_smallsignal.h"

#include "devices/bsim4/common/b4_acload.h"

ErrorCode BSIM4v6loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return B4loadAc<BSIM4v6kind>(head, circuit);
}
