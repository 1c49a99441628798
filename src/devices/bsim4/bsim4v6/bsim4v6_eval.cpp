// The recipe of one BSIM4v6 evaluation: the shared engine with the 4.6
// switches, its stamp values into the instance's stamp array.
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"

#include "devices/bsim4/common/b4_eval_bias.h"

ErrorCode BSIM4v6evaluateInstance(BSIM4v6instance* here, CircuitRecord* circuit)
{
    return B4evaluate<BSIM4v6kind>(here, circuit, here->stamp);
}
