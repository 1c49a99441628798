// BSIM2's small-signal and pole-zero loads (bsim_small.h), with the
// overlap capacitances of the instance's parameter set (Weff cgdo,
// Weff cgso, Leff cgbo).
#include "devices/mos/bsim2/bsim2_defs.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/common/bsim_small.h"

namespace {

BsimOverlaps B2overlaps(const Bsim2Instance* here)
{
    const Bsim2Sizes* p = here->sizes;
    return { p->gdOverlap, p->gsOverlap, p->gbOverlap };
}

} // namespace

ErrorCode B2loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Bsim2Model, const Bsim2Instance>(
        head, [circuit](const Bsim2Model*, const Bsim2Instance* here) {
            BSIMloadSmallSignal(here, circuit, B2overlaps(here), 0.0, circuit->omega);
        });
}

ErrorCode B2loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return DEVvisitOwned<const Bsim2Model, const Bsim2Instance>(
        head, [circuit, s](const Bsim2Model*, const Bsim2Instance* here) {
            BSIMloadSmallSignal(here, circuit, B2overlaps(here), s->real, s->imag);
        });
}
