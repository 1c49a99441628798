// The end of a BSIM3 evaluation (the family's steps, b3_eval_charge.h):
// the relaxation time of the NQS forms (with the AC time constant taunet
// of acnqsMod), then the overlap, junction and intrinsic charges
// integrated, and the 35 stamp values that the serial stamp adds.
#include "devices/bsim3/bsim3/bsim3_eval.h"

#include "devices/bsim3/common/b3_eval_charge.h"

BSIM3shares BSIM3channelShares(const BSIM3model* model, const BSIM3instance* h, double qcheq)
{
    return B3channelShares(model, h, h->sizeParams, qcheq);
}

ErrorCode BSIM3chargePhase(BSIM3eval& e)
{
    BSIM3instance* h = e.here;
    double qcheq = 0.0;
    if (h->nqsMod || h->acnqsMod) {
        qcheq = B3relaxation(e);
        if (h->acnqsMod)
            h->taunet = B3_SCALING / h->gtau;
    }
    bool stamped = false;
    return B3chargeSteps(e, qcheq, *h, &stamped);
}

void BSIM3zeroCharges(BSIM3eval& e)
{
    B3zeroChargeSteps(e, *e.here);
}
