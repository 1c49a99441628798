// The BSIM4v5 AC load: the family's small-signal admittance (b4_acload.h)
// on this kind's records.
#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"
#include "devices/bsim4/bsim4v5/bsim4v5_smallsignal.h"

#include "devices/bsim4/common/b4_acload.h"

ErrorCode BSIM4v5loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return B4loadAc<BSIM4v5kind>(head, circuit);
}
