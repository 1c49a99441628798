// The level-6 MOSFET's small-signal and pole-zero loads: the conductances
// the small-signal initialisation load left in the instance, and the gate
// (Meyer plus overlap) and junction capacitances at that point, times
// j omega or s; one device's values times the multiplier m, as in the
// real load.
#include "devices/mos/mos6/mos6_defs.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_matrix.h"

namespace {

void MOS6stampSmallSignal(const Mos6Instance* here, const CircuitRecord* circuit, double re, double im)
{
    const double m = here->m;
    const MosLinearised g { m * here->gm, m * here->gds, m * here->gmbs, m * here->gbd, m * here->gbs,
        m * here->drainconductance, m * here->sourceconductance, here->conductionMode };
    const double* state0 = circuit->stateVectors[0] + here->head.header.stateBase;
    const Mos6Scaled& s = here->scaled;
    const MosCapacitances c = MOSoperatingCapacitances(state0, s.cgso, s.cgdo, s.cgbo, here->capBD, here->capBS);
    MOSstampSmallSignal(here->elements, g, { m * c.gs, m * c.gd, m * c.gb, m * c.bd, m * c.bs }, re, im);
}

} // namespace

ErrorCode MOS6loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Mos6Model, const Mos6Instance>(head, [circuit](const Mos6Model*, const Mos6Instance* here) {
        MOS6stampSmallSignal(here, circuit, 0.0, circuit->omega);
    });
}

ErrorCode MOS6loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return DEVvisitOwned<const Mos6Model, const Mos6Instance>(head, [circuit, s](const Mos6Model*, const Mos6Instance* here) {
        MOS6stampSmallSignal(here, circuit, s->real, s->imag);
    });
}
