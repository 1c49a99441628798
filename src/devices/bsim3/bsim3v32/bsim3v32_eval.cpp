// The recipe of one BSIM3v32 evaluation: the family's phases (b3_eval.h)
// on the BSIM3v32 records, with the instance's temperature values and the
// rules of the model's revision.
#include "devices/bsim3/bsim3v32/bsim3v32_eval.h"

#include "devices/bsim3/common/b3_eval_dc.h"
#include "devices/common/dev_param.h"

namespace {

// The values the family's phases read, by this kind's names: the
// instance's threshold, flat bands, mobility and NQS factor, the model's
// temperature values, capMod (3 for a value out of range, as the 3.3
// kind), and the revision's rules.
void BSIM3v32kindValues(BSIM3v32eval& e)
{
    const BSIM3v32model* m = e.model;
    const BSIM3v32instance* here = e.here;
    B3kindValues(e, here->instanceVth0, here->instanceVfb, here->instanceU0, here->instanceVfbzb, here->nqsTimeConstant,
        m->depletionFactor, m->criticalVoltage, m->capMod >= 0 && m->capMod <= 3 ? m->capMod : 3,
        { m->jsAtTemp, m->jswAtTemp, m->cjAtTemp, m->cjswAtTemp, m->cjswgAtTemp, m->pbAtTemp, m->pbswAtTemp,
            m->pbswgAtTemp },
        BSIM3v32rules(m->versionCode));
}

// The saturation current of one junction: with acm, an area or perimeter
// not given is 2 hdif weff or 2 weff + 4 hdif (kept in the instance, still
// not given) and a total not above 0 is 1e-14; without, the family's rule.
double BSIM3v32saturationCurrent(BSIM3v32eval& e, double* area, bool areaGiven, double* perimeter, bool perimeterGiven)
{
    const BSIM3v32model* m = e.model;
    if (m->acm == 0)
        return B3saturationCurrent(e, *area, *perimeter);
    const double weff = e.s->weff;
    if (!areaGiven)
        *area = 2.0 * m->hdif * weff;
    if (!perimeterGiven)
        *perimeter = 2.0 * weff + 4.0 * m->hdif;
    const double is = *area * e.junction.js + *perimeter * e.junction.jsw;
    return is <= 0.0 ? 1.0e-14 : is;
}

// The junctions, the orientation, the DC model.
void BSIM3v32currents(BSIM3v32eval& e)
{
    BSIM3v32instance* here = e.here;
    B3junctionBias(e);
    const double isSource
        = BSIM3v32saturationCurrent(e, &here->as, DEVisGiven<BSIM3v32instanceTable, &BSIM3v32instance::as>(here),
            &here->ps, DEVisGiven<BSIM3v32instanceTable, &BSIM3v32instance::ps>(here));
    B3junctionCurrent(e, e.vbs, isSource, here->vjsm, here->IsEvjsm, &here->cbs, &here->gbs);
    const double isDrain
        = BSIM3v32saturationCurrent(e, &here->ad, DEVisGiven<BSIM3v32instanceTable, &BSIM3v32instance::ad>(here),
            &here->pd, DEVisGiven<BSIM3v32instanceTable, &BSIM3v32instance::pd>(here));
    B3junctionCurrent(e, e.vbd, isDrain, here->vjdm, here->IsEvjdm, &here->cbd, &here->gbd);
    B3orientedDrain<B3drainCurrent<BSIM3v32eval>>(e);
}

// The charge phase when the mode asks for charges (a bypassed instance
// with its stored intrinsic charges), else the zero-charge assembly.
ErrorCode BSIM3v32charges(BSIM3v32eval& e, bool withCharges, B3stamps* stamps, bool* stamped)
{
    if (!withCharges) {
        B3zeroChargeSteps(e, *stamps);
        *stamped = true;
        return ERR_OK;
    }
    const double qcheq = e.here->nqsMod ? B3relaxation(e) : 0.0;
    const ErrorCode error = B3chargeSteps(e, qcheq, *stamps, stamped);
    if (error)
        CKTintegrateChargeReport(e.circuit, error);
    return error;
}

} // namespace

B3rules BSIM3v32rules(int versionCode)
{
    switch (versionCode) {
    case 322:
    case 323:
    case 324: return { true, true, true };
    default: // 32 and 0
        return { false, false, false };
    }
}

ErrorCode BSIM3v32instanceLoad(BSIM3v32instance* here, CircuitRecord* circuit, B3stamps* stamps, bool* stamped)
{
    BSIM3v32eval e;
    B3evalBegin(e, here, here->sizeDependParam, circuit);
    BSIM3v32kindValues(e);
    return B3evaluate(
        e, BSIM3v32currents, BSIM3v32intrinsicCharges, [stamps, stamped](BSIM3v32eval& ev, bool withCharges) {
            return BSIM3v32charges(ev, withCharges, stamps, stamped);
        });
}
