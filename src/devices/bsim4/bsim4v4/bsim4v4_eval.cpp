// The BSIM4v4 evaluation: the stages of the shared engine instantiated
// with the 4.5 switches and the releases' own.
#include "devices/bsim4/bsim4v4/bsim4v4_eval.h"

#include "devices/bsim4/common/b4_eval_bias.h"
#include "devices/bsim4/common/b4_eval_charge.h"
#include "devices/bsim4/common/b4_eval_cv.h"
#include "devices/bsim4/common/b4_eval_dc.h"
#include "devices/bsim4/common/b4_eval_leak.h"
#include "devices/bsim4/common/b4_eval_values.h"

ErrorCode BSIM4v4evaluateInstance(BSIM4v4instance* here, CircuitRecord* circuit, double* values)
{
    return B4evaluate<BSIM4v4kind>(here, circuit, values);
}
