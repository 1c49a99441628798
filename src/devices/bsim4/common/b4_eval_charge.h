// The last stage of a BSIM4 evaluation: the NQS channel charge, the
// saved charges and their integration, the capacitance conductances, the
// equivalent currents and the stamp values (times m) that the serial stamp
// adds to the matrix and right-hand side.
#pragma once

#include "devices/bsim4/common/b4_eval.h"

#include "circuit/integrate.h"

#include <cmath>


// Gate oxide capacitance over the whole channel area, all fingers included. It is the same product
// that B4intrinsicCharges forms as CoxWL, so charges of the two can be compared and divided
// directly. The NQS code divides by it, so it must not be zero there.
template <class K>
double B4coxWL(const B4eval<K>& e)
{
    return e.model->coxe * e.s->weffCV * e.here->nf * e.s->leffCV;
}

// The terminal charges of this point (overlap and intrinsic parts).
template <class K>
void B4terminalCharges(B4eval<K>& e)
{
    const auto* h = e.here;
    const double cgbo = e.s->cgboTotal;
    const double qgb = cgbo * e.vgb;
    // With rgatemod 3 the overlap and gate-to-bulk charges belong to a separate mid gate node and
    // qgmid carries them; the gate terminal then holds intrinsic charge only. Otherwise qgmid
    // stays 0 and the gate takes them.
    const bool mid = h->rgatemod == 3;
    const double qgmb = cgbo * e.vgmb;
    e.qgmid = mid ? h->qgdoEff + h->qgsoEff + qgmb : 0.0;
    // The channel charge is left out here because B4nonQuasiStatic gives it to the charge node.
    // What remains cancels by itself: the gate or mid gate holds qgdo + qgso + qgb, and bulk,
    // drain and source hold the three negatives.
    if (h->trnqsmod) {
        e.qgTerm = mid ? 0.0 : h->qgdoEff + h->qgsoEff + qgb;
        e.qbTerm = mid ? -qgmb : -qgb;
        e.qdTerm = -h->qgdoEff;
        e.qsTerm = -h->qgsoEff;
        return;
    }
    e.qgTerm = mid ? e.qgate : e.qgate + h->qgdoEff + h->qgsoEff + qgb;
    e.qbTerm = mid ? e.qbulk - qgmb : e.qbulk - qgb;
    const double midPart = mid ? e.qgmid : 0.0;
    // qdrn is computed in the mode frame, so in reverse mode it belongs to the external source.
    // The remaining terminal is the negated sum of the others, which makes the total charge zero
    // whichever way the device conducts.
    if (h->modeSign > 0) {
        e.qdTerm = e.qdrn - h->qgdoEff;
        e.qsTerm = -(e.qgTerm + midPart + e.qbTerm + e.qdTerm);
    } else {
        e.qsTerm = e.qdrn - h->qgsoEff;
        e.qdTerm = -(e.qgTerm + midPart + e.qbTerm + e.qsTerm);
    }
}

// The shares of the channel charge of the NQS form (step 4, trnqsmod).
template <class K>
void B4partition(const B4eval<K>& e, B4terms& t)
{
    const auto* h = e.here;
    double share = 0.0, dd = 0.0, dg = 0.0, ds = 0.0, db = 0.0;
    // Near zero channel charge the quotient qdrn / qchqs is meaningless, so below 1e-5 V times
    // CoxWL a constant share is used and the slopes stay 0. In the mode frame an xpart below 0.5
    // gives the drain 0.4 and the source 0.6, above 0.5 gives 0 and 1, and exactly 0.5 gives equal
    // halves.
    if (std::fabs(h->qchqs) <= 1.0e-5 * B4coxWL(e)) {
        const double xpart = e.model->xpart;
        share = xpart < 0.5 ? 0.4 : xpart > 0.5 ? 0.0 : 0.5;
    } else {
        // The share uses the qchqs that B4nqsCharge stored, so that step has to come first. The
        // slopes below follow the quotient rule: cdd + Csd equals -(cgd + cbd), the drain slope of
        // the channel charge, and likewise for gate and source.
        share = e.qdrn / h->qchqs;
        const double Csd = -(h->cgd + h->cdd + h->cbd);
        const double Csg = -(h->cgg + h->cdg + h->cbg);
        const double Css = -(h->cgs + h->cds + h->cbs);
        dd = (h->cdd - share * (h->cdd + Csd)) / h->qchqs;
        dg = (h->cdg - share * (h->cdg + Csg)) / h->qchqs;
        ds = (h->cds - share * (h->cds + Css)) / h->qchqs;
        // Shifting all four terminal voltages together must not change the share, so the bulk
        // slope is the negated sum of the other three.
        db = -(dd + dg + ds);
    }
    // Maps the mode-frame share to the external terminals. In reverse mode it goes to the source,
    // and its drain and source slopes trade places as well. The two shares add up to 1, so the
    // slopes of one are the negatives of the other's.
    if (h->modeSign > 0) {
        t.dxpart = share;
        t.ddxpart_dVd = dd;
        t.ddxpart_dVg = dg;
        t.ddxpart_dVs = ds;
        t.ddxpart_dVb = db;
        t.sxpart = 1.0 - share;
        t.dsxpart_dVd = -dd;
        t.dsxpart_dVg = -dg;
        t.dsxpart_dVs = -ds;
        t.dsxpart_dVb = -db;
    } else {
        t.sxpart = share;
        t.dsxpart_dVd = ds;
        t.dsxpart_dVg = dg;
        t.dsxpart_dVs = dd;
        t.dsxpart_dVb = db;
        t.dxpart = 1.0 - share;
        t.ddxpart_dVd = -ds;
        t.ddxpart_dVg = -dg;
        t.ddxpart_dVs = -dd;
        t.ddxpart_dVb = -db;
    }
}

// Step 4: the capacitances times ag0, quasi-static form.
template <class K>
void B4quasiStatic(const B4eval<K>& e, B4terms& t, double ag0)
{
    const auto* h = e.here;
    const double cgdo = h->cgdoEff, cgso = h->cgsoEff, cgbo = e.s->cgboTotal;
    const bool mid = h->rgatemod == 3;
    const bool fwd = h->modeSign > 0;
    if (mid) {
        t.gcggb = h->cgg * ag0;
        t.gcgdb = (fwd ? h->cgd : h->cgs) * ag0;
        t.gcgsb = (fwd ? h->cgs : h->cgd) * ag0;
        // In reverse mode the external drain is the mode-frame source, whose gate slope is not
        // read from storage but formed as -(cgg + cbg + cdg), since the four charges sum to zero.
        // The same identity supplies the other source-row entries below.
        t.gcdgb = (fwd ? h->cdg : -(h->cgg + h->cbg + h->cdg)) * ag0;
        t.gcsgb = (fwd ? -(h->cgg + h->cbg + h->cdg) : h->cdg) * ag0;
        t.gcbgb = h->cbg * ag0;
        t.gcgmgmb = (cgdo + cgso + cgbo) * ag0;
        t.gcgmdb = -cgdo * ag0;
        t.gcgmsb = -cgso * ag0;
        t.gcgmbb = -cgbo * ag0;
        t.gcdgmb = t.gcgmdb;
        t.gcsgmb = t.gcgmsb;
        t.gcbgmb = t.gcgmbb;
    } else {
        // Without a mid gate node the overlap capacitances are folded into the gate, drain, source
        // and bulk entries, and the mid gate entries must be zero so that nothing is counted
        // twice.
        t.gcggb = (h->cgg + cgdo + cgso + cgbo) * ag0;
        t.gcgdb = ((fwd ? h->cgd : h->cgs) - cgdo) * ag0;
        t.gcgsb = ((fwd ? h->cgs : h->cgd) - cgso) * ag0;
        t.gcdgb = (fwd ? h->cdg - cgdo : -(h->cgg + h->cbg + h->cdg + cgdo)) * ag0;
        t.gcsgb = (fwd ? -(h->cgg + h->cbg + h->cdg + cgso) : h->cdg - cgso) * ag0;
        t.gcbgb = (h->cbg - cgbo) * ag0;
        t.gcgmgmb = t.gcgmdb = t.gcgmsb = t.gcgmbb = 0.0;
        t.gcdgmb = t.gcsgmb = t.gcbgmb = 0.0;
    }
    if (fwd) {
        // The drain diagonal adds the junction and overlap capacitances to the intrinsic one. In
        // reverse mode the intrinsic parts of the drain and source rows swap, while capbd, capbs,
        // cgdo and cgso stay with their physical side.
        t.gcddb = (h->cdd + h->capbd + cgdo) * ag0;
        t.gcdsb = h->cds * ag0;
        t.gcsdb = -(h->cgd + h->cbd + h->cdd) * ag0;
        t.gcssb = (h->capbs + cgso - (h->cgs + h->cbs + h->cds)) * ag0;
        t.dxpart = 0.4;
        t.sxpart = 0.6;
    } else {
        t.gcddb = (h->capbd + cgdo - (h->cgs + h->cbs + h->cds)) * ag0;
        t.gcdsb = -(h->cgd + h->cbd + h->cdd) * ag0;
        t.gcsdb = h->cds * ag0;
        t.gcssb = (h->cdd + h->capbs + cgso) * ag0;
        t.dxpart = 0.6;
        t.sxpart = 0.4;
    }
    // The bulk entry balances the row, so equal voltages on all nodes give no charge current. The
    // other rows below are closed by the same rule.
    t.gcgbb = -(t.gcggb + t.gcgdb + t.gcgsb);
    // Without a body network the junction capacitances connect to the bulk node itself. With one,
    // they move to gcdbdb and gcsbsb, and the bulk entries must leave them out.
    if (!h->rbodymod) {
        t.gcdbb = -(t.gcdgb + t.gcddb + t.gcdsb + t.gcdgmb);
        t.gcsbb = -(t.gcsgb + t.gcsdb + t.gcssb + t.gcsgmb);
        t.gcbdb = ((fwd ? h->cbd : h->cbs) - h->capbd) * ag0;
        t.gcbsb = ((fwd ? h->cbs : h->cbd) - h->capbs) * ag0;
        t.gcdbdb = t.gcsbsb = 0.0;
    } else {
        t.gcdbdb = -h->capbd * ag0;
        t.gcsbsb = -h->capbs * ag0;
        t.gcbdb = (fwd ? h->cbd : h->cbs) * ag0;
        t.gcbsb = (fwd ? h->cbs : h->cbd) * ag0;
        if (fwd) {
            // This is the balanced drain row without its junction part: in cdg - cgdo + cdd +
            // capbd + cgdo + cds the overlaps cancel, and capbd is matched by gcdbdb. The source
            // line reaches the same result by adding capbs back.
            t.gcdbb = -(h->cdd + h->cdg + h->cds) * ag0;
            t.gcsbb = -(t.gcsgb + t.gcsdb + t.gcssb + t.gcsgmb) + h->capbs * ag0;
        } else {
            t.gcdbb = -(t.gcdgb + t.gcddb + t.gcdsb + t.gcdgmb) + h->capbd * ag0;
            t.gcsbb = -(h->cdd + h->cdg + h->cds) * ag0;
        }
    }
    t.gcbbb = -(t.gcbgb + t.gcbdb + t.gcbsb + t.gcbgmb);
}

// Step 4: the NQS form (trnqsmod): the channel charge sits on the charge
// node; the terminals keep the overlap and junction parts.
template <class K>
void B4nonQuasiStatic(B4eval<K>& e, B4terms& t, double ag0)
{
    auto* h = e.here;
    const double cgdo = h->cgdoEff, cgso = h->cgsoEff, cgbo = e.s->cgboTotal;
    const bool fwd = h->modeSign > 0;
    // The charge node unknown is scaled by 1e-9, and gtau is 1e-9 * gcrg / CoxWL. T0 times a slope
    // of gcrg is therefore the slope of the current qdef * gtau with respect to that voltage.
    const double T0 = e.qdef * 1.0e-9 / B4coxWL(e);
    t.ggtg = h->gtg = T0 * h->gcrgG;
    t.ggtd = h->gtd = T0 * (fwd ? h->gcrgD : h->gcrgS);
    t.ggts = h->gts = T0 * (fwd ? h->gcrgS : h->gcrgD);
    t.ggtb = h->gtb = T0 * h->gcrgB;
    t.gqdef = 1.0e-9 * ag0;
    // The slopes of the channel charge come from B4nqsCharge in the mode frame, so only the drain
    // and source ones need swapping in reverse mode.
    t.gcqgb = h->cqgb * ag0;
    t.gcqbb = h->cqbb * ag0;
    t.gcqdb = (fwd ? h->cqdb : h->cqsb) * ag0;
    t.gcqsb = (fwd ? h->cqsb : h->cqdb) * ag0;
    B4partition(e, t);
    if (h->rgatemod == 3) {
        t.gcgmgmb = (cgdo + cgso + cgbo) * ag0;
        t.gcgmdb = -cgdo * ag0;
        t.gcgmsb = -cgso * ag0;
        t.gcgmbb = -cgbo * ag0;
        t.gcdgmb = t.gcgmdb;
        t.gcsgmb = t.gcgmsb;
        t.gcbgmb = t.gcgmbb;
        // The gate row is empty here: the channel charge sits on the charge node and the overlaps
        // sit on the mid gate.
        t.gcggb = t.gcgdb = t.gcgsb = t.gcgbb = t.gcdgb = t.gcsgb = t.gcbgb = 0.0;
    } else {
        t.gcggb = (cgdo + cgso + cgbo) * ag0;
        t.gcgdb = t.gcdgb = -cgdo * ag0;
        t.gcgsb = t.gcsgb = -cgso * ag0;
        t.gcgbb = t.gcbgb = -cgbo * ag0;
        t.gcgmgmb = t.gcgmdb = t.gcgmsb = t.gcgmbb = 0.0;
        t.gcdgmb = t.gcsgmb = t.gcbgmb = 0.0;
    }
    t.gcddb = (h->capbd + cgdo) * ag0;
    t.gcssb = (h->capbs + cgso) * ag0;
    // Only overlap and junction capacitance remains on the terminals, and neither couples drain
    // and source directly.
    t.gcdsb = t.gcsdb = 0.0;
    if (!h->rbodymod) {
        t.gcdbb = -(t.gcdgb + t.gcddb + t.gcdgmb);
        t.gcsbb = -(t.gcsgb + t.gcssb + t.gcsgmb);
        t.gcbdb = -h->capbd * ag0;
        t.gcbsb = -h->capbs * ag0;
        t.gcdbdb = t.gcsbsb = 0.0;
    } else {
        // With a body network the drain row already balances without a bulk entry: -cgdo + (capbd
        // + cgdo) - capbd is 0. The source row does the same.
        t.gcdbb = t.gcsbb = t.gcbdb = t.gcbsb = 0.0;
        t.gcdbdb = -h->capbd * ag0;
        t.gcsbsb = -h->capbs * ag0;
    }
    t.gcbbb = -(t.gcbgb + t.gcbdb + t.gcbsb + t.gcbgmb);
}

// Step 8: no charges.
template <class K>
void B4noCharges(B4eval<K>& e, B4terms& t)
{
    auto* h = e.here;
    // Clearing the whole structure leaves each charge conductance and equivalent current at zero.
    // Only the default shares, swapped by direction, and gtau are set afterwards; gtau is needed
    // because B4nqsCharge returns early when no charge model was evaluated.
    t = B4terms {};
    const bool fwd = h->modeSign > 0;
    t.dxpart = fwd ? 0.4 : 0.6;
    t.sxpart = fwd ? 0.6 : 0.4;
    h->gtau = h->trnqsmod ? 1.0e-9 * h->gcrg / B4coxWL(e) : 0.0;
}

// Integrates the given charge slots in order; the first failure's code.
template <class K>
ErrorCode B4integrate(const B4eval<K>& e, const int* slots, int count)
{
    const int base = e.here->header.stateBase;
    for (int k = 0; k < count; k++) {
        // The returned conductance and current are dropped, because the conductances are built
        // from ag0 and the currents are read back from the state vector in B4chargeCurrents. Slot
        // numbers are relative to the instance, hence the base.
        double g = 0.0;
        double i = 0.0;
        if (ErrorCode code = CKTintegrateChargeCode(e.circuit, base + slots[k], &g, &i, 0.0))
            return code;
    }
    return ERR_OK;
}

// The charge slots of this instance in integration order; their count.
template <class H>
int B4chargeSlots(const H* h, int* slots)
{
    // The caller's array must hold six entries: three fixed, one for the mid gate and two for the
    // body junctions. The source charge is stored but not listed, so it is not integrated.
    int n = 0;
    slots[n++] = B4_STATE_QB;
    slots[n++] = B4_STATE_QG;
    slots[n++] = B4_STATE_QD;
    if (h->rgatemod == 3)
        slots[n++] = B4_STATE_QGMID;
    if (h->rbodymod) {
        slots[n++] = B4_STATE_QBS;
        slots[n++] = B4_STATE_QBD;
    }
    return n;
}

// Step 6 before the integration: the terminal charges into their slots.
template <class K>
void B4storeCharges(B4eval<K>& e)
{
    double* s0 = e.state0;
    s0[B4_STATE_QG] = e.qgTerm;
    // B4junctionCharges must already have filled the QBD and QBS slots. A junction charge counts
    // positive on the bulk side, so it is taken off the drain or source and added to the bulk,
    // except with a body network, where it is integrated separately.
    s0[B4_STATE_QD] = e.qdTerm - s0[B4_STATE_QBD];
    s0[B4_STATE_QS] = e.qsTerm - s0[B4_STATE_QBS];
    if (e.here->rgatemod == 3)
        s0[B4_STATE_QGMID] = e.qgmid;
    s0[B4_STATE_QB] = e.here->rbodymod ? e.qbTerm : e.qbTerm + s0[B4_STATE_QBD] + s0[B4_STATE_QBS];
}

// Copies the given slots (and their current slot when `currents`) into the
// previous point (initTransient).
template <class K>
void B4copyToPrevious(B4eval<K>& e, const int* slots, int count, int offset)
{
    // Offset 0 copies the charge and offset 1 the current stored right after it.
    for (int k = 0; k < count; k++)
        e.state1[slots[k] + offset] = e.state0[slots[k] + offset];
}

// Step 7: the equivalent charge currents.
template <class K>
void B4chargeCurrents(B4eval<K>& e, B4terms& t)
{
    const auto* h = e.here;
    const double* s0 = e.state0;
    // Each equivalent current is the integrated current minus conductance times voltage. The
    // voltages vbd and vbs are measured from bulk to terminal, so their terms appear with a plus
    // sign: gcgdb = -1e-3 and vbd = -1 add +1e-3.
    t.ceqqg = s0[B4_STATE_CQG] - t.gcggb * e.vgb + t.gcgdb * e.vbd + t.gcgsb * e.vbs;
    // With a body network gcdbdb is -capbd * ag0, so adding it to gcddb removes the junction from
    // the vbd term, and the next term applies it at the junction's own voltage instead.
    t.ceqqd = s0[B4_STATE_CQD] - t.gcdgb * e.vgb - t.gcdgmb * e.vgmb + (t.gcddb + t.gcdbdb) * e.vbd
        - t.gcdbdb * e.vbdJct + t.gcdsb * e.vbs;
    t.ceqqb = s0[B4_STATE_CQB] - t.gcbgb * e.vgb - t.gcbgmb * e.vgmb + t.gcbdb * e.vbd + t.gcbsb * e.vbs;
    t.ceqqgmid = h->rgatemod == 3
        ? s0[B4_STATE_CQGMID] + t.gcgmdb * e.vbd + t.gcgmsb * e.vbs - t.gcgmgmb * e.vgmb
        : 0.0;
    if (h->rbodymod) {
        t.ceqqjs = s0[B4_STATE_CQBS] + t.gcsbsb * e.vbsJct;
        t.ceqqjd = s0[B4_STATE_CQBD] + t.gcdbdb * e.vbdJct;
    }
    if (h->trnqsmod) {
        // T0 is the bias-dependent part of the channel current qdef * gtau, and T1 is that current
        // itself, which multiplies the slopes of the drain share. The CQCDUMP and CQCHEQ currents
        // read below must have been integrated before this point.
        const double T0 = t.ggtg * e.vgb - t.ggtd * e.vbd - t.ggts * e.vbs;
        const double T1 = e.qdef * h->gtau;
        t.ceqqg += T0;
        t.ceqqd -= t.dxpart * T0 + T1 * (t.ddxpart_dVg * e.vgb - t.ddxpart_dVd * e.vbd - t.ddxpart_dVs * e.vbs);
        t.cqdef = s0[B4_STATE_CQCDUMP] - t.gqdef * e.qdef;
        t.cqcheq = s0[B4_STATE_CQCHEQ] - (t.gcqgb * e.vgb - t.gcqdb * e.vbd - t.gcqsb * e.vbs) + T0;
    }
}

// Steps 4 to 7 with charges; the code of a failed integration.
template <class K>
ErrorCode B4chargeTerms(B4eval<K>& e, B4terms& t)
{
    auto* h = e.here;
    const int mode = e.circuit->mode;
    const double ag0 = e.circuit->integCoeffs[0];
    // A bypassed evaluation takes the intrinsic charges kept by the last full one, and the overlap
    // values on the instance are likewise reused. Either way they must be in place before
    // B4terminalCharges runs.
    if (!e.bypassed)
        B4overlapCharges(e);
    else {
        e.qgate = h->qg;
        e.qbulk = h->qb;
        e.qdrn = h->qd;
    }
    B4terminalCharges(e);
    if (h->trnqsmod)
        B4nonQuasiStatic(e, t, ag0);
    else
        B4quasiStatic(e, t, ag0);
    // The charge of the NQS node is integrated even on a bypassed evaluation, and ahead of the
    // small-signal exit. At the first transient point the previous value is set equal to the
    // present one.
    if (h->trnqsmod) {
        e.state0[B4_STATE_QCDUMP] = e.qdef * 1.0e-9;
        if (mode & initTransient)
            e.state1[B4_STATE_QCDUMP] = e.state0[B4_STATE_QCDUMP];
        const int slot = B4_STATE_QCDUMP;
        if (ErrorCode code = B4integrate(e, &slot, 1))
            return code;
    }
    int slots[6];
    const int count = B4chargeSlots(h, slots);
    if (!e.bypassed) {
        // The order matters: charges are stored first, then copied to the previous point, then
        // integrated. When bypassed, the charges and currents already in state0 are left as they
        // are.
        B4storeCharges(e);
        if (mode & initSmallSignal)
            return ERR_SKIP_REST;
        if (mode & initTransient)
            B4copyToPrevious(e, slots, count, 0);
        if (ErrorCode code = B4integrate(e, slots, count))
            return code;
    }
    B4chargeCurrents(e, t);
    // The currents exist only after the integration, so they need this second copy, one slot above
    // the charges.
    if (mode & initTransient)
        B4copyToPrevious(e, slots, count, 1);
    return ERR_OK;
}


// Step 1: the NQS channel charge.
template <class K>
ErrorCode B4nqsCharge(B4eval<K>& e)
{
    auto* h = e.here;
    if (!e.chargeModel || (!h->trnqsmod && !h->acnqsmod))
        return ERR_OK;
    // By charge neutrality this is the sum of the drain and source charges. The cq slopes are its
    // derivatives in the mode frame, and B4intrinsicCharges must have run to supply them.
    const double qcheq = -(e.qbulk + e.qgate);
    h->qchqs = qcheq;
    h->cqgb = -(h->cgg + h->cbg);
    h->cqdb = -(h->cgd + h->cbd);
    h->cqsb = -(h->cgs + h->cbs);
    h->cqbb = -(h->cqgb + h->cqdb + h->cqsb);
    // T1 is the relaxation rate of the channel. With gcrg = 1e-3 and CoxWL = 1e-15, T1 is 1e12,
    // gtau is 1e3 after scaling and taunet is 1e-12 seconds.
    const double T1 = h->gcrg / B4coxWL(e);
    h->gtau = 1.0e-9 * T1;
    if (h->acnqsmod)
        h->taunet = 1.0 / T1;
    e.state0[B4_STATE_QCHEQ] = qcheq;
    if (e.circuit->mode & initTransient)
        e.state1[B4_STATE_QCHEQ] = qcheq;
    // Only the transient form integrates the charge; acnqsmod alone stops after storing it and
    // taunet.
    if (h->trnqsmod) {
        const int slot = B4_STATE_QCHEQ;
        return B4integrate(e, &slot, 1);
    }
    return ERR_OK;
}

// Steps 4 to 10 (bsim4v6_eval_values.cpp forms the stamp values).
template <class K>
ErrorCode B4chargesAndStamps(B4eval<K>& e, bool withCharges)
{
    B4terms t {};
    if (withCharges) {
        const ErrorCode code = B4chargeTerms(e, t);
        if (code == ERR_SKIP_REST)
            return ERR_OK; // initSmallSignal: the capacitances are stored, no stamp value is touched
        if (code)
            return code;
    } else {
        B4noCharges(e, t);
    }
    B4stampValues(e, t);
    return ERR_OK;
}
