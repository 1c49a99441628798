// The level-6 MOSFET's small-signal and pole-zero loads: the conductances
// the small-signal initialisation load left in the instance, and the gate
// (Meyer plus overlap) and junction capacitances at that point, times
// j omega or s; every value times the multiplier m, as in the real load.
#include "devices/mos/mos6/mos6_defs.h"

#include "devices/common/dev_visit.h"

namespace {

// The capacitances of one device at the stored operating point.
struct Mos6Caps {
    double gs, gd, gb, bd, bs;
};

Mos6Caps MOS6capacitances(const Mos6Instance* here, const CircuitRecord* circuit)
{
    const double* state0 = circuit->stateVectors[0] + here->head.header.stateBase;
    const Mos6Scaled& s = here->scaled;
    return { 2.0 * state0[MOS6_MEYER_CGS] + s.cgso, 2.0 * state0[MOS6_MEYER_CGD] + s.cgdo,
        2.0 * state0[MOS6_MEYER_CGB] + s.cgbo, here->capBD, here->capBS };
}

void MOS6stampConductances(const Mos6Instance* here)
{
    SparseElement* const* e = here->element;
    const double m = here->m;
    const double xnrm = here->deviceMode > 0 ? 1.0 : 0.0;
    const double xrev = 1.0 - xnrm;
    const double sign = xnrm - xrev;
    const double gd = here->drainConductance;
    const double gs = here->sourceConductance;
    const double gm = here->gm;
    const double gmbs = here->gmbs;
    const double gds = here->gds;
    const double gbd = here->gbd;
    const double gbs = here->gbs;
    // Columns: the element, its conductance.
    const struct {
        int element;
        double value;
    } entries[] = {
        { MOS6_DD, gd }, { MOS6_SS, gs }, { MOS6_BB, gbd + gbs },
        { MOS6_DPDP, gds + gd + gbd + xrev * (gm + gmbs) }, { MOS6_SPSP, gds + gs + gbs + xnrm * (gm + gmbs) },
        { MOS6_DDP, -gd }, { MOS6_SSP, -gs }, { MOS6_BDP, -gbd }, { MOS6_BSP, -gbs }, { MOS6_DPD, -gd },
        { MOS6_DPG, sign * gm }, { MOS6_DPB, -gbd + sign * gmbs }, { MOS6_DPSP, -(gds + xnrm * (gm + gmbs)) },
        { MOS6_SPG, -sign * gm }, { MOS6_SPS, -gs }, { MOS6_SPB, -(gbs + sign * gmbs) },
        { MOS6_SPDP, -(gds + xrev * (gm + gmbs)) },
    };
    for (const auto& entry : entries)
        e[entry.element]->Re += m * entry.value;
}

// The capacitance stamps times the complex factor (re, im): j omega for
// AC, s for pole-zero.
void MOS6stampCapacitances(const Mos6Instance* here, const Mos6Caps& c, double re, double im)
{
    SparseElement* const* e = here->element;
    const double m = here->m;
    // Columns: the element, its capacitance.
    const struct {
        int element;
        double cap;
    } entries[] = {
        { MOS6_GG, c.gd + c.gs + c.gb }, { MOS6_BB, c.gb + c.bd + c.bs }, { MOS6_DPDP, c.gd + c.bd },
        { MOS6_SPSP, c.gs + c.bs }, { MOS6_GB, -c.gb }, { MOS6_BG, -c.gb }, { MOS6_GDP, -c.gd }, { MOS6_DPG, -c.gd },
        { MOS6_GSP, -c.gs }, { MOS6_SPG, -c.gs }, { MOS6_BDP, -c.bd }, { MOS6_DPB, -c.bd }, { MOS6_BSP, -c.bs },
        { MOS6_SPB, -c.bs },
    };
    for (const auto& entry : entries) {
        e[entry.element]->Re += m * entry.cap * re;
        e[entry.element]->Im += m * entry.cap * im;
    }
}

} // namespace

ErrorCode MOS6loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Mos6Model, const Mos6Instance>(
        head, [circuit](const Mos6Model*, const Mos6Instance* here) {
            MOS6stampConductances(here);
            MOS6stampCapacitances(here, MOS6capacitances(here, circuit), 0.0, circuit->omega);
        });
}

ErrorCode MOS6loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return DEVvisitOwned<const Mos6Model, const Mos6Instance>(
        head, [circuit, s](const Mos6Model*, const Mos6Instance* here) {
            MOS6stampConductances(here);
            MOS6stampCapacitances(here, MOS6capacitances(here, circuit), s->real, s->imag);
        });
}
