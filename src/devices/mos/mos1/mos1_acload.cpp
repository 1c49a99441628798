// The level-1 MOSFET's small-signal and pole-zero loads: the conductances
// the small-signal initialisation load left in the instance, and the gate
// (Meyer plus overlap) and junction capacitances at that point, times
// j omega or s.
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/common/dev_visit.h"

namespace {

// The capacitances of the stored operating point.
struct Mos1Caps {
    double gs, gd, gb, bd, bs;
};

Mos1Caps MOS1capacitances(const Mos1Instance* here, const CircuitRecord* circuit)
{
    const double* state0 = circuit->stateVectors[0] + here->head.header.stateBase;
    const Mos1Scaled& s = here->scaled;
    return { s.cgso + 2.0 * state0[MOS1_MEYER_CGS], s.cgdo + 2.0 * state0[MOS1_MEYER_CGD],
        s.cgbo + 2.0 * state0[MOS1_MEYER_CGB], here->capBD, here->capBS };
}

void MOS1stampConductances(const Mos1Instance* here)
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
void MOS1stampCapacitances(const Mos1Instance* here, const Mos1Caps& c, double re, double im)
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

ErrorCode MOS1loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Mos1Model, const Mos1Instance>(
        head, [circuit](const Mos1Model*, const Mos1Instance* here) {
            MOS1stampConductances(here);
            MOS1stampCapacitances(here, MOS1capacitances(here, circuit), 0.0, circuit->omega);
        });
}

ErrorCode MOS1loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return DEVvisitOwned<const Mos1Model, const Mos1Instance>(
        head, [circuit, s](const Mos1Model*, const Mos1Instance* here) {
            MOS1stampConductances(here);
            MOS1stampCapacitances(here, MOS1capacitances(here, circuit), s->real, s->imag);
        });
}
