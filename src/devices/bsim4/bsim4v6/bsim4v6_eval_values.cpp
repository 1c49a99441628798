// The BSIM4v6 evaluation's equivalent currents and stamp values: the shared
// stage instantiated for this kind.
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"

#include "devices/bsim4/common/b4_eval_values.h"

B4_EVAL_INSTANTIATE_VALUES(BSIM4v6kind);
