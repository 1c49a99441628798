// The BSIM4v6 evaluation's threshold, mobility, drain and substrate currents: the shared
// stage instantiated for this kind.
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"

#include "devices/bsim4/common/b4_eval_dc.h"

B4_EVAL_INSTANTIATE_DC(BSIM4v6kind);
