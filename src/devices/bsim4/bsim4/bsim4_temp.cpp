// The BSIM4 temperature pass: the family's shared steps on the 4.6
// records (model values, size records, instance values, the check).
#include "devices/bsim4/bsim4/bsim4_kind.h"
#include "devices/bsim4/common/b4_temp.h"

ErrorCode BSIM4temp(ModelHeader* head, CircuitRecord* circuit)
{
    return B4temp<BSIM4kind>(head, circuit);
}
