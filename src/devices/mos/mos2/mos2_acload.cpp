// The level-2 MOSFET's small-signal and pole-zero loads: the conductances
// the small-signal initialisation load left in the instance, and the gate
// (Meyer plus overlap) and junction capacitances at that point, times
// j omega or s.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/common/dev_visit.h"

namespace {

// The capacitances of the stored operating point.
struct Mos2Caps {
    double gs, gd, gb, bd, bs;
};

Mos2Caps MOS2capacitances(const Mos2Instance* here, const CircuitRecord* circuit)
{
    const double* state0 = circuit->stateVectors[0] + here->head.header.stateBase;
    const Mos2Scaled& s = here->scaled;
    return { s.cgso + 2.0 * state0[MOS2_MEYER_CGS], s.cgdo + 2.0 * state0[MOS2_MEYER_CGD],
        s.cgbo + 2.0 * state0[MOS2_MEYER_CGB], here->capBD, here->capBS };
}

void MOS2stampConductances(const Mos2Instance* here)
{
    const double xnrm = here->conductionMode > 0 ? 1.0 : 0.0;
    const double xrev = 1.0 - xnrm;
    const double sign = xnrm - xrev;
    const double gd = here->drainconductance;
    const double gs = here->sourceconductance;
    here->dd->Re += gd;
    here->ss->Re += gs;
    here->bb->Re += here->gbd + here->gbs;
    here->dpdp->Re += gd + here->gds + here->gbd + xrev * (here->gm + here->gmbs);
    here->spsp->Re += gs + here->gds + here->gbs + xnrm * (here->gm + here->gmbs);
    here->ddp->Re -= gd;
    here->dpd->Re -= gd;
    here->ssp->Re -= gs;
    here->sps->Re -= gs;
    here->bdp->Re -= here->gbd;
    here->bsp->Re -= here->gbs;
    here->dpg->Re += sign * here->gm;
    here->dpb->Re += sign * here->gmbs - here->gbd;
    here->dpsp->Re -= here->gds + xnrm * (here->gm + here->gmbs);
    here->spg->Re -= sign * here->gm;
    here->spb->Re -= here->gbs + sign * here->gmbs;
    here->spdp->Re -= here->gds + xrev * (here->gm + here->gmbs);
}

// The capacitance stamps times the complex factor s (j omega for AC).
void MOS2stampCapacitances(const Mos2Instance* here, const Mos2Caps& c, double re, double im)
{
    struct Entry {
        SparseElement* element;
        double cap;
    };
    const Entry entries[] = {
        { here->gg, c.gb + c.gs + c.gd }, { here->bb, c.gb + c.bd + c.bs }, { here->dpdp, c.gd + c.bd },
        { here->spsp, c.gs + c.bs }, { here->gb, -c.gb }, { here->bg, -c.gb }, { here->gdp, -c.gd },
        { here->dpg, -c.gd }, { here->gsp, -c.gs }, { here->spg, -c.gs }, { here->bdp, -c.bd },
        { here->dpb, -c.bd }, { here->bsp, -c.bs }, { here->spb, -c.bs },
    };
    for (const Entry& e : entries) {
        e.element->Re += e.cap * re;
        e.element->Im += e.cap * im;
    }
}

} // namespace

ErrorCode MOS2loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Mos2Model, const Mos2Instance>(
        head, [circuit](const Mos2Model*, const Mos2Instance* here) {
            MOS2stampConductances(here);
            MOS2stampCapacitances(here, MOS2capacitances(here, circuit), 0.0, circuit->omega);
        });
}

ErrorCode MOS2loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return DEVvisitOwned<const Mos2Model, const Mos2Instance>(
        head, [circuit, s](const Mos2Model*, const Mos2Instance* here) {
            MOS2stampConductances(here);
            MOS2stampCapacitances(here, MOS2capacitances(here, circuit), s->real, s->imag);
        });
}
