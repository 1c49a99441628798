// The BSIM4v4 AC load: the family's small-signal admittance (b4_acload.h)
// on this kind's records.
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"
#include "devices/bsim4/bsim4v4/bsim4v4_smallsignal.h"

#include "devices/bsim4/common/b4_acload.h"

ErrorCode BSIM4v4loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return B4loadAc<BSIM4v4kind>(head, circuit);
}
