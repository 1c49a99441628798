// The BSIM4v5 evaluation: the stages of the shared engine instantiated
// with the 4.5 switches.
#include "devices/bsim4/bsim4v5/bsim4v5_eval.h"

#include "devices/bsim4/common/b4_eval_bias.h"
#include "devices/bsim4/common/b4_eval_charge.h"
#include "devices/bsim4/common/b4_eval_cv.h"
#include "devices/bsim4/common/b4_eval_dc.h"
#include "devices/bsim4/common/b4_eval_leak.h"
#include "devices/bsim4/common/b4_eval_values.h"

ErrorCode BSIM4v5evaluateInstance(BSIM4v5instance* here, CircuitRecord* circuit, double* values)
{
    return B4evaluate<BSIM4v5kind>(here, circuit, values);
}
