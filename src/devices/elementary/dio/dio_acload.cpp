// The diode's small-signal and pole-zero loads: the conductance and the
// capacitance that the small-signal initialisation load stored, with the
// series conductance.
#include "devices/elementary/dio/dio_defs.h"

#include "devices/common/dev_visit.h"

ErrorCode DIOloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const double* state0 = circuit->stateVectors[0];
    return DEVvisitOwned<const DiodeModel, DiodeInstance>(head, [&](const DiodeModel* model, DiodeInstance* here) {
        const int base = here->header.stateBase;
        const double gspr = DIOscaled(model, here).gspr;
        const double gd = state0[base + DIO_STATE_CONDUCTANCE];
        const double xc = state0[base + DIO_STATE_CHARGE_CURRENT] * circuit->omega;
        here->posPos->Re += gspr;
        here->negNeg->Re += gd;
        here->negNeg->Im += xc;
        here->posPrimePosPrime->Re += gd + gspr;
        here->posPrimePosPrime->Im += xc;
        here->posPosPrime->Re -= gspr;
        here->negPosPrime->Re -= gd;
        here->negPosPrime->Im -= xc;
        here->posPrimePos->Re -= gspr;
        here->posPrimeNeg->Re -= gd;
        here->posPrimeNeg->Im -= xc;
    });
}

ErrorCode DIOloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    const double* state0 = circuit->stateVectors[0];
    return DEVvisitOwned<const DiodeModel, DiodeInstance>(head, [&](const DiodeModel* model, DiodeInstance* here) {
        const int base = here->header.stateBase;
        const double gspr = DIOscaled(model, here).gspr;
        const double gd = state0[base + DIO_STATE_CONDUCTANCE];
        const double c = state0[base + DIO_STATE_CHARGE_CURRENT];
        const double re = gd + c * s->real;
        const double im = c * s->imag;
        here->posPos->Re += gspr;
        here->negNeg->Re += re;
        here->negNeg->Im += im;
        here->posPrimePosPrime->Re += gspr + re;
        here->posPrimePosPrime->Im += im;
        here->posPosPrime->Re -= gspr;
        here->posPrimePos->Re -= gspr;
        here->negPosPrime->Re -= re;
        here->negPosPrime->Im -= im;
        here->posPrimeNeg->Re -= re;
        here->posPrimeNeg->Im -= im;
    });
}
