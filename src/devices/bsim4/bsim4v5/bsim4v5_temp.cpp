// The BSIM4v5 temperature pass: the family's shared steps on the 4.5
// records (model values, size records, instance values, the check).
#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"
#include "devices/bsim4/common/b4_temp.h"

ErrorCode BSIM4v5temp(ModelHeader* head, CircuitRecord* circuit)
{
    return B4temp<BSIM4v5kind>(head, circuit);
}
