// The stages of the BSIM4 (4.7) evaluation: the shared engine's
// templates instantiated for this kind.
#include "devices/bsim4/bsim4/bsim4_kind.h"

#include "devices/bsim4/common/b4_eval_charge.h"
#include "devices/bsim4/common/b4_eval_cv.h"
#include "devices/bsim4/common/b4_eval_dc.h"
#include "devices/bsim4/common/b4_eval_leak.h"
#include "devices/bsim4/common/b4_eval_values.h"

B4_EVAL_INSTANTIATE_DC(BSIM4kind);
B4_EVAL_INSTANTIATE_LEAK(BSIM4kind);
B4_EVAL_INSTANTIATE_CV(BSIM4kind);
B4_EVAL_INSTANTIATE_CHARGE(BSIM4kind);
B4_EVAL_INSTANTIATE_VALUES(BSIM4kind);
