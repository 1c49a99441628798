// The BSIM4v6 pole-zero load: the family's admittance at a complex
// frequency (b4_pzload.h) on this kind's records.
#include "devices/bsim4/bsim4v6/bsim4v6_kind.h"
#include "devices/bsim4/bsim4v6/bsim4v6_smallsignal.h"

#include "devices/bsim4/common/b4_pzload.h"

ErrorCode BSIM4v6loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return B4loadPz<BSIM4v6kind>(head, circuit, s);
}
