// The BSIM4v6 temperature pass: the family's shared steps on the 4.6
// records (model values, size records, instance values, the check).
#include "devices/bsim4/bsim4v6/bsim4v6_kind.h"
#include "devices/bsim4/common/b4_temp.h"

ErrorCode BSIM4v6temp(ModelHeader* head, CircuitRecord* circuit)
{
    return B4temp<BSIM4v6kind>(head, circuit);
}
