// The BSIM4 (4.7) AC and pole-zero loads: the family's small-signal
// admittances (b4_acload.h, b4_pzload.h) on this kind's records; the 4.7
// additions change only the operating point they read.
#include "devices/bsim4/bsim4/bsim4_kind.h"

#include "devices/bsim4/common/b4_acload.h"
#include "devices/bsim4/common/b4_pzload.h"

ErrorCode BSIM4loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return B4loadAc<BSIM4kind>(head, circuit);
}

ErrorCode BSIM4loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return B4loadPz<BSIM4kind>(head, circuit, s);
}
