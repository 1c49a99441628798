// The BSIM4 (4.7) evaluation: the family's shared engine with the 4.6
// switches and the 4.7 ones of BSIM4kind (the table in b4_eval.h), its
// stamp values into the instance's stamp array.
#include "devices/bsim4/bsim4/bsim4_kind.h"

#include "devices/bsim4/common/b4_eval_bias.h"

ErrorCode BSIM4evaluateInstance(BSIM4instance* here, CircuitRecord* circuit)
{
    return B4evaluate<BSIM4kind>(here, circuit, here->stamp);
}
