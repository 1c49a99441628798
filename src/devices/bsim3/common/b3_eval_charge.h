// The end of an evaluation of a BSIM3 kind: the junction charges and
// capacitances, the non-quasi-static relaxation terms, the overlap charges
// by capMod, the charge conductances of the step (ag0 = integCoeffs[0]),
// the integration of the charge states, the equivalent currents, and the
// 35 stamp values (already times m) of the companion model, written into
// any record with the stamp fields' names (rhsG ... SPqStamp).
//
// Junction charge of one component with zero-bias capacitance c, grading m
// and potential P, at v < 0: Q = P c (1 - (1 - v/P)^(1-m)) / (1 - m),
// C = c (1 - v/P)^-m; at m = 1 the limit Q = -P c ln(1 - v/P), C = c / arg.
// At v > 0 the linear extension C = c (1 + m v / P).
#pragma once

#include "circuit/integrate.h"
#include "devices/bsim3/common/b3_constants.h"
#include "devices/bsim3/common/b3_eval.h"
#include "devices/bsim3/common/b3_smallsignal.h"

#include <cmath>

// One junction component at reverse bias v < 0.
inline void B3reverseComponent(double v, double c, double m, double p, double* q, double* cap)
{
    if (!(c > 0.0))
        return;
    const double arg = 1.0 - v / p;
    if (m == 1.0) {
        *q += p * c * -std::log(arg);
        *cap += c / arg;
        return;
    }
    const double sarg = m == 0.5 ? 1.0 / std::sqrt(arg) : std::exp(-m * std::log(arg));
    *q += p * c * (1.0 - arg * sarg) / (1.0 - m);
    *cap += c * sarg;
}

// One junction (area, sidewall and gate-edge sidewall parts) at v.
template <class E>
[[gnu::always_inline]] inline void B3junctionSide(
    const E& e, double v, double cArea, double cSide, double cGate, double* q, double* cap)
{
    const auto* m = e.model;
    const B3junctionValues& j = e.junction;
    *q = 0.0;
    *cap = 0.0;
    if (v == 0.0) {
        *cap = cArea + cSide + cGate;
    } else if (v < 0.0) {
        B3reverseComponent(v, cArea, m->mj, j.pb, q, cap);
        B3reverseComponent(v, cSide, m->mjsw, j.pbsw, q, cap);
        B3reverseComponent(v, cGate, m->mjswg, j.pbswg, q, cap);
    } else {
        const double t0 = cArea + cSide + cGate;
        const double t1 = v * (cArea * m->mj / j.pb + cSide * m->mjsw / j.pbsw + cGate * m->mjswg / j.pbswg);
        *q = v * (t0 + 0.5 * t1);
        *cap = t0 + t1;
    }
}

// The zero-bias sidewall capacitances of a perimeter: the part beyond the
// gate edge, and the gate edge.
template <class E> void B3sidewalls(const E& e, double perimeter, double weff, double* side, double* gate)
{
    if (perimeter >= weff) {
        *side = (perimeter - weff) * e.junction.cjsw;
        *gate = e.junction.cjswg * weff;
    } else {
        *side = 0.0;
        *gate = e.junction.cjswg * perimeter;
    }
}

// What the charge phase hands to the stamp values.
struct B3chargeTerms {
    double gcggb, gcgdb, gcgsb, gcdgb, gcddb, gcdsb, gcsgb, gcsdb, gcssb, gcbgb, gcbdb, gcbsb;
    double gqdef, gcqgb, gcqdb, gcqsb, gcqbb;
    double ggtg, ggtd, ggts, ggtb;
    double dxpart, sxpart;
    double ddxpart_dVd, ddxpart_dVg, ddxpart_dVb, ddxpart_dVs;
    double dsxpart_dVd, dsxpart_dVg, dsxpart_dVb, dsxpart_dVs;
    double ceqqg, ceqqb, ceqqd, cqdef, cqcheq;
};

// The overlap capacitance and charge of one side at v in capMod's form
// (0 constant, 1 square root, 2 and 3 smooth).
inline void B3overlapOfCapMod(
    int capMod, double v, double cgxo, double cgxl, double ckappa, double weffCV, double* cap, double* q)
{
    const B3OverlapForm form = capMod == 0 ? B3_OVERLAP_CONSTANT : capMod == 1 ? B3_OVERLAP_ROOT : B3_OVERLAP_SMOOTH;
    B3overlap(form, v, cgxo, cgxl, ckappa, weffCV, cap, q);
}

// B.3, quasi-static: the intrinsic, overlap and junction capacitances in
// the conductances, the overlap charges in the terminal charges.
template <class E>
void B3quasiStatic(E& e, B3chargeTerms& c, double ag0, double cgdov, double cgsov, double qgdo, double qgso, double qgb)
{
    const auto* h = e.here;
    const double cgbo = e.s->cgbo;
    c.gcggb = (h->cggb + cgdov + cgsov + cgbo) * ag0;
    c.gcbgb = (h->cbgb - cgbo) * ag0;
    e.qgate += qgdo + qgso + qgb;
    e.qbulk -= qgb;
    if (h->mode > 0) {
        c.gcgdb = (h->cgdb - cgdov) * ag0;
        c.gcgsb = (h->cgsb - cgsov) * ag0;
        c.gcdgb = (h->cdgb - cgdov) * ag0;
        c.gcddb = (h->cddb + h->capbd + cgdov) * ag0;
        c.gcdsb = h->cdsb * ag0;
        c.gcsgb = -(h->cggb + h->cbgb + h->cdgb + cgsov) * ag0;
        c.gcsdb = -(h->cgdb + h->cbdb + h->cddb) * ag0;
        c.gcssb = (h->capbs + cgsov - (h->cgsb + h->cbsb + h->cdsb)) * ag0;
        c.gcbdb = (h->cbdb - h->capbd) * ag0;
        c.gcbsb = (h->cbsb - h->capbs) * ag0;
        e.qdrn -= qgdo;
        c.dxpart = 0.4;
    } else {
        c.gcgdb = (h->cgsb - cgdov) * ag0;
        c.gcgsb = (h->cgdb - cgsov) * ag0;
        c.gcdgb = -(h->cggb + h->cbgb + h->cdgb + cgdov) * ag0;
        c.gcddb = (h->capbd + cgdov - (h->cgsb + h->cbsb + h->cdsb)) * ag0;
        c.gcdsb = -(h->cgdb + h->cbdb + h->cddb) * ag0;
        c.gcsgb = (h->cdgb - cgsov) * ag0;
        c.gcsdb = h->cdsb * ag0;
        c.gcssb = (h->cddb + h->capbs + cgsov) * ag0;
        c.gcbdb = (h->cbsb - h->capbd) * ag0;
        c.gcbsb = (h->cbdb - h->capbs) * ag0;
        const double qsrc = e.qdrn - qgso;
        e.qdrn = -(e.qgate + e.qbulk + qsrc);
        c.dxpart = 0.6;
    }
    c.sxpart = 1.0 - c.dxpart;
    // No channel-charge node: its terms in the stamps are 0.
    c.ggtg = c.ggtd = c.ggts = c.ggtb = 0.0;
    c.ddxpart_dVd = c.ddxpart_dVg = c.ddxpart_dVb = c.ddxpart_dVs = 0.0;
    c.dsxpart_dVd = c.dsxpart_dVg = c.dsxpart_dVb = c.dsxpart_dVs = 0.0;
    c.gqdef = c.gcqgb = c.gcqdb = c.gcqsb = c.gcqbb = 0.0;
    c.cqdef = c.cqcheq = 0.0;
}

// B.3: the shares of the NQS form in the charge terms.
template <class E> void B3nqsPartition(const E& e, B3chargeTerms& c, double qcheq)
{
    const B3Shares sh = B3channelShares(e.model, e.here, e.s, qcheq);
    c.dxpart = sh.dxpart;
    c.sxpart = sh.sxpart;
    c.ddxpart_dVg = sh.ddx[0], c.ddxpart_dVd = sh.ddx[1], c.ddxpart_dVs = sh.ddx[2], c.ddxpart_dVb = sh.ddx[3];
    c.dsxpart_dVg = sh.dsx[0], c.dsxpart_dVd = sh.dsx[1], c.dsxpart_dVs = sh.dsx[2], c.dsxpart_dVb = sh.dsx[3];
}

// B.3, non-quasi-static: only the overlap and junction capacitances in the
// terminal conductances; the channel charge relaxes through the charge
// node.
template <class E>
void B3nonQuasiStatic(
    E& e, B3chargeTerms& c, double ag0, double qcheq, double cgdov, double cgsov, double qgdo, double qgso, double qgb)
{
    auto* h = e.here;
    const double cgbo = e.s->cgbo;
    const double t0 = qcheq > 0.0 ? e.tconst * e.qdef * B3_SCALING : -e.tconst * e.qdef * B3_SCALING;
    h->gtg = t0 * h->cqgb;
    h->gtd = t0 * h->cqdb;
    h->gts = t0 * h->cqsb;
    h->gtb = t0 * h->cqbb;
    const bool forward = h->mode > 0;
    c.ggtg = h->gtg;
    c.ggtb = h->gtb;
    c.ggtd = forward ? h->gtd : h->gts;
    c.ggts = forward ? h->gts : h->gtd;
    c.gqdef = B3_SCALING * ag0;
    c.gcqgb = h->cqgb * ag0;
    c.gcqbb = h->cqbb * ag0;
    c.gcqdb = (forward ? h->cqdb : h->cqsb) * ag0;
    c.gcqsb = (forward ? h->cqsb : h->cqdb) * ag0;
    c.gcggb = (cgdov + cgsov + cgbo) * ag0;
    c.gcgdb = -cgdov * ag0;
    c.gcgsb = -cgsov * ag0;
    c.gcdgb = -cgdov * ag0;
    c.gcddb = (h->capbd + cgdov) * ag0;
    c.gcdsb = 0.0;
    c.gcsgb = -cgsov * ag0;
    c.gcsdb = 0.0;
    c.gcssb = (h->capbs + cgsov) * ag0;
    c.gcbgb = -cgbo * ag0;
    c.gcbdb = -h->capbd * ag0;
    c.gcbsb = -h->capbs * ag0;
    B3nqsPartition(e, c, qcheq);
    e.qgate = qgdo + qgso + qgb;
    e.qbulk = -qgb;
    if (forward) {
        e.qdrn = -qgdo;
    } else {
        const double qsrc = -qgso;
        e.qdrn = -(e.qgate + e.qbulk + qsrc);
    }
}

// C.1 to C.4: the charge states and their integration; 0 or the first
// code of the integration.
template <class E> [[gnu::always_inline]] inline ErrorCode B3integrate(E& e, double qcheq, bool* smallSignalStop)
{
    double* s0 = e.state0;
    double* s1 = e.state1;
    const bool nqs = e.here->nqsMod != 0;
    if (!e.bypassed) {
        s0[B3_STATE_QG] = e.qgate;
        s0[B3_STATE_QD] = e.qdrn - s0[B3_STATE_QBD];
        s0[B3_STATE_QB] = e.qbulk + s0[B3_STATE_QBD] + s0[B3_STATE_QBS];
        if (nqs) {
            s0[B3_STATE_QCDUMP] = e.qdef * B3_SCALING;
            s0[B3_STATE_QCHEQ] = qcheq;
        }
        const int mode = e.circuit->mode;
        if (mode & initSmallSignal) {
            *smallSignalStop = true;
            return ERR_OK;
        }
        const int charges[] = { B3_STATE_QB, B3_STATE_QG, B3_STATE_QD, B3_STATE_QCDUMP, B3_STATE_QCHEQ };
        const int count = nqs ? 5 : 3;
        if (mode & initTransient) {
            for (int k = 0; k < count; k++)
                s1[charges[k]] = s0[charges[k]];
        }
        const int base = e.here->head.header.stateBase;
        // The trapezoidal orders (nearly every step) inline, with the
        // arithmetic of every other call; the rest and the errors through
        // the call, which leaves no text (the load may run on threads).
        const CircuitRecord* circuit = e.circuit;
        const int order = circuit->integOrder;
        if (circuit->integMethod == METHOD_TRAPEZOIDAL && (order == 1 || order == 2)) {
            for (int k = 0; k < count; k++) {
                double conductance, current; // the charges' companions are not used
                CKTtrapezoidalCompanion(circuit, order, base + charges[k], &conductance, &current, 0.0);
            }
            return ERR_OK;
        }
        double unusedConductance = 0.0;
        double unusedCurrent = 0.0;
        for (int k = 0; k < count; k++) {
            if (ErrorCode error
                = CKTintegrateChargeCode(e.circuit, base + charges[k], &unusedConductance, &unusedCurrent, 0.0))
                return error;
        }
    }
    return ERR_OK;
}

// C.5 and C.6: the equivalent charge currents.
template <class E> void B3chargeCurrents(E& e, B3chargeTerms& c)
{
    const double* s0 = e.state0;
    c.ceqqg = s0[B3_STATE_CQG] - c.gcggb * e.vgb + c.gcgdb * e.vbd + c.gcgsb * e.vbs;
    c.ceqqb = s0[B3_STATE_CQB] - c.gcbgb * e.vgb + c.gcbdb * e.vbd + c.gcbsb * e.vbs;
    c.ceqqd = s0[B3_STATE_CQD] - c.gcdgb * e.vgb + c.gcddb * e.vbd + c.gcdsb * e.vbs;
    if (e.here->nqsMod) {
        const double t0 = c.ggtg * e.vgb - c.ggtd * e.vbd - c.ggts * e.vbs;
        c.ceqqg += t0;
        const double t1 = e.qdef * e.here->gtau;
        c.ceqqd -= c.dxpart * t0 + t1 * (c.ddxpart_dVg * e.vgb - c.ddxpart_dVd * e.vbd - c.ddxpart_dVs * e.vbs);
        c.cqdef = s0[B3_STATE_CQCDUMP] - c.gqdef * e.qdef;
        c.cqcheq = s0[B3_STATE_CQCHEQ] - (c.gcqgb * e.vgb - c.gcqdb * e.vbd - c.gcqsb * e.vbs) + t0;
    }
    if (e.circuit->mode & initTransient) {
        double* s1 = e.state1;
        s1[B3_STATE_CQB] = s0[B3_STATE_CQB];
        s1[B3_STATE_CQG] = s0[B3_STATE_CQG];
        s1[B3_STATE_CQD] = s0[B3_STATE_CQD];
        if (e.here->nqsMod) {
            s1[B3_STATE_CQCHEQ] = s0[B3_STATE_CQCHEQ];
            s1[B3_STATE_CQCDUMP] = s0[B3_STATE_CQCDUMP];
        }
    }
}

// E: the right-hand side and the matrix values, times m.
template <class E, class Out> [[gnu::always_inline]] inline void B3stampValues(E& e, B3chargeTerms& c, Out& out)
{
    auto* h = e.here;
    const double t = e.t;
    double gm, gmbs, fwdSum, revSum, cdreq, ceqbd, ceqbs;
    double gbbdp, gbbsp, gbdpg, gbdpdp, gbdpb, gbdpsp, gbspg, gbspdp, gbspb, gbspsp;
    if (h->mode > 0) {
        gm = h->gm, gmbs = h->gmbs, fwdSum = gm + gmbs, revSum = 0.0;
        cdreq = t * (e.cdrain - h->gds * e.vds - gm * e.vgs - gmbs * e.vbs);
        ceqbd = -t * (h->csub - h->gbds * e.vds - h->gbgs * e.vgs - h->gbbs * e.vbs);
        ceqbs = 0.0;
        gbbdp = -h->gbds, gbbsp = h->gbds + h->gbgs + h->gbbs;
        gbdpg = h->gbgs, gbdpdp = h->gbds, gbdpb = h->gbbs, gbdpsp = -(gbdpg + gbdpdp + gbdpb);
        gbspg = gbspdp = gbspb = gbspsp = 0.0;
    } else {
        gm = -h->gm, gmbs = -h->gmbs, fwdSum = 0.0, revSum = -(gm + gmbs);
        cdreq = -t * (e.cdrain + h->gds * e.vds + gm * e.vgd + gmbs * e.vbd);
        ceqbs = -t * (h->csub + h->gbds * e.vds - h->gbgs * e.vgd - h->gbbs * e.vbd);
        ceqbd = 0.0;
        gbbsp = -h->gbds, gbbdp = h->gbds + h->gbgs + h->gbbs;
        gbdpg = gbdpsp = gbdpb = gbdpdp = 0.0;
        gbspg = h->gbgs, gbspsp = h->gbds, gbspb = h->gbbs, gbspdp = -(gbspg + gbspsp + gbspb);
    }
    if (t > 0.0) {
        ceqbs += h->cbs - h->gbs * e.vbs;
        ceqbd += h->cbd - h->gbd * e.vbd;
    } else {
        ceqbs -= h->cbs - h->gbs * e.vbs;
        ceqbd -= h->cbd - h->gbd * e.vbd;
        c.ceqqg = -c.ceqqg, c.ceqqb = -c.ceqqb, c.ceqqd = -c.ceqqd, c.cqdef = -c.cqdef, c.cqcheq = -c.cqcheq;
    }
    const double m = h->m;
    const double t1 = e.qdef * h->gtau;
    const double gcdbb = -(c.gcdgb + c.gcddb + c.gcdsb);
    const double gcsbb = -(c.gcsgb + c.gcsdb + c.gcssb);
    out.rhsG = m * c.ceqqg;
    out.rhsB = m * (ceqbs + ceqbd + c.ceqqb);
    out.rhsD = m * (ceqbd - cdreq - c.ceqqd);
    out.rhsS = m * (cdreq + ceqbs + c.ceqqg + c.ceqqb + c.ceqqd);
    out.DdStamp = out.DdpStamp = out.DPdStamp = m * h->drainConductance;
    out.SsStamp = out.SspStamp = out.SPsStamp = m * h->sourceConductance;
    out.GgStamp = m * (c.gcggb - c.ggtg);
    out.GbStamp = m * (c.gcggb + c.gcgdb + c.gcgsb + c.ggtb);
    out.GdpStamp = m * (c.gcgdb - c.ggtd);
    out.GspStamp = m * (c.gcgsb - c.ggts);
    out.BbStamp = m * (h->gbd + h->gbs - c.gcbgb - c.gcbdb - c.gcbsb - h->gbbs);
    out.BgStamp = m * (c.gcbgb - h->gbgs);
    out.BdpStamp = m * (c.gcbdb - h->gbd + gbbdp);
    out.BspStamp = m * (c.gcbsb - h->gbs + gbbsp);
    out.DPdpStamp = m
        * (h->drainConductance + h->gds + h->gbd + revSum + c.gcddb + c.dxpart * c.ggtd + t1 * c.ddxpart_dVd + gbdpdp);
    out.DPgStamp = m * (gm + c.gcdgb + c.dxpart * c.ggtg + t1 * c.ddxpart_dVg + gbdpg);
    out.DPbStamp = m * (h->gbd - gmbs - gcdbb - c.dxpart * c.ggtb - t1 * c.ddxpart_dVb - gbdpb);
    out.DPspStamp = m * (h->gds + fwdSum - c.gcdsb - c.dxpart * c.ggts - t1 * c.ddxpart_dVs - gbdpsp);
    out.SPspStamp = m
        * (h->sourceConductance + h->gds + h->gbs + fwdSum + c.gcssb + c.sxpart * c.ggts + t1 * c.dsxpart_dVs + gbspsp);
    out.SPgStamp = m * (c.gcsgb - gm + c.sxpart * c.ggtg + t1 * c.dsxpart_dVg + gbspg);
    out.SPbStamp = m * (h->gbs + gmbs - gcsbb - c.sxpart * c.ggtb - t1 * c.dsxpart_dVb - gbspb);
    out.SPdpStamp = m * (h->gds + revSum - c.gcsdb - c.sxpart * c.ggtd - t1 * c.dsxpart_dVd - gbspdp);
    if (h->nqsMod) {
        out.rhsQ = m * (c.cqcheq - c.cqdef);
        out.QqStamp = m * (c.gqdef + h->gtau);
        out.DPqStamp = m * c.dxpart * h->gtau;
        out.SPqStamp = m * c.sxpart * h->gtau;
        out.GqStamp = m * h->gtau;
        out.QgStamp = m * (c.ggtg - c.gcqgb);
        out.QdpStamp = m * (c.ggtd - c.gcqdb);
        out.QspStamp = m * (c.ggts - c.gcqsb);
        out.QbStamp = m * (c.ggtb - c.gcqbb);
    }
}

template <class E> [[gnu::always_inline]] inline void B3junctionCharges(E& e)
{
    auto* h = e.here;
    const double weff = e.s->weff;
    double sideD, gateD, sideS, gateS;
    B3sidewalls(e, h->pd, weff, &sideD, &gateD);
    B3sidewalls(e, h->ps, weff, &sideS, &gateS);
    double qbs, qbd;
    B3junctionSide(e, e.vbs, e.junction.cj * h->as, sideS, gateS, &qbs, &h->capbs);
    B3junctionSide(e, e.vbs - e.vds, e.junction.cj * h->ad, sideD, gateD, &qbd, &h->capbd);
    e.state0[B3_STATE_QBS] = qbs;
    e.state0[B3_STATE_QBD] = qbd;
}

// The relaxation time of the channel charge of the NQS forms: the channel
// charge's capacitances and gtau into the instance; gives qcheq.
template <class E> double B3relaxation(E& e)
{
    auto* h = e.here;
    const auto* s = e.s;
    const double qcheq = -(e.qbulk + e.qgate);
    h->cqgb = -(h->cggb + h->cbgb);
    h->cqdb = -(h->cgdb + h->cbdb);
    h->cqsb = -(h->cgsb + h->cbsb);
    h->cqbb = -(h->cqgb + h->cqdb + h->cqsb);
    h->gtau
        = std::fabs(e.tconst * qcheq) * B3_SCALING + 16.0 * e.u0 * e.model->vtm / (s->leffCV * s->leffCV) * B3_SCALING;
    return qcheq;
}

// After the relaxation: the overlap capacitances, the charge conductances,
// the integration, the equivalent currents and the stamp values into out;
// *stamped false when the iteration stores the operating point only (an
// initSmallSignal load) and out is left alone.
template <class E, class Out> ErrorCode B3chargeSteps(E& e, double qcheq, Out& out, bool* stamped)
{
    auto* h = e.here;
    const auto* s = e.s;
    // Not zeroed: the quasi-static and the non-quasi-static forms write
    // every term the stamps read.
    B3chargeTerms c;
    double cgdov, cgsov, qgdo, qgso;
    B3overlapOfCapMod(e.capMod, e.vgd, s->cgdo, s->cgdl, s->ckappa, s->weffCV, &cgdov, &qgdo);
    B3overlapOfCapMod(e.capMod, e.vgs, s->cgso, s->cgsl, s->ckappa, s->weffCV, &cgsov, &qgso);
    h->cgdo = cgdov;
    h->cgso = cgsov;
    const double ag0 = e.circuit->integCoeffs[0];
    const double qgb = s->cgbo * e.vgb;
    if (h->nqsMod)
        B3nonQuasiStatic(e, c, ag0, qcheq, cgdov, cgsov, qgdo, qgso, qgb);
    else
        B3quasiStatic(e, c, ag0, cgdov, cgsov, qgdo, qgso, qgb);
    bool smallSignalStop = false;
    *stamped = false;
    if (ErrorCode error = B3integrate(e, qcheq, &smallSignalStop))
        return error;
    if (smallSignalStop)
        return ERR_OK;
    B3chargeCurrents(e, c);
    B3stampValues(e, c, out);
    *stamped = true;
    return ERR_OK;
}

// The stamp values of an iteration without charges: no charge currents,
// the fixed partition of the orientation, and the NQS time constant of
// the mobility alone.
template <class E, class Out> void B3zeroChargeSteps(E& e, Out& out)
{
    auto* h = e.here;
    B3chargeTerms c {};
    c.dxpart = h->mode > 0 ? 0.4 : 0.6;
    c.sxpart = 1.0 - c.dxpart;
    if (h->nqsMod)
        h->gtau = 16.0 * e.u0 * e.model->vtm / (e.s->leffCV * e.s->leffCV) * B3_SCALING;
    else
        h->gtau = 0.0;
    B3stampValues(e, c, out);
}

// The stamp values of one evaluation for a load that stamps at once:
// the right-hand side of the gate, bulk, internal drain, internal source
// and charge node, then the matrix values by element (row, column; P an
// internal node, Q the charge node), each to be added with the sign of
// its place in the companion model.
struct B3stamps {
    double rhsG, rhsB, rhsD, rhsS, rhsQ;
    double DdStamp, GgStamp, SsStamp, BbStamp, DPdpStamp, SPspStamp, DdpStamp, GbStamp, GdpStamp, GspStamp;
    double SspStamp, BdpStamp, BspStamp, DPspStamp, DPdStamp, BgStamp, DPgStamp, SPgStamp, SPsStamp, DPbStamp;
    double SPbStamp, SPdpStamp, QqStamp, QdpStamp, QgStamp, QspStamp, QbStamp, DPqStamp, GqStamp, SPqStamp;
};

// The recipe of one evaluation: the voltages of the iteration, the bypass
// test (a bypassed instance goes to the charges with its stored intrinsic
// charges, integrating them only in the modes that need it), the
// limiting, then the kind's currents(e) (junctions, orientation, DC
// model) and intrinsic(e) (the charges of its capMod), the stored
// operating point, the junction charges, the count and the bias states,
// and the kind's charges(e, withCharges).
template <class E, class Currents, class Intrinsic, class Charges>
ErrorCode B3evaluate(E& e, Currents&& currents, Intrinsic&& intrinsic, Charges&& charges)
{
    auto* here = e.here;
    const bool limits = B3iterationVoltages(e);
    if (limits && B3bypass(e)) {
        e.bypassed = true;
        e.qgate = here->qgate;
        e.qbulk = here->qbulk;
        e.qdrn = here->qdrn;
        return charges(e, B3bypassCharges(e.circuit->mode));
    }
    if (limits)
        B3limit(e);
    currents(e);
    intrinsic(e);
    here->qgate = e.qgate;
    here->qbulk = e.qbulk;
    here->qdrn = e.qdrn;
    here->cd = e.cdrain;
    if (e.chargeNeeded)
        B3junctionCharges(e);
    B3checkAndStates(e);
    return charges(e, e.chargeNeeded);
}
