// The recipe of one BSIM3 evaluation: the family's phases (b3_eval.h) on
// the BSIM3 records, with the 3.3 version's values and rules.
#include "devices/bsim3/bsim3/bsim3_eval.h"

namespace {

// The values the family's phases read, by this kind's names: the size
// record's threshold, flat band, mobility and NQS factor, and every rule
// of the newest revision.
void BSIM3kindValues(BSIM3eval& e)
{
    const BSIM3model* m = e.model;
    const BSIM3sizeParams* s = e.s;
    B3kindValues(e, s->vth0, s->vfb, s->u0temp, s->vfbzb, s->tconst, m->factor1, m->vcrit, m->capModUsed,
        { m->jctTempSatCurDensity, m->jctSidewallTempSatCurDensity, m->unitAreaTempJctCap,
            m->unitLengthSidewallTempJctCap, m->unitLengthGateSidewallTempJctCap, m->PhiB, m->PhiBSW, m->PhiBSWG },
        { true, true, true });
}

// The junctions, the orientation, the DC model.
void BSIM3currents(BSIM3eval& e)
{
    BSIM3instance* here = e.here;
    B3junctionBias(e);
    B3junctionCurrent(
        e, e.vbs, B3saturationCurrent(e, here->as, here->ps), here->vjsm, here->IsEvjsm, &here->cbs, &here->gbs);
    B3junctionCurrent(
        e, e.vbd, B3saturationCurrent(e, here->ad, here->pd), here->vjdm, here->IsEvjdm, &here->cbd, &here->gbd);
    B3orientedDrain<BSIM3drainCurrent>(e);
}

// The charge phase when the mode asks for charges (a bypassed instance
// with its stored intrinsic charges), else the zero-charge assembly.
ErrorCode BSIM3charges(BSIM3eval& e, bool withCharges)
{
    if (withCharges)
        return BSIM3chargePhase(e);
    BSIM3zeroCharges(e);
    return ERR_OK;
}

} // namespace

ErrorCode BSIM3instanceLoad(BSIM3instance* here, CircuitRecord* circuit)
{
    BSIM3eval e;
    B3evalBegin(e, here, here->sizeParams, circuit);
    BSIM3kindValues(e);
    return B3evaluate(e, BSIM3currents, BSIM3intrinsicCharges, BSIM3charges);
}
