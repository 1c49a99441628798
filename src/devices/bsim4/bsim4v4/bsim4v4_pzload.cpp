// The BSIM4v4 pole-zero load: the family's admittance at a complex
// frequency (b4_pzload.h) on this kind's records.
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"
#include "devices/bsim4/bsim4v4/bsim4v4_smallsignal.h"

#include "devices/bsim4/common/b4_pzload.h"

ErrorCode BSIM4v4loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return B4loadPz<BSIM4v4kind>(head, circuit, s);
}
