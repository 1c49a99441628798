// The BSIM3v1 load: every owned instance evaluated and stamped in list
// order. After the currents and intrinsic charges (bsim3v1_eval*.cpp): the
// non-quasi-static charge, the drain current, the junction charges, the
// convergence count and voltage states, the overlap charges, their
// integration and the stamp, every stamp times m.
#include "devices/bsim3/bsim3v1/bsim3v1_eval.h"
#include "devices/bsim3/common/b3_constants.h"

#include "circuit/integrate.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

// The equivalent capacitive conductances and charge currents of one load.
struct BSIM3v1companion {
    // A gc value is a capacitance times integCoeffs[0]; the first letter after gc is the row
    // (gate, bulk, drain, source), the next the column. The bulk column is not kept: the stamp
    // forms it as minus the sum of the other three.
    double gcggb, gcgdb, gcgsb, gcbgb, gcbdb, gcbsb, gcdgb, gcddb, gcdsb, gcsgb, gcsdb, gcssb;
    // The charge node's row does keep its bulk entry, since cqbb is worked out beforehand.
    double gcqgb, gcqdb, gcqsb, gcqbb;
    double ceqqg, ceqqb, ceqqd, cqcheq, cqdef, gqdef;
    // Shares of the charge node's current given to the drain and source terminals; they add up to
    // 1.
    double dxpart, sxpart;
};

// Step 26, the non-quasi-static charge: the channel charge moves to the
// charge node, the intrinsic capacitances to its row.
ErrorCode BSIM3v1nqsCharge(BSIM3v1eval& e)
{
    BSIM3v0instance* v = e.here;
    // With the cq derivatives at zero, the gtg, gtb, gtd and gts formed later are zero too,
    // whatever tconst still holds.
    if (!v->nqsMod || !e.chargeNeeded || e.model->xpart < 0.0) {
        v->cqgb = v->cqdb = v->cqsb = v->cqbb = v->gtau = 0.0;
        return ERR_OK;
    }
    const BSIM3v1sizeParams* s = e.s;
    // Channel charge by neutrality, the opposite of gate plus bulk. It must be taken before the
    // next line clears both; from then on the terminal charges hold only what the overlaps and
    // junctions add.
    const double qcheq = -(e.qbulk + e.qgate);
    e.qgate = e.qbulk = e.qdrn = 0.0;
    // The derivatives of qcheq need the intrinsic capacitances, so these four lines must run
    // before those are zeroed.
    v->cqgb = -(v->cggb + v->cbgb);
    v->cqdb = -(v->cgdb + v->cbdb);
    v->cqsb = -(v->cgsb + v->cbsb);
    // The four derivatives sum to zero, so moving all terminals by the same voltage leaves the
    // channel charge unchanged.
    v->cqbb = -(v->cqgb + v->cqdb + v->cqsb);
    v->cggb = v->cgdb = v->cgsb = v->cbgb = v->cbdb = v->cbsb = v->cdgb = v->cddb = v->cdsb = 0.0;
    const double t0 = s->leffCV * s->leffCV;
    const double coxWL = e.model->cox * s->weffCV * s->leffCV;
    v->tconst = s->elm * s->u0temp / coxWL / t0;
    // tconst follows the sign of qcheq and is zero with it, which makes gtg and its companions
    // change sign with the channel charge.
    if (qcheq == 0.0)
        v->tconst = 0.0;
    else if (qcheq < 0.0)
        v->tconst = -v->tconst;
    // The second term does not depend on the charge, so gtau does not vanish when qcheq is zero.
    v->gtau = std::fabs(v->tconst * qcheq) + 16.0 * s->u0temp * e.model->vtm / t0;
    e.state0[BSIM3V0_STATE_QCHEQ] = qcheq;
    // At the first transient step the previous charge is set equal to the present one, so the
    // integration sees no jump from an unset state.
    if (e.circuit->mode & initTransient)
        e.state1[BSIM3V0_STATE_QCHEQ] = qcheq;
    // Both outputs are dropped: the capacitance passed is 0.0, and the conductances come from the
    // cq derivatives instead. The current is picked up later from the CQCHEQ slot.
    double g, c;
    return CKTintegrateCharge(e.circuit, v->head.header.stateBase + BSIM3V0_STATE_QCHEQ, &g, &c, 0.0);
}

// One junction's charge and capacitance by its three parts (bottom,
// sidewall, gate-side sidewall): zero-bias capacitance, potential, grading.
void BSIM3v1junctionCharge(
    double v, const double (&c)[3], const double (&phi)[3], const double (&mj)[3], double* charge, double* capacitance)
{
    *charge = 0.0;
    *capacitance = 0.0;
    if (v == 0.0) {
        *capacitance = c[0] + c[1] + c[2];
        return;
    }
    for (int k = 0; k < 3; k++) {
        // Reverse bias follows the power law; forward bias extends it with a capacitance linear in
        // v. Both give c at v = 0 with slope c * mj / phi, so the join is smooth and no power of a
        // negative arg is taken above phi.
        if (v < 0.0) {
            if (!(c[k] > 0.0))
                continue;
            // With mj = 0.5 and v = -3 phi, arg is 4 and sarg 0.5: the charge is phi * c * (1 - 2)
            // / 0.5 = -2 phi c and the capacitance 0.5 c. A grading of exactly 1 would divide by
            // zero.
            const double arg = 1.0 - v / phi[k];
            const double sarg = mj[k] == 0.5 ? 1.0 / std::sqrt(arg) : std::exp(-mj[k] * std::log(arg));
            *charge += phi[k] * c[k] * (1.0 - arg * sarg) / (1.0 - mj[k]);
            *capacitance += c[k] * sarg;
        } else {
            *charge += v * c[k] + v * v * c[k] * mj[k] / (2.0 * phi[k]);
            *capacitance += c[k] + v * c[k] * mj[k] / phi[k];
        }
    }
}

// Step 28.
void BSIM3v1junctionCharges(BSIM3v1eval& e)
{
    const BSIM3v1model* m = e.model;
    BSIM3v0instance* v = e.here;
    const double weff = e.s->weff;
    const double phi[3] = { m->pb, m->pbsw, m->pbswg };
    const double mj[3] = { m->mj, m->mjsw, m->mjswg };
    auto sidewalls = [&](double area, double perimeter, double(&c)[3]) {
        c[0] = m->cj * area;
        // The gate-side edge is at most weff long and the rest counts as ordinary sidewall. For a
        // perimeter of 10 and weff of 4, 6 go with cjsw and 4 with cjswg; for weff of 12, all 10
        // go with cjswg and no length turns negative.
        if (weff > perimeter) {
            c[1] = 0.0;
            c[2] = perimeter * m->cjswg;
        } else {
            c[1] = (perimeter - weff) * m->cjsw;
            c[2] = m->cjswg * weff;
        }
    };
    double cs[3], cd[3];
    sidewalls(v->as, v->ps, cs);
    sidewalls(v->ad, v->pd, cd);
    // The charges go straight into state0, where BSIM3v1integrate later adds them to the drain and
    // bulk charges, so this must run first.
    BSIM3v1junctionCharge(e.vbs, cs, phi, mj, &e.state0[BSIM3V0_STATE_QBS], &v->capbs);
    BSIM3v1junctionCharge(e.vbd, cd, phi, mj, &e.state0[BSIM3V0_STATE_QBD], &v->capbd);
}

// Step 31: one overlap capacitance and charge at the voltage across it.
void BSIM3v1overlap(const BSIM3v1eval& e, double vgx, double cgxo, double cgxl, double* cap, double* charge)
{
    const double weffCV = e.s->weffCV;
    const double ckappa = e.s->ckappa;
    const int capMod = e.model->capMod;
    if (capMod == 0) {
        *cap = cgxo;
        *charge = cgxo * vgx;
    } else if (capMod == 1) {
        // Below zero the cgxl part shrinks with the bias. For ckappa = 0.6 and vgx = -0.45, t1 =
        // sqrt(1 + 3) = 2, which halves that part of the capacitance and gives it a charge of -0.3
        // * weffCV * cgxl. At vgx = 0 both branches agree.
        if (vgx < 0.0) {
            const double t1 = std::sqrt(1.0 - 4.0 * vgx / ckappa);
            *cap = cgxo + weffCV * cgxl / t1;
            *charge = cgxo * vgx - weffCV * 0.5 * cgxl * ckappa * (t1 - 1.0);
        } else {
            *cap = cgxo + weffCV * cgxl;
            *charge = *cap * vgx;
        }
    } else {
        // One formula replaces the two branches of capMod 1. t2 is a smooth minimum of t0 and
        // zero, near t0 for strongly negative bias and near zero for positive bias, so the root's
        // argument stays above 1 for positive B3_DELTA_1 and ckappa. The factor 0.5 - 0.5 * t0 /
        // t1 is the slope of t2, which makes cap the exact derivative of charge; change them
        // together.
        const double t0 = vgx + B3_DELTA_1;
        const double t1 = std::sqrt(t0 * t0 + 4.0 * B3_DELTA_1);
        const double t2 = 0.5 * (t0 - t1);
        const double t3 = weffCV * cgxl;
        const double t4 = std::sqrt(1.0 - 4.0 * t2 / ckappa);
        *cap = cgxo + t3 - t3 * (1.0 - 1.0 / t4) * (0.5 - 0.5 * t0 / t1);
        *charge = (cgxo + t3) * vgx - t3 * (t2 + 0.5 * ckappa * (t4 - 1.0));
    }
}

// Steps 31 and 32: the overlap charges and the companion conductances.
void BSIM3v1capacitiveConductances(BSIM3v1eval& e, BSIM3v1companion& k)
{
    BSIM3v0instance* v = e.here;
    const BSIM3v1sizeParams* s = e.s;
    double cgdo, qgdo, cgso, qgso;
    // Overlaps belong to the physical terminals, so they use vgd and vgs as they are and are not
    // exchanged with the mode.
    BSIM3v1overlap(e, e.vgd, s->cgdo, s->cgdl, &cgdo, &qgdo);
    BSIM3v1overlap(e, e.vgs, s->cgso, s->cgsl, &cgso, &qgso);
    v->cgdo = cgdo;
    v->cgso = cgso;
    const double ag0 = e.circuit->integCoeffs[0];
    const double cgbo = s->cgbo;
    k.gcggb = (v->cggb + cgdo + cgso + cgbo) * ag0;
    k.gcbgb = (v->cbgb - cgbo) * ag0;
    k.gcqgb = v->cqgb * ag0;
    k.gcqbb = v->cqbb * ag0;
    // The intrinsic capacitances are in the oriented frame. In reverse mode their drain and source
    // roles are swapped here, while overlap and junction parts stay with their own terminal.
    if (v->mode > 0) {
        k.gcgdb = (v->cgdb - cgdo) * ag0;
        k.gcgsb = (v->cgsb - cgso) * ag0;
        k.gcbdb = (v->cbdb - v->capbd) * ag0;
        k.gcbsb = (v->cbsb - v->capbs) * ag0;
        k.gcdgb = (v->cdgb - cgdo) * ag0;
        k.gcddb = (v->cddb + v->capbd + cgdo) * ag0;
        k.gcdsb = v->cdsb * ag0;
        // The source row is what makes the column sum to zero with the gate, bulk and drain rows;
        // cgdo and cgbo cancel among those, leaving cgso.
        k.gcsgb = -(v->cggb + v->cbgb + v->cdgb + cgso) * ag0;
        k.gcsdb = -(v->cgdb + v->cbdb + v->cddb) * ag0;
        k.gcssb = (v->capbs + cgso - (v->cgsb + v->cbsb + v->cdsb)) * ag0;
        k.gcqdb = v->cqdb * ag0;
        k.gcqsb = v->cqsb * ag0;
        k.dxpart = 0.4;
    } else {
        k.gcgdb = (v->cgsb - cgdo) * ag0;
        k.gcgsb = (v->cgdb - cgso) * ag0;
        k.gcbdb = (v->cbsb - v->capbd) * ag0;
        k.gcbsb = (v->cbdb - v->capbs) * ag0;
        // Here the drain terminal acts as the source, so it is the drain row that closes the
        // columns.
        k.gcdgb = -(v->cggb + v->cbgb + v->cdgb + cgdo) * ag0;
        k.gcddb = (v->capbd + cgdo - (v->cgsb + v->cbsb + v->cdsb)) * ag0;
        k.gcdsb = -(v->cgdb + v->cbdb + v->cddb) * ag0;
        k.gcsgb = (v->cdgb - cgso) * ag0;
        k.gcsdb = v->cdsb * ag0;
        k.gcssb = (v->cddb + v->capbs + cgso) * ag0;
        k.gcqdb = v->cqsb * ag0;
        k.gcqsb = v->cqdb * ag0;
        // The terminal acting as drain takes 0.4 in both modes; in reverse that is the source
        // terminal, leaving 0.6 for this one.
        k.dxpart = 0.6;
    }
    k.sxpart = 1.0 - k.dxpart;
    // Not exchanged with the mode, unlike gcqdb and gcqsb.
    const double t0 = v->tconst * e.qdef;
    v->gtg = t0 * v->cqgb;
    v->gtb = t0 * v->cqbb;
    v->gtd = t0 * v->cqdb;
    v->gts = t0 * v->cqsb;
    const double qgb = cgbo * e.vgb;
    e.qgate += qgdo + qgso + qgb;
    e.qbulk -= qgb;
    if (v->mode > 0) {
        e.qdrn -= qgdo;
    } else {
        const double qsrc = e.qdrn - qgso;
        // In reverse mode qdrn arrives as the charge of the source terminal. The drain gets the
        // remainder that brings the total to zero, so qgate and qbulk must already include their
        // overlap charges.
        e.qdrn = -(e.qgate + e.qbulk + qsrc);
    }
}

// Steps 33 to 35; 1 when the instance ends here (initSmallSignal), 0 to
// stamp; a failed integration's code as a negative.
ErrorCode BSIM3v1integrate(BSIM3v1eval& e, BSIM3v1companion& k, bool* finished)
{
    BSIM3v0instance* v = e.here;
    CircuitRecord* circuit = e.circuit;
    double* s0 = e.state0;
    double* s1 = e.state1;
    const int base = v->head.header.stateBase;
    // The caller passes k uninitialised and the stamp reads both values even without nqsMod, so
    // they need a value here.
    k.gqdef = k.cqdef = 0.0;
    if (v->nqsMod) {
        s0[BSIM3V0_STATE_QCDUMP] = e.qdef;
        if (circuit->mode & initTransient)
            s1[BSIM3V0_STATE_QCDUMP] = e.qdef;
        if (ErrorCode error = CKTintegrateCharge(circuit, base + BSIM3V0_STATE_QCDUMP, &k.gqdef, &k.cqdef, 1.0))
            return error;
    }
    // A bypassed instance stores and integrates no new terminal charges; the currents below then
    // come from the CQ slots as state0 already holds them.
    if (!e.bypassed) {
        s0[BSIM3V0_STATE_QG] = e.qgate;
        // Junction charge is counted positive on the bulk, so what the bulk gains from QBD the
        // drain loses. The source charge is not stored, being implied by the other three.
        s0[BSIM3V0_STATE_QD] = e.qdrn - s0[BSIM3V0_STATE_QBD];
        s0[BSIM3V0_STATE_QB] = e.qbulk + s0[BSIM3V0_STATE_QBD] + s0[BSIM3V0_STATE_QBS];
        // The charges are now in state0, which is all this mode takes from here: no charge current
        // is formed and the caller returns without stamping.
        if (circuit->mode & initSmallSignal) {
            *finished = true;
            return ERR_OK;
        }
        if (circuit->mode & initTransient) {
            s1[BSIM3V0_STATE_QB] = s0[BSIM3V0_STATE_QB];
            s1[BSIM3V0_STATE_QG] = s0[BSIM3V0_STATE_QG];
            s1[BSIM3V0_STATE_QD] = s0[BSIM3V0_STATE_QD];
        }
        double g, c;
        for (int slot : { BSIM3V0_STATE_QB, BSIM3V0_STATE_QG, BSIM3V0_STATE_QD }) {
            if (ErrorCode error = CKTintegrateCharge(circuit, base + slot, &g, &c, 0.0))
                return error;
        }
    }
    // Voltages are taken against the bulk, and since vbd and vbs run from bulk to terminal, drain
    // and source terms carry the opposite sign to the gate term, here and in the lines below.
    const double tg = v->gtg * e.vgb - v->gtd * e.vbd - v->gts * e.vbs;
    // Each equivalent current is the charge current less the part the matrix supplies at the
    // present voltages. tg enters the gate whole and leaves the drain by dxpart; the source's
    // share follows from the balance in the stamp.
    k.ceqqg = s0[BSIM3V0_STATE_CQG] - k.gcggb * e.vgb + k.gcgdb * e.vbd + k.gcgsb * e.vbs + tg;
    k.ceqqb = s0[BSIM3V0_STATE_CQB] - k.gcbgb * e.vgb + k.gcbdb * e.vbd + k.gcbsb * e.vbs;
    k.ceqqd = s0[BSIM3V0_STATE_CQD] - k.gcdgb * e.vgb + k.gcddb * e.vbd + k.gcdsb * e.vbs - k.dxpart * tg;
    k.cqcheq = s0[BSIM3V0_STATE_CQCHEQ] - (k.gcqgb * e.vgb - k.gcqdb * e.vbd - k.gcqsb * e.vbs) + tg;
    // Previous currents are made equal to the present ones, so a rule that uses the last step's
    // current has a starting value.
    if (circuit->mode & initTransient) {
        for (int slot :
            { BSIM3V0_STATE_CQB, BSIM3V0_STATE_CQG, BSIM3V0_STATE_CQD, BSIM3V0_STATE_CQCHEQ, BSIM3V0_STATE_CQCDUMP })
            s1[slot] = s0[slot];
    }
    return ERR_OK;
}

// Step 36: the stamp values without charges.
void BSIM3v1withoutCharges(BSIM3v1eval& e, BSIM3v1companion& k)
{
    BSIM3v0instance* v = e.here;
    // Value-initialising zeroes the whole struct, so the stamp can run unchanged with its charge
    // terms absent.
    k = BSIM3v1companion {};
    v->gtg = v->gtd = v->gts = v->gtb = 0.0;
    k.dxpart = v->mode == -1 ? 0.6 : 0.4;
    k.sxpart = 1.0 - k.dxpart;
    const double leff = e.s->leff;
    // With gqdef zero, gtau is the only term on the charge node's diagonal, so it must not be zero
    // when nqsMod is set.
    v->gtau = v->nqsMod ? 16.0 * e.s->u0temp * e.model->vtm / (leff * leff) : 0.0;
}

// Step 37.
void BSIM3v1stamp(const BSIM3v1eval& e, BSIM3v1companion& k)
{
    const BSIM3v0instance* v = e.here;
    const double t = e.t;
    const double gmin = e.circuit->gmin;
    double gm, gmbs, fwdSum, revSum, cdreq, ceqbs, ceqbd;
    double gbbdp, gbbsp, gbspsp = 0.0, gbspg = 0.0, gbspb = 0.0, gbspdp = 0.0;
    double gbdpdp = 0.0, gbdpg = 0.0, gbdpb = 0.0, gbdpsp = 0.0;
    const double gbSum = v->gbds + v->gbgs + v->gbbs;
    if (v->mode >= 0) {
        gm = v->gm;
        gmbs = v->gmbs;
        fwdSum = gm + gmbs;
        revSum = 0.0;
        // The drain current less its linear part, so matrix and right side together give cdrain at
        // the present voltages. The factor t turns oriented values back to node polarity.
        cdreq = t * (e.cdrain - v->gds * e.vds - gm * e.vgs - gmbs * e.vbs);
        ceqbs = -v->csub;
        ceqbd = 0.0;
        // The substrate current is stamped from the source-prime node into the bulk; reverse mode
        // uses the drain-prime node. The controlling voltages refer to that node, hence minus
        // gbSum in its own column.
        gbspsp = -gbSum;
        gbbdp = -v->gbds;
        gbbsp = gbSum;
        gbspg = v->gbgs;
        gbspb = v->gbbs;
        gbspdp = v->gbds;
    } else {
        // With the signs turned, the shared expressions in the stamp serve both modes: the
        // controls become vgd and vbd, and revSum, the positive sum of v->gm and v->gmbs, moves to
        // the drain's diagonal.
        gm = -v->gm;
        gmbs = -v->gmbs;
        fwdSum = 0.0;
        revSum = -(gm + gmbs);
        cdreq = -t * (e.cdrain + v->gds * e.vds + gm * e.vgd + gmbs * e.vbd);
        ceqbs = 0.0;
        ceqbd = -v->csub;
        gbbdp = gbSum;
        gbbsp = -v->gbds;
        gbdpdp = -gbSum;
        gbdpg = v->gbgs;
        gbdpb = v->gbbs;
        gbdpsp = v->gbds;
    }
    // The junction currents with (gbs - gmin): gmin's part stays in the matrix.
    if (t > 0.0) {
        ceqbs += v->cbs - (v->gbs - gmin) * e.vbs;
        ceqbd += v->cbd - (v->gbd - gmin) * e.vbd;
    } else {
        // For the other channel polarity currents change sign but conductances do not, so only
        // right-side values are negated. cdreq already carries t.
        ceqbs = -ceqbs - (v->cbs - (v->gbs - gmin) * e.vbs);
        ceqbd = -ceqbd - (v->cbd - (v->gbd - gmin) * e.vbd);
        k.ceqqg = -k.ceqqg;
        k.ceqqb = -k.ceqqb;
        k.ceqqd = -k.ceqqd;
        k.cqcheq = -k.cqcheq;
    }
    const double m = v->m;
    double* rhs = e.circuit->rhs;
    const int* n = v->head.header.terminalNodes;
    // The gate, bulk, drain-prime and source-prime entries add up to zero, so no net current is
    // created; a term added to one must be balanced in another.
    rhs[n[MOS_GATE_TERMINAL]] -= m * k.ceqqg;
    rhs[n[MOS_BULK_TERMINAL]] -= m * (ceqbs + ceqbd + k.ceqqb);
    rhs[v->head.drainPrimeNode] += m * (ceqbd - cdreq - k.ceqqd);
    rhs[v->head.sourcePrimeNode] += m * (cdreq + ceqbs + k.ceqqg + k.ceqqb + k.ceqqd);
    rhs[v->chargeNode] += m * (k.cqcheq - k.cqdef);

    SparseElement* const* el = v->elements;
    const double gd = v->drainConductance;
    const double gs = v->sourceConductance;
    const double dx = k.dxpart;
    const double sx = k.sxpart;
    el[BSIM3V0_DD]->Re += m * gd;
    el[BSIM3V0_SS]->Re += m * gs;
    el[BSIM3V0_DDP]->Re -= m * gd;
    el[BSIM3V0_DPD]->Re -= m * gd;
    el[BSIM3V0_SSP]->Re -= m * gs;
    el[BSIM3V0_SPS]->Re -= m * gs;
    el[BSIM3V0_GG]->Re += m * (k.gcggb - v->gtg);
    el[BSIM3V0_GB]->Re -= m * (k.gcggb + k.gcgdb + k.gcgsb + v->gtb);
    el[BSIM3V0_GDP]->Re += m * (k.gcgdb - v->gtd);
    el[BSIM3V0_GSP]->Re += m * (k.gcgsb - v->gts);
    el[BSIM3V0_BB]->Re += m * (v->gbd + v->gbs - k.gcbgb - k.gcbdb - k.gcbsb - v->gbbs);
    el[BSIM3V0_BG]->Re += m * (k.gcbgb - v->gbgs);
    el[BSIM3V0_BDP]->Re += m * (k.gcbdb - v->gbd + gbbdp);
    el[BSIM3V0_BSP]->Re += m * (k.gcbsb - v->gbs + gbbsp);
    // Entries of this row cancel. With gm 3, gmbs 1 and gds 0.5, forward mode gives 0.5 here, 3 on
    // the gate, 1 on the bulk and -4.5 on the source; reverse gives 4.5, -3, -1 and -0.5.
    el[BSIM3V0_DPDP]->Re += m * (gd + v->gds + v->gbd + revSum + k.gcddb + dx * v->gtd + gbdpdp);
    el[BSIM3V0_DPG]->Re += m * (gm + k.gcdgb + dx * v->gtg + gbdpg);
    el[BSIM3V0_DPB]->Re -= m * (v->gbd - gmbs + k.gcdgb + k.gcddb + k.gcdsb - dx * v->gtb - gbdpb);
    el[BSIM3V0_DPSP]->Re -= m * (v->gds + fwdSum - k.gcdsb - dx * v->gts - gbdpsp);
    el[BSIM3V0_SPSP]->Re += m * (gs + v->gds + v->gbs + fwdSum + k.gcssb + sx * v->gts + gbspsp);
    el[BSIM3V0_SPG]->Re += m * (k.gcsgb - gm + sx * v->gtg + gbspg);
    el[BSIM3V0_SPB]->Re -= m * (v->gbs + gmbs + k.gcsgb + k.gcsdb + k.gcssb - sx * v->gtb - gbspb);
    el[BSIM3V0_SPDP]->Re -= m * (v->gds + revSum - k.gcsdb - sx * v->gtd - gbspdp);
    el[BSIM3V0_QQ]->Re += m * (k.gqdef + v->gtau);
    // The current driven by the charge node is split between drain and source and taken whole from
    // the gate, so this column balances because dx + sx = 1.
    el[BSIM3V0_DPQ]->Re += m * dx * v->gtau;
    el[BSIM3V0_SPQ]->Re += m * sx * v->gtau;
    el[BSIM3V0_GQ]->Re -= m * v->gtau;
    el[BSIM3V0_QG]->Re += m * (v->gtg - k.gcqgb);
    el[BSIM3V0_QDP]->Re += m * (v->gtd - k.gcqdb);
    el[BSIM3V0_QSP]->Re += m * (v->gts - k.gcqsb);
    el[BSIM3V0_QB]->Re += m * (v->gtb - k.gcqbb);
}

} // namespace

ErrorCode BSIM3v1chargesAndStamp(BSIM3v1eval& e)
{
    BSIM3v0instance* v = e.here;
    CircuitRecord* circuit = e.circuit;
    // A skipped instance keeps its stored currents, charges and voltages and is not counted again
    // for convergence, but it is still stamped.
    if (!e.skipped) {
        if (ErrorCode error = BSIM3v1nqsCharge(e))
            return error;
        // mode, as a sign, returns the oriented current to the drain terminal; the bulk-drain
        // junction current is then taken off.
        v->cd = v->mode * e.cdrain - v->cbd;
        if (e.chargeNeeded)
            BSIM3v1junctionCharges(e);
        // An instance marked off is left out of the count while initFixed is set.
        if ((!v->off || !(circuit->mode & initFixed)) && e.check == 1)
            circuit->nonConverged++;
        double* s0 = e.state0;
        s0[BSIM3V0_STATE_VBS] = e.vbs;
        s0[BSIM3V0_STATE_VBD] = e.vbd;
        s0[BSIM3V0_STATE_VGS] = e.vgs;
        s0[BSIM3V0_STATE_VDS] = e.vds;
    }
    // Starts uninitialised: either the two charge steps fill it between them, or
    // BSIM3v1withoutCharges does, before the stamp reads it.
    BSIM3v1companion k;
    if (e.chargeNeeded) {
        BSIM3v1capacitiveConductances(e, k);
        bool finished = false;
        if (ErrorCode error = BSIM3v1integrate(e, k, &finished))
            return error;
        if (finished)
            return ERR_OK;
    } else {
        BSIM3v1withoutCharges(e, k);
    }
    BSIM3v1stamp(e, k);
    return ERR_OK;
}

ErrorCode BSIM3v1load(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<BSIM3v1model, BSIM3v1instance>(
        head, [circuit](BSIM3v1model*, BSIM3v1instance* here) { return BSIM3v1instanceLoad(here, circuit); });
}
