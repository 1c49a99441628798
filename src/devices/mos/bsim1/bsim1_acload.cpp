// BSIM1's small-signal and pole-zero loads (bsim_small.h), with the
// overlap capacitances of the temperature pass (Weff cgdo, Weff cgso,
// l cgbo).
#include "devices/mos/bsim1/bsim1_defs.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/common/bsim_small.h"

ErrorCode B1loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Bsim1Model, const Bsim1Instance>(
        head, [circuit](const Bsim1Model*, const Bsim1Instance* here) {
            BSIMloadSmallSignal(
                here, circuit, { here->gdOverlap, here->gsOverlap, here->gbOverlap }, 0.0, circuit->omega);
        });
}

ErrorCode B1loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return DEVvisitOwned<const Bsim1Model, const Bsim1Instance>(
        head, [circuit, s](const Bsim1Model*, const Bsim1Instance* here) {
            BSIMloadSmallSignal(
                here, circuit, { here->gdOverlap, here->gsOverlap, here->gbOverlap }, s->real, s->imag);
        });
}
