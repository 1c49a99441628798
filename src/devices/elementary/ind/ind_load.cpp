// The inductor load, which also carries the mutual couplings.
//
// Three passes over the circuit's inductors and couplings:
//   1. outside DC and the predictor, each flux = L * I (I = ic on the first
//      step with initial conditions);
//   2. outside DC and the predictor, each coupling adds factor * I2 to the
//      first flux and factor * I1 to the second; outside DC, it stamps
//      -factor*c0 into both branch-to-branch entries;
//   3. each inductor integrates its flux into req and veq (both 0 in DC)
//      and stamps its branch equation V+ - V- - req*I = veq.
// The coupling is never stamped in a DC mode: c0 keeps the value of the
// last transient step, and an operating point after a transient must not
// see it.
#include "devices/elementary/ind/ind_defs.h"

#include "circuit/integrate.h"
#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

ErrorCode INDload(ModelHeader* head, CircuitRecord* circuit)
{
    int mode = circuit->mode;
    bool dc = (mode & modeAnyDc) != 0;
    bool fluxUpdate = !dc && !(mode & initPredictor);
    bool startFromIc = (mode & useInitialConditions) && (mode & initTransient);
    double* state0 = circuit->stateVectors[0];
    double* state1 = circuit->stateVectors[1];
    const double* solution = circuit->rhsOld;

    if (fluxUpdate) {
        DEVvisitOwned<InductorModel, InductorInstance>(head, [&](InductorModel*, InductorInstance* here) {
            double current = startFromIc ? here->ic : solution[here->branch];
            state0[here->header.stateBase + IND_STATE_FLUX] = here->effectiveInductance * current;
        });
    }

    int mutualType = reinterpret_cast<InductorModel*>(head)->mutualType;
    ModelHeader* mutualHead = mutualType >= 0 ? CKTmodelHead(circuit, mutualType) : nullptr;
    DEVvisitOwned<ModelHeader, MutualInstance>(mutualHead, [&](ModelHeader*, MutualInstance* here) {
        if (!here->ind1 || !here->ind2)
            return;
        if (fluxUpdate) {
            state0[here->ind1->header.stateBase + IND_STATE_FLUX] += here->factor * solution[here->ind2->branch];
            state0[here->ind2->header.stateBase + IND_STATE_FLUX] += here->factor * solution[here->ind1->branch];
        }
        if (!dc) {
            double coupling = here->factor * circuit->integCoeffs[0];
            here->br1br2->Re -= coupling;
            here->br2br1->Re -= coupling;
        }
    });

    return DEVvisitOwned<InductorModel, InductorInstance>(head, [&](InductorModel*, InductorInstance* here) -> ErrorCode {
        int flux = here->header.stateBase + IND_STATE_FLUX;
        double req = 0;
        double veq = 0;
        if (!dc) {
            if (mode & initPredictor)
                state0[flux] = state1[flux];
            else if (mode & initTransient)
                state1[flux] = state0[flux];
            if (ErrorCode error = CKTintegrateCharge(circuit, flux, &req, &veq, here->effectiveInductance))
                return error;
        }
        circuit->rhs[here->branch] += veq;
        if (mode & initTransient)
            state1[flux + 1] = state0[flux + 1];
        here->posBr->Re += 1;
        here->negBr->Re -= 1;
        here->brPos->Re += 1;
        here->brNeg->Re -= 1;
        here->brBr->Re -= req;
        return ERR_OK;
    });
}
