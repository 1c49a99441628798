// The end of a BSIM3 evaluation: the junction charges and capacitances, the
// non-quasi-static relaxation terms, the overlap charges by capMod, the
// charge conductances of the step (ag0 = integCoeffs[0]), the integration
// of the charge states, the equivalent currents, and the 35 stamp values
// (already times m) that the serial stamp adds.
//
// Junction charge of one component with zero-bias capacitance c, grading m
// and potential P, at v < 0: Q = P c (1 - (1 - v/P)^(1-m)) / (1 - m),
// C = c (1 - v/P)^-m; at m = 1 the limit Q = -P c ln(1 - v/P), C = c / arg.
// At v > 0 the linear extension C = c (1 + m v / P).
#include "devices/bsim3/bsim3/bsim3_eval.h"

#include "circuit/integrate.h"
#include "devices/bsim3/common/b3_eval.h"

#include <cmath>

namespace {

constexpr double BSIM3_SCALING = 1.0e-9;
constexpr double BSIM3_DELTA_1 = 0.02;

// One junction component at reverse bias v < 0.
void BSIM3reverseComponent(double v, double c, double m, double p, double* q, double* cap)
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
void BSIM3junctionSide(
    const BSIM3model* m, double v, double cArea, double cSide, double cGate, double* q, double* cap)
{
    *q = 0.0;
    *cap = 0.0;
    if (v == 0.0) {
        *cap = cArea + cSide + cGate;
    } else if (v < 0.0) {
        BSIM3reverseComponent(v, cArea, m->mj, m->PhiB, q, cap);
        BSIM3reverseComponent(v, cSide, m->mjsw, m->PhiBSW, q, cap);
        BSIM3reverseComponent(v, cGate, m->mjswg, m->PhiBSWG, q, cap);
    } else {
        const double t0 = cArea + cSide + cGate;
        const double t1 = v * (cArea * m->mj / m->PhiB + cSide * m->mjsw / m->PhiBSW + cGate * m->mjswg / m->PhiBSWG);
        *q = v * (t0 + 0.5 * t1);
        *cap = t0 + t1;
    }
}

// The zero-bias sidewall capacitances of a perimeter: the part beyond the
// gate edge, and the gate edge.
void BSIM3sidewalls(const BSIM3model* m, double perimeter, double weff, double* side, double* gate)
{
    if (perimeter >= weff) {
        *side = (perimeter - weff) * m->unitLengthSidewallTempJctCap;
        *gate = m->unitLengthGateSidewallTempJctCap * weff;
    } else {
        *side = 0.0;
        *gate = m->unitLengthGateSidewallTempJctCap * perimeter;
    }
}

// What the charge phase hands to the stamp values.
struct BSIM3chargeTerms {
    double gcggb, gcgdb, gcgsb, gcdgb, gcddb, gcdsb, gcsgb, gcsdb, gcssb, gcbgb, gcbdb, gcbsb;
    double gqdef, gcqgb, gcqdb, gcqsb, gcqbb;
    double ggtg, ggtd, ggts, ggtb;
    double dxpart, sxpart;
    double ddxpart_dVd, ddxpart_dVg, ddxpart_dVb, ddxpart_dVs;
    double dsxpart_dVd, dsxpart_dVg, dsxpart_dVb, dsxpart_dVs;
    double ceqqg, ceqqb, ceqqd, cqdef, cqcheq;
};

// B.3, quasi-static: the intrinsic, overlap and junction capacitances in
// the conductances, the overlap charges in the terminal charges.
void BSIM3quasiStatic(BSIM3eval& e, BSIM3chargeTerms& c, double ag0, double cgdov, double cgsov, double qgdo,
    double qgso, double qgb)
{
    const BSIM3instance* h = e.here;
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
}

// B.3: the shares of the NQS form in the charge terms.
void BSIM3nqsPartition(const BSIM3eval& e, BSIM3chargeTerms& c, double qcheq)
{
    const BSIM3shares sh = BSIM3channelShares(e.model, e.here, qcheq);
    c.dxpart = sh.dxpart;
    c.sxpart = sh.sxpart;
    c.ddxpart_dVg = sh.ddx[0], c.ddxpart_dVd = sh.ddx[1], c.ddxpart_dVs = sh.ddx[2], c.ddxpart_dVb = sh.ddx[3];
    c.dsxpart_dVg = sh.dsx[0], c.dsxpart_dVd = sh.dsx[1], c.dsxpart_dVs = sh.dsx[2], c.dsxpart_dVb = sh.dsx[3];
}

// B.3, non-quasi-static: only the overlap and junction capacitances in the
// terminal conductances; the channel charge relaxes through the charge
// node.
void BSIM3nonQuasiStatic(BSIM3eval& e, BSIM3chargeTerms& c, double ag0, double qcheq, double cgdov, double cgsov,
    double qgdo, double qgso, double qgb)
{
    BSIM3instance* h = e.here;
    const double cgbo = e.s->cgbo;
    const double t0 = qcheq > 0.0 ? e.s->tconst * e.qdef * BSIM3_SCALING
                                  : -e.s->tconst * e.qdef * BSIM3_SCALING;
    h->gtg = t0 * h->cqgb;
    h->gtd = t0 * h->cqdb;
    h->gts = t0 * h->cqsb;
    h->gtb = t0 * h->cqbb;
    const bool forward = h->mode > 0;
    c.ggtg = h->gtg;
    c.ggtb = h->gtb;
    c.ggtd = forward ? h->gtd : h->gts;
    c.ggts = forward ? h->gts : h->gtd;
    c.gqdef = BSIM3_SCALING * ag0;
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
    BSIM3nqsPartition(e, c, qcheq);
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
ErrorCode BSIM3integrate(BSIM3eval& e, double qcheq, bool* smallSignalStop)
{
    double* s0 = e.state0;
    double* s1 = e.state1;
    const bool nqs = e.here->nqsMod != 0;
    if (!e.bypassed) {
        s0[BSIM3_STATE_QG] = e.qgate;
        s0[BSIM3_STATE_QD] = e.qdrn - s0[BSIM3_STATE_QBD];
        s0[BSIM3_STATE_QB] = e.qbulk + s0[BSIM3_STATE_QBD] + s0[BSIM3_STATE_QBS];
        if (nqs) {
            s0[BSIM3_STATE_QCDUMP] = e.qdef * BSIM3_SCALING;
            s0[BSIM3_STATE_QCHEQ] = qcheq;
        }
        const int mode = e.circuit->mode;
        if (mode & initSmallSignal) {
            *smallSignalStop = true;
            return ERR_OK;
        }
        const int charges[] = { BSIM3_STATE_QB, BSIM3_STATE_QG, BSIM3_STATE_QD, BSIM3_STATE_QCDUMP, BSIM3_STATE_QCHEQ };
        const int count = nqs ? 5 : 3;
        if (mode & initTransient) {
            for (int k = 0; k < count; k++)
                s1[charges[k]] = s0[charges[k]];
        }
        const int base = e.here->head.header.stateBase;
        double unusedConductance = 0.0;
        double unusedCurrent = 0.0;
        for (int k = 0; k < count; k++) {
            if (ErrorCode error = CKTintegrateChargeCode(
                    e.circuit, base + charges[k], &unusedConductance, &unusedCurrent, 0.0))
                return error;
        }
    }
    return ERR_OK;
}

// C.5 and C.6: the equivalent charge currents.
void BSIM3chargeCurrents(BSIM3eval& e, BSIM3chargeTerms& c)
{
    const double* s0 = e.state0;
    c.ceqqg = s0[BSIM3_STATE_CQG] - c.gcggb * e.vgb + c.gcgdb * e.vbd + c.gcgsb * e.vbs;
    c.ceqqb = s0[BSIM3_STATE_CQB] - c.gcbgb * e.vgb + c.gcbdb * e.vbd + c.gcbsb * e.vbs;
    c.ceqqd = s0[BSIM3_STATE_CQD] - c.gcdgb * e.vgb + c.gcddb * e.vbd + c.gcdsb * e.vbs;
    if (e.here->nqsMod) {
        const double t0 = c.ggtg * e.vgb - c.ggtd * e.vbd - c.ggts * e.vbs;
        c.ceqqg += t0;
        const double t1 = e.qdef * e.here->gtau;
        c.ceqqd -= c.dxpart * t0 + t1 * (c.ddxpart_dVg * e.vgb - c.ddxpart_dVd * e.vbd - c.ddxpart_dVs * e.vbs);
        c.cqdef = s0[BSIM3_STATE_CQCDUMP] - c.gqdef * e.qdef;
        c.cqcheq = s0[BSIM3_STATE_CQCHEQ] - (c.gcqgb * e.vgb - c.gcqdb * e.vbd - c.gcqsb * e.vbs) + t0;
    }
    if (e.circuit->mode & initTransient) {
        double* s1 = e.state1;
        s1[BSIM3_STATE_CQB] = s0[BSIM3_STATE_CQB];
        s1[BSIM3_STATE_CQG] = s0[BSIM3_STATE_CQG];
        s1[BSIM3_STATE_CQD] = s0[BSIM3_STATE_CQD];
        if (e.here->nqsMod) {
            s1[BSIM3_STATE_CQCHEQ] = s0[BSIM3_STATE_CQCHEQ];
            s1[BSIM3_STATE_CQCDUMP] = s0[BSIM3_STATE_CQCDUMP];
        }
    }
}

// E: the right-hand side and the matrix values, times m.
void BSIM3stampValues(BSIM3eval& e, BSIM3chargeTerms& c)
{
    BSIM3instance* h = e.here;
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
    h->rhsG = m * c.ceqqg;
    h->rhsB = m * (ceqbs + ceqbd + c.ceqqb);
    h->rhsD = m * (ceqbd - cdreq - c.ceqqd);
    h->rhsS = m * (cdreq + ceqbs + c.ceqqg + c.ceqqb + c.ceqqd);
    h->DdStamp = h->DdpStamp = h->DPdStamp = m * h->drainConductance;
    h->SsStamp = h->SspStamp = h->SPsStamp = m * h->sourceConductance;
    h->GgStamp = m * (c.gcggb - c.ggtg);
    h->GbStamp = m * (c.gcggb + c.gcgdb + c.gcgsb + c.ggtb);
    h->GdpStamp = m * (c.gcgdb - c.ggtd);
    h->GspStamp = m * (c.gcgsb - c.ggts);
    h->BbStamp = m * (h->gbd + h->gbs - c.gcbgb - c.gcbdb - c.gcbsb - h->gbbs);
    h->BgStamp = m * (c.gcbgb - h->gbgs);
    h->BdpStamp = m * (c.gcbdb - h->gbd + gbbdp);
    h->BspStamp = m * (c.gcbsb - h->gbs + gbbsp);
    h->DPdpStamp = m * (h->drainConductance + h->gds + h->gbd + revSum + c.gcddb + c.dxpart * c.ggtd
        + t1 * c.ddxpart_dVd + gbdpdp);
    h->DPgStamp = m * (gm + c.gcdgb + c.dxpart * c.ggtg + t1 * c.ddxpart_dVg + gbdpg);
    h->DPbStamp = m * (h->gbd - gmbs - gcdbb - c.dxpart * c.ggtb - t1 * c.ddxpart_dVb - gbdpb);
    h->DPspStamp = m * (h->gds + fwdSum - c.gcdsb - c.dxpart * c.ggts - t1 * c.ddxpart_dVs - gbdpsp);
    h->SPspStamp = m * (h->sourceConductance + h->gds + h->gbs + fwdSum + c.gcssb + c.sxpart * c.ggts
        + t1 * c.dsxpart_dVs + gbspsp);
    h->SPgStamp = m * (c.gcsgb - gm + c.sxpart * c.ggtg + t1 * c.dsxpart_dVg + gbspg);
    h->SPbStamp = m * (h->gbs + gmbs - gcsbb - c.sxpart * c.ggtb - t1 * c.dsxpart_dVb - gbspb);
    h->SPdpStamp = m * (h->gds + revSum - c.gcsdb - c.sxpart * c.ggtd - t1 * c.dsxpart_dVd - gbspdp);
    if (h->nqsMod) {
        h->rhsQ = m * (c.cqcheq - c.cqdef);
        h->QqStamp = m * (c.gqdef + h->gtau);
        h->DPqStamp = m * c.dxpart * h->gtau;
        h->SPqStamp = m * c.sxpart * h->gtau;
        h->GqStamp = m * h->gtau;
        h->QgStamp = m * (c.ggtg - c.gcqgb);
        h->QdpStamp = m * (c.ggtd - c.gcqdb);
        h->QspStamp = m * (c.ggts - c.gcqsb);
        h->QbStamp = m * (c.ggtb - c.gcqbb);
    }
}

} // namespace

BSIM3shares BSIM3channelShares(const BSIM3model* model, const BSIM3instance* h, double qcheq)
{
    const BSIM3sizeParams* s = h->sizeParams;
    double x = 0.0;
    double dg = 0.0;
    double dOwnD = 0.0; // by the oriented drain's own voltage
    double dOwnS = 0.0;
    if (std::fabs(qcheq) <= 1.0e-5 * model->cox * s->weffCV * s->leffCV) {
        x = model->xpart < 0.5 ? 0.4 : model->xpart > 0.5 ? 0.0 : 0.5;
    } else {
        x = h->qdrn / qcheq;
        const double csd = -(h->cgdb + h->cddb + h->cbdb);
        const double csg = -(h->cggb + h->cdgb + h->cbgb);
        const double css = -(h->cgsb + h->cdsb + h->cbsb);
        dg = (h->cdgb - x * (h->cdgb + csg)) / qcheq;
        dOwnD = (h->cddb - x * (h->cddb + csd)) / qcheq;
        dOwnS = (h->cdsb - x * (h->cdsb + css)) / qcheq;
    }
    // In terminal voltages: reversed, the oriented drain is the source.
    const bool forward = h->mode > 0;
    const double dd = forward ? dOwnD : dOwnS;
    const double ds = forward ? dOwnS : dOwnD;
    const double own[4] = { dg, dd, ds, -(dg + dd + ds) };
    BSIM3shares out;
    double* ownShare = forward ? out.ddx : out.dsx;
    double* otherShare = forward ? out.dsx : out.ddx;
    for (int k = 0; k < 4; k++) {
        ownShare[k] = own[k];
        otherShare[k] = -own[k];
    }
    out.dxpart = forward ? x : 1.0 - x;
    out.sxpart = 1.0 - out.dxpart;
    return out;
}

void BSIM3junctionCharges(BSIM3eval& e)
{
    const BSIM3model* m = e.model;
    BSIM3instance* h = e.here;
    const double weff = e.s->weff;
    double sideD, gateD, sideS, gateS;
    BSIM3sidewalls(m, h->pd, weff, &sideD, &gateD);
    BSIM3sidewalls(m, h->ps, weff, &sideS, &gateS);
    double qbs, qbd;
    BSIM3junctionSide(m, e.vbs, m->unitAreaTempJctCap * h->as, sideS, gateS, &qbs, &h->capbs);
    BSIM3junctionSide(m, e.vbs - e.vds, m->unitAreaTempJctCap * h->ad, sideD, gateD, &qbd, &h->capbd);
    e.state0[BSIM3_STATE_QBS] = qbs;
    e.state0[BSIM3_STATE_QBD] = qbd;
}

ErrorCode BSIM3chargePhase(BSIM3eval& e)
{
    BSIM3instance* h = e.here;
    const BSIM3sizeParams* s = e.s;
    BSIM3chargeTerms c {};
    // B.1: the relaxation time of the channel charge.
    double qcheq = 0.0;
    if (h->nqsMod || h->acnqsMod) {
        qcheq = -(e.qbulk + e.qgate);
        h->cqgb = -(h->cggb + h->cbgb);
        h->cqdb = -(h->cgdb + h->cbdb);
        h->cqsb = -(h->cgsb + h->cbsb);
        h->cqbb = -(h->cqgb + h->cqdb + h->cqsb);
        h->gtau = std::fabs(s->tconst * qcheq) * BSIM3_SCALING
            + 16.0 * s->u0temp * e.model->vtm / (s->leffCV * s->leffCV) * BSIM3_SCALING;
        if (h->acnqsMod)
            h->taunet = BSIM3_SCALING / h->gtau;
    }
    // B.2: the overlap capacitances.
    double cgdov, cgsov, qgdo, qgso;
    const int capMod = e.model->capModUsed;
    const B3OverlapForm form = capMod == 0 ? B3_OVERLAP_CONSTANT : capMod == 1 ? B3_OVERLAP_ROOT : B3_OVERLAP_SMOOTH;
    B3overlap(form, e.vgd, s->cgdo, s->cgdl, s->ckappa, s->weffCV, &cgdov, &qgdo);
    B3overlap(form, e.vgs, s->cgso, s->cgsl, s->ckappa, s->weffCV, &cgsov, &qgso);
    h->cgdo = cgdov;
    h->cgso = cgsov;
    // B.3.
    const double ag0 = e.circuit->integCoeffs[0];
    const double qgb = s->cgbo * e.vgb;
    if (h->nqsMod)
        BSIM3nonQuasiStatic(e, c, ag0, qcheq, cgdov, cgsov, qgdo, qgso, qgb);
    else
        BSIM3quasiStatic(e, c, ag0, cgdov, cgsov, qgdo, qgso, qgb);
    // C.
    bool smallSignalStop = false;
    if (ErrorCode error = BSIM3integrate(e, qcheq, &smallSignalStop))
        return error;
    if (smallSignalStop)
        return ERR_OK;
    BSIM3chargeCurrents(e, c);
    BSIM3stampValues(e, c);
    return ERR_OK;
}

void BSIM3zeroCharges(BSIM3eval& e)
{
    BSIM3instance* h = e.here;
    BSIM3chargeTerms c {};
    c.dxpart = h->mode > 0 ? 0.4 : 0.6;
    c.sxpart = 1.0 - c.dxpart;
    if (h->nqsMod)
        h->gtau = 16.0 * e.s->u0temp * e.model->vtm / (e.s->leffCV * e.s->leffCV) * BSIM3_SCALING;
    else
        h->gtau = 0.0;
    BSIM3stampValues(e, c);
}
