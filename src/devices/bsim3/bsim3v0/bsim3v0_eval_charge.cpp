// The end of a BSIM3v0 evaluation: the junction charges and capacitances,
// the overlap charges by capMod, the charge conductances of the step (ag0
// = integCoeffs[0]), the integration of the charge states, the equivalent
// currents, and the stamps (times m) into the matrix and right-hand side.
//
// Junction charge of one component with zero-bias capacitance c, grading m
// and potential P, at v < 0: Q = P c (1 - (1 - v/P)^(1-m)) / (1 - m),
// C = c (1 - v/P)^-m (the family's form, which takes the limit
// Q = -P c ln(1 - v/P) at m = 1); at v > 0 the linear extension
// C = c (1 + m v / P).
//
// The junction currents enter the right-hand side as cbs - (gbs - gmin) vbs
// and the substrate current as csub, linearised about Vbseff, on the
// oriented source's side.
#include "devices/bsim3/bsim3v0/bsim3v0_eval.h"

#include "circuit/integrate.h"
#include "devices/bsim3/common/b3_eval.h"
#include "devices/bsim3/common/b3_eval_charge.h"

#include <cmath>

namespace {

// Step 9, one junction (bottom and sidewall) at v.
void BSIM3v0junctionSide(const BSIM3v0model* m, double v, double bottom, double side, double* q, double* cap)
{
    *q = 0.0;
    *cap = 0.0;
    // The zeros written above matter below zero bias, where both components go into the same q and
    // cap. In forward bias cap is the exact derivative of q: with bottom 1, mj 0.5, pb 1, no
    // sidewall and v = 0.2, q = 0.2 + 0.04 * 0.25 = 0.21 and cap = 1 + 0.2 * 0.5 = 1.1. Both
    // formulas meet the v = 0 value, bottom + side.
    if (v == 0.0) {
        *cap = bottom + side;
    } else if (v < 0.0) {
        B3reverseComponent(v, bottom, m->mj, m->pb, q, cap);
        B3reverseComponent(v, side, m->mjsw, m->pbsw, q, cap);
    } else {
        *q = v * (bottom + side) + v * v * (bottom * m->mj * 0.5 / m->pb + side * m->mjsw * 0.5 / m->pbsw);
        *cap = bottom + side + v * (bottom * m->mj / m->pb + side * m->mjsw / m->pbsw);
    }
}

// What the charge steps hand to the stamps.
struct BSIM3v0chargeTerms {
    // Capacitances times ag0, ready for the matrix. The caller zeroes the whole record, so a term
    // that no step fills stamps nothing.
    double gcggb, gcgdb, gcgsb, gcdgb, gcddb, gcdsb, gcsgb, gcsdb, gcssb, gcbgb, gcbdb, gcbsb;
    double gcqgb, gcqdb, gcqsb, gcqbb, gqdef, cqdef;
    double dxpart, sxpart;
    double ceqqg, ceqqb, ceqqd, cqcheq;
};

// Steps 12 and 13: the overlap capacitances, the capacitance coefficients
// and the overlap parts of the terminal charges.
void BSIM3v0chargeConductances(BSIM3v0eval& e, BSIM3v0chargeTerms& c)
{
    BSIM3v0instance* h = e.here;
    const BSIM3v0sizeParams* s = e.s;
    const B3OverlapForm form = e.model->capMod == 1 ? B3_OVERLAP_ROOT : B3_OVERLAP_SMOOTH;
    double cgdo, cgso, qgdo, qgso;
    B3overlap(form, e.vgd, s->cgdo, s->cgdl, s->ckappa, s->weffCV, &cgdo, &qgdo);
    B3overlap(form, e.vgs, s->cgso, s->cgsl, s->ckappa, s->weffCV, &cgso, &qgso);
    // Kept in the instance because the small-signal loads read cgdo and cgso from there, not from
    // the size record.
    h->cgdo = cgdo;
    h->cgso = cgso;
    const double ag0 = e.circuit->integCoeffs[0];
    const double cgbo = s->cgbo;
    c.gcggb = (h->cggb + cgdo + cgso + cgbo) * ag0;
    c.gcbgb = (h->cbgb - cgbo) * ag0;
    // The overlap charges join the intrinsic ones here, before the reverse branch derives the
    // drain charge from these totals. After a bypass the sums are dropped, since the integration
    // returns before storing them.
    e.qgate += qgdo + qgso + cgbo * e.vgb;
    e.qbulk -= cgbo * e.vgb;
    const bool forward = h->mode > 0;
    if (forward) {
        c.gcgdb = (h->cgdb - cgdo) * ag0;
        c.gcgsb = (h->cgsb - cgso) * ag0;
        c.gcdgb = (h->cdgb - cgdo) * ag0;
        c.gcddb = (h->cddb + h->capbd + cgdo) * ag0;
        c.gcdsb = h->cdsb * ag0;
        // The source row is minus the sum of the gate, bulk and drain rows, so each column
        // conserves charge. With cggb 5, cbgb -1, cdgb -2, cgdo = cgso = 0.3 and cgbo 0.1, the
        // gate column before ag0 is 5.7, -1.1, -2.3 and -2.3, which adds to 0. An overlap term
        // changed in one row must change in its partner too.
        c.gcsgb = -(h->cggb + h->cbgb + h->cdgb + cgso) * ag0;
        c.gcsdb = -(h->cgdb + h->cbdb + h->cddb) * ag0;
        c.gcssb = (h->capbs + cgso - (h->cgsb + h->cbsb + h->cdsb)) * ag0;
        c.gcbdb = (h->cbdb - h->capbd) * ag0;
        c.gcbsb = (h->cbsb - h->capbs) * ag0;
        c.dxpart = 0.4;
        e.qdrn -= qgdo;
    } else {
        // In reverse mode the intrinsic capacitances belong to exchanged drain and source: the two
        // columns swap, and the stored drain row serves the source while the drain gets the
        // negative sum. Overlap and junction capacitances stay with their physical terminals.
        c.gcgdb = (h->cgsb - cgdo) * ag0;
        c.gcgsb = (h->cgdb - cgso) * ag0;
        c.gcdgb = -(h->cggb + h->cbgb + h->cdgb + cgdo) * ag0;
        c.gcddb = (h->capbd + cgdo - (h->cgsb + h->cbsb + h->cdsb)) * ag0;
        c.gcdsb = -(h->cgdb + h->cbdb + h->cddb) * ag0;
        c.gcsgb = (h->cdgb - cgso) * ag0;
        c.gcsdb = h->cdsb * ag0;
        c.gcssb = (h->cddb + h->capbs + cgso) * ag0;
        c.gcbdb = (h->cbsb - h->capbd) * ag0;
        c.gcbsb = (h->cbdb - h->capbs) * ag0;
        c.dxpart = 0.6;
        // In reverse mode qdrn arrives as the charge of the physical source. With its overlap part
        // added, the drain charge is what brings the four terminals to zero: qgate 10, qbulk -4
        // and qsrc -3 give -3.
        const double qsrc = e.qdrn - qgso;
        e.qdrn = -(e.qgate + e.qbulk + qsrc);
    }
    // The shares must add to 1: the gate loses the relaxation terms that drain and source gain by
    // these shares, so the gate, drain and source stamps of each term cancel.
    c.sxpart = 1.0 - c.dxpart;
    c.gcqgb = h->cqgb * ag0;
    c.gcqbb = h->cqbb * ag0;
    c.gcqdb = (forward ? h->cqdb : h->cqsb) * ag0;
    c.gcqsb = (forward ? h->cqsb : h->cqdb) * ag0;
    // No exchange of gtd and gts in reverse mode.
    const double t0 = h->tconst * e.qdef;
    h->gtg = t0 * h->cqgb;
    h->gtd = t0 * h->cqdb;
    h->gts = t0 * h->cqsb;
    h->gtb = t0 * h->cqbb;
}

// Step 14: the charge states and their integration; the charge-node state
// with unit capacitance. smallSignalStop when the small-signal operating
// point is stored.
ErrorCode BSIM3v0integrate(BSIM3v0eval& e, BSIM3v0chargeTerms& c, bool* smallSignalStop)
{
    double* s0 = e.state0;
    double* s1 = e.state1;
    CircuitRecord* circuit = e.circuit;
    const int base = e.here->head.header.stateBase;
    const int mode = circuit->mode;
    if (e.here->nqsMod) {
        s0[BSIM3V0_STATE_QCDUMP] = e.qdef;
        // The first transient step has no earlier charge, so the previous state is made equal and
        // the charge difference starts at zero.
        if (mode & initTransient)
            s1[BSIM3V0_STATE_QCDUMP] = e.qdef;
        if (ErrorCode error = CKTintegrateCharge(circuit, base + BSIM3V0_STATE_QCDUMP, &c.gqdef, &c.cqdef, 1.0))
            return error;
    }
    // The charge node is integrated before this return because gqdef and cqdef live in the fresh c
    // and would otherwise stay zero. The terminal charges and their currents keep the values
    // already in the state vector.
    if (e.bypassed)
        return ERR_OK;
    s0[BSIM3V0_STATE_QG] = e.qgate;
    // Each junction charge lies between the bulk and its diffusion, so what the bulk gains the
    // drain loses; the source's part is implied by the sum. The junction states must therefore be
    // current before this step.
    s0[BSIM3V0_STATE_QD] = e.qdrn - s0[BSIM3V0_STATE_QBD];
    s0[BSIM3V0_STATE_QB] = e.qbulk + s0[BSIM3V0_STATE_QBD] + s0[BSIM3V0_STATE_QBS];
    // The operating point needs only the stored charges and the instance's capacitances, so there
    // is no integration, and the flag makes the caller skip the equivalent currents and stamps.
    if (mode & initSmallSignal) {
        *smallSignalStop = true;
        return ERR_OK;
    }
    const int charges[] = { BSIM3V0_STATE_QB, BSIM3V0_STATE_QG, BSIM3V0_STATE_QD };
    if (mode & initTransient) {
        for (int slot : charges)
            s1[slot] = s0[slot];
    }
    // The conductances come from the explicit coefficients instead, so both outputs are discarded;
    // the integrated currents are picked up from the state vector afterwards.
    double unusedConductance = 0.0;
    double unusedCurrent = 0.0;
    for (int slot : charges) {
        if (ErrorCode error = CKTintegrateCharge(circuit, base + slot, &unusedConductance, &unusedCurrent, 0.0))
            return error;
    }
    return ERR_OK;
}

// Step 14: the equivalent charge currents.
void BSIM3v0chargeCurrents(BSIM3v0eval& e, BSIM3v0chargeTerms& c)
{
    const BSIM3v0instance* h = e.here;
    double* s0 = e.state0;
    // Voltages are taken from the bulk, hence the minus signs: vbd and vbs are bulk minus
    // terminal.
    const double tq = h->gtg * e.vgb - h->gtd * e.vbd - h->gts * e.vbs;
    // Current minus conductance times voltage, the part the matrix does not supply. With a state
    // current of 3 mA, gcggb 2 mS, vgb 1 V and the other terms zero, ceqqg is 1 mA.
    c.ceqqg = s0[BSIM3V0_STATE_CQG] - c.gcggb * e.vgb + c.gcgdb * e.vbd + c.gcgsb * e.vbs + tq;
    c.ceqqb = s0[BSIM3V0_STATE_CQB] - c.gcbgb * e.vgb + c.gcbdb * e.vbd + c.gcbsb * e.vbs;
    c.ceqqd = s0[BSIM3V0_STATE_CQD] - c.gcdgb * e.vgb + c.gcddb * e.vbd + c.gcdsb * e.vbs - c.dxpart * tq;
    c.cqcheq = s0[BSIM3V0_STATE_CQCHEQ] - (c.gcqgb * e.vgb - c.gcqdb * e.vbd - c.gcqsb * e.vbs) + tq;
    if (e.circuit->mode & initTransient) {
        double* s1 = e.state1;
        for (int slot : { BSIM3V0_STATE_CQB, BSIM3V0_STATE_CQG, BSIM3V0_STATE_CQD, BSIM3V0_STATE_CQCHEQ,
                 BSIM3V0_STATE_CQCDUMP })
            s1[slot] = s0[slot];
    }
}

// Step 15: no charges in this iteration.
void BSIM3v0noChargeTerms(BSIM3v0eval& e, BSIM3v0chargeTerms& c)
{
    BSIM3v0instance* h = e.here;
    // The stamp reads these from the instance, so values left by an earlier iteration with charges
    // must be cleared.
    h->gtg = h->gtd = h->gts = h->gtb = 0.0;
    c.dxpart = h->mode > 0 ? 0.4 : 0.6;
    c.sxpart = 1.0 - c.dxpart;
    const double leff = e.s->leff;
    // With nqsMod set, this is the only contribution to the charge node's diagonal here, because
    // gqdef is zero without integration.
    h->gtau = h->nqsMod ? 16.0 * e.s->u0temp * e.model->vtm / (leff * leff) : 0.0;
}

// Steps 16 and 17: the linearised currents and the stamps, times m.
void BSIM3v0stamp(BSIM3v0eval& e, const BSIM3v0chargeTerms& c)
{
    const BSIM3v0instance* h = e.here;
    const double t = e.t;
    const double gmin = e.circuit->gmin;
    double gm, gmbs, fwdSum, revSum, cdreq, ceqbd, ceqbs;
    double gbbdp, gbbsp, gbdpg = 0.0, gbdpdp = 0.0, gbdpb = 0.0, gbdpsp = 0.0;
    double gbspg = 0.0, gbspdp = 0.0, gbspb = 0.0, gbspsp = 0.0;
    // Minus this sum goes into the oriented source's column, so the substrate-current conductances
    // of a row add to zero.
    const double gbSum = h->gbgs + h->gbds + h->gbbs;
    if (h->mode >= 0) {
        gm = h->gm, gmbs = h->gmbs, fwdSum = gm + gmbs, revSum = 0.0;
        cdreq = t * (e.cdrain - h->gds * e.vds - gm * e.vgs - gmbs * e.vbs);
        ceqbs = -h->csub, ceqbd = 0.0;
        gbbdp = -h->gbds, gbbsp = gbSum;
        gbspg = h->gbgs, gbspdp = h->gbds, gbspb = h->gbbs, gbspsp = -gbSum;
    } else {
        // The locals are negated, so revSum comes out as the positive sum of the instance's gm and
        // gmbs: 2 mS and 0.5 mS give 2.5 mS.
        gm = -h->gm, gmbs = -h->gmbs, fwdSum = 0.0, revSum = -(gm + gmbs);
        // The oriented source is the physical drain, so the controlling voltages are vgd, vbd and
        // -vds. With cdrain 5 mA, gm 2 mS, gds 0.1 mS, vgd 2 V, vds -1 V and vbd 0, the bracket is
        // 5 - 0.1 - 4 = 0.9 mA.
        cdreq = -t * (e.cdrain + h->gds * e.vds + gm * e.vgd + gmbs * e.vbd);
        ceqbs = 0.0, ceqbd = -h->csub;
        gbbdp = gbSum, gbbsp = -h->gbds;
        gbdpg = h->gbgs, gbdpsp = h->gbds, gbdpb = h->gbbs, gbdpdp = -gbSum;
    }
    const double junctionS = h->cbs - (h->gbs - gmin) * e.vbs;
    const double junctionD = h->cbd - (h->gbd - gmin) * e.vbd;
    double ceqqg = c.ceqqg, ceqqb = c.ceqqb, ceqqd = c.ceqqd, cqcheq = c.cqcheq;
    // Voltages and currents are held in the n-channel sense, so a p-channel device flips its
    // equivalent currents. Conductances keep their sign, as voltage and current both flip, and
    // cdreq already carries t.
    if (t > 0.0) {
        ceqbs += junctionS;
        ceqbd += junctionD;
    } else {
        ceqbs = -ceqbs - junctionS;
        ceqbd = -ceqbd - junctionD;
        ceqqg = -ceqqg, ceqqb = -ceqqb, ceqqd = -ceqqd, cqcheq = -cqcheq;
    }
    const double m = h->m;
    const double gd = h->drainConductance;
    const double gs = h->sourceConductance;
    const int* n = h->head.header.terminalNodes;
    double* rhs = e.circuit->rhs;
    rhs[n[MOS_GATE_TERMINAL]] -= m * ceqqg;
    rhs[n[MOS_BULK_TERMINAL]] -= m * (ceqbs + ceqbd + ceqqb);
    rhs[h->head.drainPrimeNode] += m * (ceqbd - cdreq - ceqqd);
    // The source takes the opposite of what gate, bulk and drain receive, so the four entries add
    // to zero.
    rhs[h->head.sourcePrimeNode] += m * (cdreq + ceqbs + ceqqg + ceqqb + ceqqd);
    rhs[h->chargeNode] += m * (cqcheq - c.cqdef);
    SparseElement* const* el = h->elements;
    el[BSIM3V0_DD]->Re += m * gd;
    el[BSIM3V0_GG]->Re += m * (c.gcggb - h->gtg);
    el[BSIM3V0_SS]->Re += m * gs;
    el[BSIM3V0_BB]->Re += m * (h->gbd + h->gbs - c.gcbgb - c.gcbdb - c.gcbsb - h->gbbs);
    el[BSIM3V0_DPDP]->Re += m * (gd + h->gds + h->gbd + revSum + c.gcddb + c.dxpart * h->gtd + gbdpdp);
    el[BSIM3V0_SPSP]->Re += m * (gs + h->gds + h->gbs + fwdSum + c.gcssb + c.sxpart * h->gts + gbspsp);
    el[BSIM3V0_DDP]->Re -= m * gd;
    // The coefficients are derivatives against bulk-referred voltages, so the bulk column takes
    // minus the sum of the row's capacitive terms; moving all nodes together then drives no
    // capacitive current.
    el[BSIM3V0_GB]->Re -= m * (c.gcggb + c.gcgdb + c.gcgsb + h->gtb);
    el[BSIM3V0_GDP]->Re += m * (c.gcgdb - h->gtd);
    el[BSIM3V0_GSP]->Re += m * (c.gcgsb - h->gts);
    el[BSIM3V0_SSP]->Re -= m * gs;
    el[BSIM3V0_BG]->Re += m * (c.gcbgb - h->gbgs);
    el[BSIM3V0_BDP]->Re += m * (c.gcbdb - h->gbd + gbbdp);
    el[BSIM3V0_BSP]->Re += m * (c.gcbsb - h->gbs + gbbsp);
    el[BSIM3V0_DPD]->Re -= m * gd;
    el[BSIM3V0_DPG]->Re += m * (gm + c.gcdgb + c.dxpart * h->gtg + gbdpg);
    el[BSIM3V0_DPB]->Re -=
        m * (h->gbd - gmbs + c.gcdgb + c.gcddb + c.gcdsb - c.dxpart * h->gtb - gbdpb);
    el[BSIM3V0_DPSP]->Re -= m * (h->gds + fwdSum - c.gcdsb - c.dxpart * h->gts - gbdpsp);
    el[BSIM3V0_SPG]->Re += m * (c.gcsgb - gm + c.sxpart * h->gtg + gbspg);
    el[BSIM3V0_SPS]->Re -= m * gs;
    el[BSIM3V0_SPB]->Re -=
        m * (h->gbs + gmbs + c.gcsgb + c.gcsdb + c.gcssb - c.sxpart * h->gtb - gbspb);
    el[BSIM3V0_SPDP]->Re -= m * (h->gds + revSum - c.gcsdb - c.sxpart * h->gtd - gbspdp);
    el[BSIM3V0_QQ]->Re += m * (c.gqdef + h->gtau);
    el[BSIM3V0_DPQ]->Re += m * c.dxpart * h->gtau;
    el[BSIM3V0_SPQ]->Re += m * c.sxpart * h->gtau;
    el[BSIM3V0_GQ]->Re -= m * h->gtau;
    el[BSIM3V0_QG]->Re += m * (h->gtg - c.gcqgb);
    el[BSIM3V0_QDP]->Re += m * (h->gtd - c.gcqdb);
    el[BSIM3V0_QSP]->Re += m * (h->gts - c.gcqsb);
    el[BSIM3V0_QB]->Re += m * (h->gtb - c.gcqbb);
}

} // namespace

// Runs before the charge steps, which read capbs, capbd and the two charge states. A bypassed
// evaluation does not come here and reuses the stored ones.
void BSIM3v0junctionCharges(BSIM3v0eval& e)
{
    const BSIM3v0model* m = e.model;
    const BSIM3v0instance* h = e.here;
    double qbs, qbd;
    BSIM3v0junctionSide(m, e.vbs, m->cj * h->as, m->cjsw * h->ps, &qbs, &e.here->capbs);
    BSIM3v0junctionSide(m, e.vbd, m->cj * h->ad, m->cjsw * h->pd, &qbd, &e.here->capbd);
    e.state0[BSIM3V0_STATE_QBS] = qbs;
    e.state0[BSIM3V0_STATE_QBD] = qbd;
}

ErrorCode BSIM3v0chargesAndStamps(BSIM3v0eval& e, bool withCharges)
{
    BSIM3v0chargeTerms c {};
    if (withCharges) {
        BSIM3v0chargeConductances(e, c);
        bool smallSignalStop = false;
        // An error leaves before the stamp, so the matrix and right-hand side hold nothing of this
        // evaluation.
        if (ErrorCode error = BSIM3v0integrate(e, c, &smallSignalStop))
            return error;
        if (smallSignalStop)
            return ERR_OK;
        BSIM3v0chargeCurrents(e, c);
    } else {
        BSIM3v0noChargeTerms(e, c);
    }
    BSIM3v0stamp(e, c);
    return ERR_OK;
}
