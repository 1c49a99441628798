// The BSIM4v6 evaluation's junction, leakage and gate-tunnelling currents: the shared
// stage instantiated for this kind.
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"

#include "devices/bsim4/common/b4_eval_leak.h"

B4_EVAL_INSTANTIATE_LEAK(BSIM4v6kind);
