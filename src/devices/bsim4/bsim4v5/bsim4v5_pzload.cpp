// The BSIM4v5 pole-zero load: the family's admittance at a complex
// frequency (b4_pzload.h) on this kind's records.
#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"
#include "devices/bsim4/bsim4v5/bsim4v5_smallsignal.h"

#include "devices/bsim4/common/b4_pzload.h"

ErrorCode BSIM4v5loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return B4loadPz<BSIM4v5kind>(head, circuit, s);
}
