// The BSIM3 drain and substrate currents: the family's (b3_eval_dc.h),
// with every rule of the newest revision.
#include "devices/bsim3/bsim3/bsim3_eval.h"

#include "devices/bsim3/common/b3_eval_dc.h"

void BSIM3drainCurrent(BSIM3eval& e, double vgs, double vds, double vbs)
{
    B3drainCurrent(e, vgs, vds, vbs);
}
