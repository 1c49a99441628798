// The B3SOIPD small-signal load: the conductances and capacitances the
// last load stored (at the initSmallSignal pass), with the drain and
// source roles of the mode; no gate tunnelling and no gmin. Every entry
// times m, the imaginary ones also times omega; the debug nodes' unit
// diagonals too.
#include "devices/soi/b3soipd/b3soipd_defs.h"

#include "devices/common/dev_visit.h"

namespace {

using M = B3SOIPDmodel;
using I = B3SOIPDinstance;

// Accumulates one instance into the complex matrix, conductances into Re and omega times the
// capacitances into Im. The voltage entries of the dp, sp, g, e and T rows each sum to zero,
// because shifting all the node voltages together changes no current, charge or power. A change to
// one entry therefore has to be balanced in the same row.
void B3SOIPDacInstance(const M* m, I* h, double omega)
{
    const B3SOIPDsizeParam* s = h->sizeParams;
    SparseElement* const* el = h->elements;
    const double mult = h->m;
    const double type = m->type;
    // A mode of 0 counts as forward, the same split the convergence test uses.
    const bool forward = h->mode >= 0;
    const double gdc = h->drainConductance;
    const double gsc = h->sourceConductance;
    const double fwdSum = forward ? h->gm + h->gmbs : 0.0;
    const double revSum = forward ? 0.0 : h->gm + h->gmbs;
    auto re = [el, mult](int k, double value) { el[k]->Re += mult * value; };
    // With m = 2, omega = 1e6 and a capacitance of 1e-15, the element's imaginary part grows by
    // 2e-9.
    auto im = [el, mult, omega](int k, double value) { sparse_im(el[k]) += mult * omega * value; };
    // The conductances.
    if (forward) {
        re(B3SOIPD_DP_G, h->gm - h->gjdg);
        re(B3SOIPD_DP_DP, h->gds + gdc - h->gjdd);
        re(B3SOIPD_DP_SP, -(h->gds + fwdSum - h->gjdg - h->gjdd - h->gjdb));
        re(B3SOIPD_DP_B, h->gmbs - h->gjdb);
        re(B3SOIPD_SP_G, -(h->gm + h->gjsg));
        re(B3SOIPD_SP_DP, -(h->gds + h->gjsd));
        re(B3SOIPD_SP_SP, h->gds + gsc + fwdSum + h->gjsg + h->gjsd + h->gjsb);
        re(B3SOIPD_SP_B, -(h->gmbs + h->gjsb));
        re(B3SOIPD_B_DP, -h->gbds);
        // This entry offsets the g, dp and b entries of the row, stamped as -gbgs, -gbds and
        // -gbbs, so the four together leave gbps.
        re(B3SOIPD_B_SP, h->gbgs + h->gbds + h->gbbs + h->gbps);
    } else {
        // In reverse the physical drain acts as the source, so the dp row takes the forward sp
        // row's terms, but with gdc in place of gsc. With gm = 2, gds = 1 and the rest 0, the g,
        // dp, sp entries of this row are 2, 1, -3 forward and -2, 3, -1 in reverse.
        re(B3SOIPD_DP_G, -h->gm - h->gjsg);
        re(B3SOIPD_DP_DP, h->gds + gdc + revSum + h->gjsg + h->gjsd + h->gjsb);
        re(B3SOIPD_DP_SP, -(h->gds + h->gjsd));
        re(B3SOIPD_DP_B, -(h->gjsb + h->gmbs));
        re(B3SOIPD_SP_G, h->gm - h->gjdg);
        re(B3SOIPD_SP_DP, -(h->gds + revSum - h->gjdg - h->gjdd - h->gjdb));
        re(B3SOIPD_SP_SP, h->gds + gsc - h->gjdd);
        re(B3SOIPD_SP_B, h->gmbs - h->gjdb);
        re(B3SOIPD_B_DP, h->gbgs + h->gbds + h->gbbs + h->gbps);
        re(B3SOIPD_B_SP, -h->gbds);
    }
    // The series conductances join physical nodes and do not follow the mode. Their remaining
    // diagonal terms, gdc at dp and gsc at sp, are already in both branches above.
    re(B3SOIPD_DP_D, -gdc);
    re(B3SOIPD_SP_S, -gsc);
    re(B3SOIPD_B_G, -h->gbgs);
    re(B3SOIPD_B_B, -h->gbbs);
    re(B3SOIPD_D_D, gdc);
    re(B3SOIPD_D_DP, -gdc);
    re(B3SOIPD_S_S, gsc);
    re(B3SOIPD_S_SP, -gsc);
    if (h->bodyMode == B3SOIPD_BODY_RESISTOR) {
        // gbpps enters the b and p rows with opposite signs, so what leaves one node arrives at
        // the other.
        re(B3SOIPD_B_P, h->gbpps);
        re(B3SOIPD_P_B, -h->gbpbs);
        re(B3SOIPD_P_P, -h->gbpps);
    }
    const bool selfHeat = m->shmod == 1 && h->rth0 != 0.0;
    if (selfHeat) {
        // A current's temperature derivative keeps one factor type; in the voltage derivatives
        // above, type appears twice and cancels.
        re(B3SOIPD_DP_T, forward ? type * (h->gmT - h->gjdT) : -type * (h->gjsT + h->gmT));
        re(B3SOIPD_SP_T, forward ? -type * (h->gjsT + h->gmT) : type * (h->gmT - h->gjdT));
        re(B3SOIPD_B_T, -type * h->gbT);
        re(B3SOIPD_T_T, h->gTtt + 1.0 / s->rthScaled);
        // The power's derivatives in the physical voltages (type times the
        // oriented ones), as the load stamps them.
        re(B3SOIPD_T_G, type * h->gTtg);
        re(B3SOIPD_T_B, type * h->gTtb);
        // The oriented source's entry is minus the sum of the other three, and it moves to dp in
        // reverse.
        re(B3SOIPD_T_DP, type * (forward ? h->gTtdp : -(h->gTtg + h->gTtb + h->gTtdp)));
        re(B3SOIPD_T_SP, type * (forward ? -(h->gTtg + h->gTtb + h->gTtdp) : h->gTtdp));
    }
    // The capacitances; the b column of each row is minus the sum of the
    // row's others.
    const double cgdo = h->cgdoEff;
    const double cgso = h->cgsoEff;
    const double cgeo = s->cgeoTotal;
    const double gg = h->cggb + cgdo + cgso + cgeo;
    // The overlaps cgdo and cgso, like gcde and gcse below, belong to the physical drain and
    // source, so they stay in place while the intrinsic terms swap.
    const double gdp = forward ? h->cgdb - cgdo : h->cgsb - cgdo;
    const double gsp = forward ? h->cgsb - cgso : h->cgdb - cgso;
    const double ge = -cgeo;
    // The oriented source's charge is minus the sum of the others, so its row is built from
    // negated column sums. Every column then adds up to zero over g, dp, sp, b and e. In the g
    // column, for example, cgdo enters gg with plus and dpg with minus.
    const double dpg = forward ? h->cdgb - cgdo : -(h->cdgb + h->cggb + h->cbgb + cgdo);
    const double dpdp = forward ? h->cddb + cgdo + h->gcde : h->gcde + cgdo - (h->cdsb + h->cgsb + h->cbsb);
    const double dpsp = forward ? h->cdsb : -(h->cddb + h->cgdb + h->cbdb);
    const double dpe = forward ? h->cdeb - h->gcde : -(h->cdeb + h->cbeb + h->ceeb) - h->gcde;
    const double spg = forward ? -(h->cdgb + h->cggb + h->cbgb + cgso) : h->cdgb - cgso;
    const double spdp = forward ? -(h->cgdb + h->cbdb + h->cddb) : h->cdsb;
    const double spsp = forward ? cgso + h->gcse - (h->cdsb + h->cgsb + h->cbsb) : cgso + h->gcse + h->cddb;
    const double spe = forward ? -(h->ceeb + h->cdeb + h->cbeb + h->gcse) : h->cdeb - h->gcse;
    const double bg = h->cbgb;
    const double be = h->cbeb;
    const double bdp = forward ? h->cbdb : h->cbsb;
    const double bsp = forward ? h->cbsb : h->cbdb;
    const double edp = -h->gcde;
    const double esp = -h->gcse;
    const double ee = h->gcse + h->gcde + h->ceeb + cgeo;
    im(B3SOIPD_G_G, gg);
    im(B3SOIPD_G_DP, gdp);
    im(B3SOIPD_G_SP, gsp);
    im(B3SOIPD_G_E, ge);
    im(B3SOIPD_G_B, -(gg + gdp + gsp + ge));
    im(B3SOIPD_E_G, -cgeo);
    im(B3SOIPD_DP_G, dpg);
    im(B3SOIPD_DP_DP, dpdp);
    im(B3SOIPD_DP_SP, dpsp);
    im(B3SOIPD_DP_E, dpe);
    im(B3SOIPD_DP_B, -(dpg + dpdp + dpsp + dpe));
    im(B3SOIPD_SP_G, spg);
    im(B3SOIPD_SP_DP, spdp);
    im(B3SOIPD_SP_SP, spsp);
    im(B3SOIPD_SP_E, spe);
    im(B3SOIPD_SP_B, -(spg + spdp + spsp + spe));
    im(B3SOIPD_B_G, bg);
    im(B3SOIPD_B_E, be);
    im(B3SOIPD_B_DP, bdp);
    im(B3SOIPD_B_SP, bsp);
    im(B3SOIPD_B_B, -(bg + be + bdp + bsp));
    im(B3SOIPD_E_DP, edp);
    im(B3SOIPD_E_SP, esp);
    im(B3SOIPD_E_E, ee);
    // The overlap and backgate terms cancel here, which leaves -ceeb.
    im(B3SOIPD_E_B, -(-cgeo + edp + esp + ee));
    if (selfHeat) {
        im(B3SOIPD_T_T, s->cthScaled);
        // The oriented source takes minus this total, so the temperature column also conserves
        // charge over the five electrical rows.
        const double allT = type * (h->cbT + h->cgT + h->cdT + h->ceT);
        im(B3SOIPD_DP_T, forward ? type * h->cdT : -allT);
        im(B3SOIPD_SP_T, forward ? -allT : type * h->cdT);
        im(B3SOIPD_B_T, type * h->cbT);
        im(B3SOIPD_E_T, type * h->ceT);
        im(B3SOIPD_G_T, type * h->cgT);
    }
    if (h->debug != 0) {
        // Nothing else here reaches these rows, so without the diagonal this load would leave them
        // empty and the matrix singular. The debug elements must be consecutive from
        // B3SOIPD_DEBUG_FIRST.
        for (int k = 0; k < B3SOIPD_DEBUG_NODES; k++)
            el[B3SOIPD_DEBUG_FIRST + k]->Re += mult;
    }
}

} // namespace

ErrorCode B3SOIPDloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    // The frequency is read once and captured by value, so all the instances of this call are
    // stamped at the same omega.
    const double omega = circuit->omega;
    return DEVvisitOwned<M, I>(head, [omega](M* m, I* h) { B3SOIPDacInstance(m, h, omega); });
}
