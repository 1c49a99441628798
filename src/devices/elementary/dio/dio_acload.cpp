// The diode's small-signal and pole-zero loads: the conductance and the
// capacitance that the small-signal initialisation load stored, with the
// series conductance.
#include "devices/elementary/dio/dio_defs.h"

#include "devices/common/dev_visit.h"

// Stamps the linearised diode into the complex matrix, either at the frequency omega or at a
// complex s. Both loads read state vector 0, so a load in small-signal initialisation must come
// first: it leaves the capacitance in the charge-current slot. The series conductance lies between
// D+ and D+', the junction admittance between D+' and D-; diagonal elements are added to, the
// others subtracted from.
ErrorCode DIOloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const double* state0 = circuit->stateVectors[0];
    return DEVvisitOwned<const DiodeModel, DiodeInstance>(head, [&](const DiodeModel* model, DiodeInstance* here) {
        const int base = here->header.stateBase;
        const double gspr = DIOscaled(model, here).gspr;
        const double gd = state0[base + DIO_STATE_CONDUCTANCE];
        // The slot holds a capacitance here, so the product is a susceptance: 1e-12 at omega = 1e9
        // gives 1e-3.
        const double xc = state0[base + DIO_STATE_CHARGE_CURRENT] * circuit->omega;
        here->posPos->Re += gspr;
        here->negNeg->Re += gd;
        sparse_im(here->negNeg) += xc;
        here->posPrimePosPrime->Re += gd + gspr;
        sparse_im(here->posPrimePosPrime) += xc;
        here->posPosPrime->Re -= gspr;
        here->negPosPrime->Re -= gd;
        sparse_im(here->negPosPrime) -= xc;
        here->posPrimePos->Re -= gspr;
        here->posPrimeNeg->Re -= gd;
        sparse_im(here->posPrimeNeg) -= xc;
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
        // The junction admittance is gd + c s, split into its parts: gd = 1, c = 2 and s = 3 + 4j
        // give re = 7 and im = 8. A purely imaginary s leaves re = gd, as in DIOloadAc.
        const double re = gd + c * s->real;
        const double im = c * s->imag;
        here->posPos->Re += gspr;
        here->negNeg->Re += re;
        sparse_im(here->negNeg) += im;
        here->posPrimePosPrime->Re += gspr + re;
        sparse_im(here->posPrimePosPrime) += im;
        here->posPosPrime->Re -= gspr;
        here->posPrimePos->Re -= gspr;
        here->negPosPrime->Re -= re;
        sparse_im(here->negPosPrime) -= im;
        here->posPrimeNeg->Re -= re;
        sparse_im(here->posPrimeNeg) -= im;
    });
}
