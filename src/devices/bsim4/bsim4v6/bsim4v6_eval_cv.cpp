// The BSIM4v6 evaluation's intrinsic, junction and overlap charges: the shared
// stage instantiated for this kind.
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"

#include "devices/bsim4/common/b4_eval_cv.h"

B4_EVAL_INSTANTIATE_CV(BSIM4v6kind);
