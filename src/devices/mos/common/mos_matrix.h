// The matrix side of the MOSFET level kinds: obtaining the 22 elements and
// the merged-stamp plan at prepare, the companion stamp values of the real
// load and their merged write, and the small-signal (AC, pole-zero) stamps.
#pragma once

#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_record.h"

// Obtains the 22 elements from the instance's terminals and internal nodes
// and plans the merged stamps; 8 (out of memory) when one is not obtained.
ErrorCode MOSgetElements(SparseMatrix* matrix, const MosInstanceHead& head, MosElements* elements, MosStampPlan* plan);

// The linearisation of the last evaluation: the drain current's gm, gds,
// gmbs in the conduction mode's variables, the junction conductances and
// the series conductances.
struct MosLinearised {
    double gm;
    double gds;
    double gmbs;
    double gbd;
    double gbs;
    double gd; // drain series conductance
    double gs; // source series conductance
    int conductionMode; // +1 normal, -1 drain and source exchanged
};

// The linearisation of an instance whose record names these fields as the
// level kinds do.
template <typename Instance> MosLinearised MOSlinearised(const Instance* here)
{
    return { here->gm, here->gds, here->gmbs, here->gbd, here->gbs, here->drainconductance, here->sourceconductance,
        here->conductionMode };
}

// The 22 stamp values of the real load (table order) from the
// linearisation and the gate charges' companion conductances.
inline void MOSstampValues(const MosLinearised& g, double gcgs, double gcgd, double gcgb, double* value)
{
    const double xnrm = g.conductionMode > 0 ? 1.0 : 0.0;
    const double xrev = 1.0 - xnrm;
    const double sign = xnrm - xrev;
    value[MOS_DD] = g.gd;
    value[MOS_GG] = gcgd + gcgs + gcgb;
    value[MOS_SS] = g.gs;
    value[MOS_BB] = g.gbd + g.gbs + gcgb;
    value[MOS_DPDP] = g.gd + g.gds + g.gbd + xrev * (g.gm + g.gmbs) + gcgd;
    value[MOS_SPSP] = g.gs + g.gds + g.gbs + xnrm * (g.gm + g.gmbs) + gcgs;
    value[MOS_DDP] = -g.gd;
    value[MOS_GB] = -gcgb;
    value[MOS_GDP] = -gcgd;
    value[MOS_GSP] = -gcgs;
    value[MOS_SSP] = -g.gs;
    value[MOS_BDP] = -g.gbd;
    value[MOS_BSP] = -g.gbs;
    value[MOS_DPSP] = -g.gds - xnrm * (g.gm + g.gmbs);
    value[MOS_DPD] = -g.gd;
    value[MOS_BG] = -gcgb;
    value[MOS_DPG] = sign * g.gm - gcgd;
    value[MOS_SPG] = -sign * g.gm - gcgs;
    value[MOS_SPS] = -g.gs;
    value[MOS_DPB] = sign * g.gmbs - g.gbd;
    value[MOS_SPB] = -g.gbs - sign * g.gmbs;
    value[MOS_SPDP] = -g.gds - xrev * (g.gm + g.gmbs);
}

// The tied layout's writes (MosStampLayout), each element's stamps summed
// in table order.
inline void MOSstampTied(SparseElement* const* t, const double* v)
{
    t[0]->Re += 0.0 + v[MOS_DD] + v[MOS_DPDP] + v[MOS_DDP] + v[MOS_DPD];
    t[1]->Re += 0.0 + v[MOS_GG];
    t[2]->Re += 0.0 + v[MOS_SS] + v[MOS_BB] + v[MOS_SPSP] + v[MOS_SSP] + v[MOS_BSP] + v[MOS_SPS] + v[MOS_SPB];
    t[3]->Re += 0.0 + v[MOS_GB] + v[MOS_GSP];
    t[4]->Re += 0.0 + v[MOS_GDP];
    t[5]->Re += 0.0 + v[MOS_DPSP] + v[MOS_DPB];
    t[6]->Re += 0.0 + v[MOS_BG] + v[MOS_SPG];
    t[7]->Re += 0.0 + v[MOS_DPG];
    t[8]->Re += 0.0 + v[MOS_BDP] + v[MOS_SPDP];
}

// The grounded layout's writes: 7 of the 22 stamps.
inline void MOSstampGrounded(SparseElement* const* t, const double* v)
{
    t[0]->Re += 0.0 + v[MOS_DD] + v[MOS_DPDP] + v[MOS_DDP] + v[MOS_DPD];
    t[1]->Re += 0.0 + v[MOS_GG];
    t[2]->Re += 0.0 + v[MOS_GDP];
    t[3]->Re += 0.0 + v[MOS_DPG];
}

// The writes of any plan, element by element from its stamp sets.
inline void MOSstampGeneral(const MosStampPlan& plan, const double* value)
{
    int slot = 0;
    for (; slot < plan.singleCount; slot++)
        plan.targets[slot]->Re += 0.0 + value[__builtin_ctz(plan.sources[slot])];
    for (; slot < plan.targetCount; slot++) {
        unsigned sources = plan.sources[slot];
        double sum = 0.0;
        do {
            sum += value[__builtin_ctz(sources)];
            sources &= sources - 1;
        } while (sources);
        plan.targets[slot]->Re += sum;
    }
}

// Adds the stamp values summed per distinct element, each written once:
// stamps that meet on one element (D' = D, a source on a shared supply)
// make no chain of writes through memory, and the trash element takes none.
// An element's stamps are summed in table order (lowest bit first).
inline void MOSstampPlanned(const MosStampPlan& plan, const double* value)
{
    switch (plan.layout) {
    case MOS_LAYOUT_TIED: MOSstampTied(plan.targets, value); return;
    case MOS_LAYOUT_GROUNDED: MOSstampGrounded(plan.targets, value); return;
    default: MOSstampGeneral(plan, value); return;
    }
}

// The stamps of a linearisation added through the plan. Each layout
// computes its values apart: with constant indices they stay in registers,
// and the grounded layout computes only the 7 it writes.
[[gnu::always_inline]] inline void MOSstampLinearised(
    const MosStampPlan& plan, const MosLinearised& g, double gcgs, double gcgd, double gcgb)
{
    double value[MOS_ELEMENT_COUNT];
    if (plan.layout == MOS_LAYOUT_GROUNDED) {
        MOSstampValues(g, gcgs, gcgd, gcgb, value);
        MOSstampGrounded(plan.targets, value);
    } else if (plan.layout == MOS_LAYOUT_TIED) {
        MOSstampValues(g, gcgs, gcgd, gcgb, value);
        MOSstampTied(plan.targets, value);
    } else {
        MOSstampValues(g, gcgs, gcgd, gcgb, value);
        MOSstampGeneral(plan, value);
    }
}

// The capacitances of a small-signal stamp: the three gate capacitances
// (Meyer plus overlap) and the two junction capacitances.
struct MosCapacitances {
    double gs, gd, gb, bd, bs;
};

// The gate capacitances of the stored operating point (twice the stored
// half-values plus the overlaps) and the junction capacitances.
inline MosCapacitances MOSoperatingCapacitances(
    const double* state0, double cgso, double cgdo, double cgbo, double capBD, double capBS)
{
    return { cgso + 2.0 * state0[MOS_MEYER_CGS], cgdo + 2.0 * state0[MOS_MEYER_CGD], cgbo + 2.0 * state0[MOS_MEYER_CGB],
        capBD, capBS };
}

// The small-signal stamps: the conductances of the linearisation, and the
// capacitances times the complex factor (re, im): j omega for AC, s for
// the pole-zero analysis.
void MOSstampSmallSignal(const MosElements& e, const MosLinearised& g, const MosCapacitances& c, double re, double im);

// The small-signal load of every instance this process owns at the
// factor (re, im), for a kind whose record names `elements`, the
// linearisation's fields, `scaled` with the overlap capacitances cgso,
// cgdo, cgbo, and capBD, capBS as the level kinds do.
template <typename Model, typename Instance>
ErrorCode MOSloadSmallSignal(ModelHeader* head, CircuitRecord* circuit, double re, double im)
{
    return DEVvisitOwned<const Model, const Instance>(head, [circuit, re, im](const Model*, const Instance* here) {
        const double* state0 = circuit->stateVectors[0] + here->head.header.stateBase;
        const auto& s = here->scaled;
        MOSstampSmallSignal(here->elements, MOSlinearised(here),
            MOSoperatingCapacitances(state0, s.cgso, s.cgdo, s.cgbo, here->capBD, here->capBS), re, im);
    });
}
