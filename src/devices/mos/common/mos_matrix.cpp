/*
 * Resolves the matrix elements of a MOSFET instance and prepares a plan that lets the real load
 * write each distinct element once. MOSgetElements looks up the elements, groups the stamps
 * sharing one into a bit set, moves the single-stamp sets to the front and then tries to match a
 * fixed layout. The stamp writers in the header read that plan, so slot order and bit numbers are
 * a contract between the two. MOSstampSmallSignal bypasses the plan and adds through the
 * individual element pointers, so shared elements simply accumulate.
 */
#include "devices/mos/common/mos_matrix.h"

#include <cstddef>
#include <utility>

namespace {

constexpr unsigned bit(int k)
{
    return 1u << k;
}

// The stamps of each element of a special layout, in its order.
constexpr unsigned tiedLayout[] = {
    bit(MOS_DD) | bit(MOS_DPDP) | bit(MOS_DDP) | bit(MOS_DPD),
    bit(MOS_GG),
    bit(MOS_SS) | bit(MOS_BB) | bit(MOS_SPSP) | bit(MOS_SSP) | bit(MOS_BSP) | bit(MOS_SPS) | bit(MOS_SPB),
    bit(MOS_GB) | bit(MOS_GSP),
    bit(MOS_GDP),
    bit(MOS_DPSP) | bit(MOS_DPB),
    bit(MOS_BG) | bit(MOS_SPG),
    bit(MOS_DPG),
    bit(MOS_BDP) | bit(MOS_SPDP),
};
// Applies when source and bulk are on node 0 and D' = D: the stamps with a ground row or column
// drop out and four elements remain. The order must match the indices t[0] to t[3] in
// MOSstampGrounded.
constexpr unsigned groundedLayout[] = {
    bit(MOS_DD) | bit(MOS_DPDP) | bit(MOS_DDP) | bit(MOS_DPD),
    bit(MOS_GG),
    bit(MOS_GDP),
    bit(MOS_DPG),
};

// Puts the plan's elements in the layout's order when its elements take
// exactly the layout's stamps.
template <size_t N> bool MOStakeLayout(MosStampPlan* plan, const unsigned (&layout)[N], MosStampLayout kind)
{
    if (plan->targetCount != static_cast<int>(N))
        return false;
    // Collects the reordered targets apart, so a failed match leaves the plan untouched and no
    // target is overwritten before it is read.
    SparseElement* ordered[N];
    for (size_t k = 0; k < N; k++) {
        int found = -1;
        // The sets of different slots share no bit, so at most one slot can equal a layout entry;
        // with equal counts, a full match uses each slot exactly once.
        for (int slot = 0; slot < plan->targetCount; slot++)
            if (plan->sources[slot] == layout[k])
                found = slot;
        if (found < 0)
            return false;
        ordered[k] = plan->targets[found];
    }
    for (size_t k = 0; k < N; k++) {
        plan->targets[k] = ordered[k];
        plan->sources[k] = layout[k];
    }
    // The general write stays valid for the reordered plan (a single
    // element sums as a merged one).
    plan->singleCount = 0;
    plan->layout = kind;
    return true;
}

void MOSmatchLayout(MosStampPlan* plan)
{
    // Stays in force when neither layout matches.
    plan->layout = MOS_LAYOUT_GENERAL;
    if (!MOStakeLayout(plan, tiedLayout, MOS_LAYOUT_TIED))
        MOStakeLayout(plan, groundedLayout, MOS_LAYOUT_GROUNDED);
}

} // namespace

ErrorCode MOSgetElements(SparseMatrix* matrix, const MosInstanceHead& head, MosElements* e, MosStampPlan* plan)
{
    const int* t = head.header.terminalNodes;
    const int d = t[MOS_DRAIN_TERMINAL];
    const int g = t[MOS_GATE_TERMINAL];
    const int s = t[MOS_SOURCE_TERMINAL];
    const int b = t[MOS_BULK_TERMINAL];
    const int dp = head.drainPrimeNode;
    const int sp = head.sourcePrimeNode;
    // Columns: the element's place, row node, column node.
    const struct {
        SparseElement** element;
        int row;
        int column;
    } entries[] = {
        { &e->dd, d, d },
        { &e->gg, g, g },
        { &e->ss, s, s },
        { &e->bb, b, b },
        { &e->dpdp, dp, dp },
        { &e->spsp, sp, sp },
        { &e->ddp, d, dp },
        { &e->gb, g, b },
        { &e->gdp, g, dp },
        { &e->gsp, g, sp },
        { &e->ssp, s, sp },
        { &e->bdp, b, dp },
        { &e->bsp, b, sp },
        { &e->dpsp, dp, sp },
        { &e->dpd, dp, d },
        { &e->bg, b, g },
        { &e->dpg, dp, g },
        { &e->spg, sp, g },
        { &e->sps, sp, s },
        { &e->dpb, dp, b },
        { &e->spb, sp, b },
        { &e->spdp, sp, dp },
    };
    // The position of an entry is also its bit number in the plan and its index in the value
    // array, so the rows must keep the order of the MOS_ indices.
    static_assert(sizeof(entries) / sizeof(entries[0]) == MOS_ELEMENT_COUNT);
    for (const auto& entry : entries) {
        // A failure returns before the plan is written, with the elements obtained so far already
        // stored.
        if (!(*entry.element = sparse_element_at(matrix, entry.row, entry.column)))
            return ERR_NO_MEMORY;
    }
    // Each distinct element once, with the stamps that land on it; the
    // trash element (a ground row or column) none.
    SparseElement* trash = sparse_element_at(matrix, 0, 0);
    // A stamp set is one unsigned word with a bit per element.
    static_assert(MOS_ELEMENT_COUNT <= 32);
    int count = 0;
    bool taken[MOS_ELEMENT_COUNT] = {};
    for (int k = 0; k < MOS_ELEMENT_COUNT; k++) {
        SparseElement* element = *entries[k].element;
        if (taken[k] || element == trash || entries[k].row == 0 || entries[k].column == 0)
            continue;
        unsigned sources = 0;
        // Earlier entries need no second look: one sharing this element would have marked k as
        // taken. With D' = D alone, entries 0, 4, 6 and 14 meet, giving 1 + 16 + 64 + 16384 =
        // 16465.
        for (int j = k; j < MOS_ELEMENT_COUNT; j++) {
            if (*entries[j].element == element) {
                taken[j] = true;
                sources |= 1u << j;
            }
        }
        plan->targets[count] = element;
        plan->sources[count++] = sources;
    }
    plan->targetCount = count;
    // The elements of one stamp first (each element's sum is its own: the
    // order of the elements changes no value).
    plan->singleCount = 0;
    for (int slot = 0; slot < count; slot++) {
        // Clearing the lowest bit leaves zero only for a one-stamp set: 16465 & 16464 is 16464, so
        // that set counts as merged.
        if ((plan->sources[slot] & (plan->sources[slot] - 1)) == 0) {
            std::swap(plan->sources[slot], plan->sources[plan->singleCount]);
            std::swap(plan->targets[slot], plan->targets[plan->singleCount]);
            plan->singleCount++;
        }
    }
    // Comes last because it compares the finished sets and, on a match, replaces the slot order
    // and resets singleCount.
    MOSmatchLayout(plan);
    return ERR_OK;
}

void MOSstampSmallSignal(const MosElements& e, const MosLinearised& g, const MosCapacitances& c, double re, double im)
{
    // Any mode that is not positive counts as reversed: xnrm = 0, xrev = 1, sign = -1.
    const double xnrm = g.conductionMode > 0 ? 1.0 : 0.0;
    const double xrev = 1.0 - xnrm;
    const double sign = xnrm - xrev;
    e.dd->Re += g.gd;
    e.ss->Re += g.gs;
    e.bb->Re += g.gbd + g.gbs;
    // The gm and gmbs terms here balance those in dpg, dpb and dpsp, so the conductances of the D'
    // row sum to zero in either mode; the S' row does the same.
    e.dpdp->Re += g.gd + g.gds + g.gbd + xrev * (g.gm + g.gmbs);
    e.spsp->Re += g.gs + g.gds + g.gbs + xnrm * (g.gm + g.gmbs);
    e.ddp->Re -= g.gd;
    e.dpd->Re -= g.gd;
    e.ssp->Re -= g.gs;
    e.sps->Re -= g.gs;
    e.bdp->Re -= g.gbd;
    e.bsp->Re -= g.gbs;
    e.dpg->Re += sign * g.gm;
    e.dpb->Re += sign * g.gmbs - g.gbd;
    e.dpsp->Re -= g.gds + xnrm * (g.gm + g.gmbs);
    e.spg->Re -= sign * g.gm;
    e.spb->Re -= g.gbs + sign * g.gmbs;
    e.spdp->Re -= g.gds + xrev * (g.gm + g.gmbs);
    // Columns: the element, the capacitance times (re, im) it takes.
    const struct {
        // Each capacitance appears four times, positive on the two diagonals of its nodes and
        // negative on the two cross elements.
        SparseElement* element;
        double cap;
    } entries[] = {
        { e.gg, c.gb + c.gs + c.gd },
        { e.bb, c.gb + c.bd + c.bs },
        { e.dpdp, c.gd + c.bd },
        { e.spsp, c.gs + c.bs },
        { e.gb, -c.gb },
        { e.bg, -c.gb },
        { e.gdp, -c.gd },
        { e.dpg, -c.gd },
        { e.gsp, -c.gs },
        { e.spg, -c.gs },
        { e.bdp, -c.bd },
        { e.dpb, -c.bd },
        { e.bsp, -c.bs },
        { e.spb, -c.bs },
    };
    for (const auto& entry : entries) {
        // With re = 0 only the imaginary part changes: 2e-12 at im = 1e6 adds 2e-6.
        entry.element->Re += entry.cap * re;
        sparse_im(entry.element) += entry.cap * im;
    }
}
