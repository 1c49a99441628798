// What the small-signal loads of the BSIM3 3.2 and 3.3 kinds share: the
// charge partition of the NQS form, the bulk-current conductances by
// orientation, the intrinsic capacitances re-expressed for the instance's
// orientation with the overlap and junction capacitances, and the stamps
// (real conductances, capacitive terms times (re, im), the charge node).
// The templates read a kind's instance by the fields' common names (mode,
// m, gm, gds, gmbs, gbd ... gbds, cggb ... cdsb, capbd, capbs, cgdo, cgso,
// cqgb ... cqbb, gtau, gtg ... gtb, qdrn, drainConductance,
// sourceConductance, elements in the family's order).
//
// One instance's AC load, without the 3.3 kind's AC NQS response:
//   B3SmallSignal c = B3smallSignalShares(h, nqs ? &shares : nullptr, T1);
//   B3capacitiveStamps(h, B3withOverlaps(h, cgbo, B3terminalCapacitances(h, ...)), 0, omega);
//   B3realStamps(h, c, B3plainResponse(h), h->gds);
//   with NQS: B3chargeNodeCapacitive(h, 0, omega); B3chargeNodeReal(h, c);
#pragma once

#include "maths/sparse/sparse.h"

#include <cmath>

// The elements in the family's order (b3_setup.h): (row, column; D' and S'
// the internal nodes, Q the charge node).
enum : int {
    B3_DD, B3_GG, B3_SS, B3_BB, B3_DPDP, B3_SPSP, B3_DDP, B3_GB, B3_GDP, B3_GSP, B3_SSP, B3_BDP, B3_BSP, B3_DPSP,
    B3_DPD, B3_BG, B3_DPG, B3_SPG, B3_SPS, B3_DPB, B3_SPB, B3_SPDP, B3_QQ, B3_QDP, B3_QG, B3_QSP, B3_QB, B3_DPQ,
    B3_GQ, B3_SPQ, B3_BQ, B3_ELEMENT_ORDER_COUNT,
};

// The shares of the drain and source terminals in the channel charge of
// the NQS form, and their derivatives in the gate, drain, source and bulk
// voltages.
struct B3Shares {
    double dxpart, sxpart;
    double ddx[4], dsx[4]; // gate, drain, source, bulk
};

// Fixed by xpart (0.4, 0 or 0.5 for the oriented drain) when |qcheq| <=
// 1e-5 cox weffCV leffCV, else qdrn / qcheq with its derivatives from the
// stored capacitances.
template <class Model, class Instance, class Size>
B3Shares B3channelShares(const Model* model, const Instance* h, const Size* s, double qcheq)
{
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
    B3Shares out;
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

// The shares and their derivatives by terminal, the ggt terms and T1 =
// qdef gtau of the NQS form; the bulk-current conductances by orientation.
struct B3SmallSignal {
    double dxpart, sxpart;
    double ddxpart_dVd, ddxpart_dVg, ddxpart_dVb, ddxpart_dVs;
    double dsxpart_dVd, dsxpart_dVg, dsxpart_dVb, dsxpart_dVs;
    double ggtg, ggtd, ggts, ggtb, T1;
    double gbbdp, gbbsp, gbdpg, gbdpdp, gbdpb, gbdpsp, gbspg, gbspdp, gbspb, gbspsp;
};

// nqs: the shares of the NQS form (null without it: 0.4 / 0.6 by
// orientation, no ggt terms); qdefGtau the charge-node state times gtau.
template <class Instance> B3SmallSignal B3smallSignalShares(const Instance* h, const B3Shares* nqs, double qdefGtau)
{
    B3SmallSignal c {};
    if (nqs) {
        c.dxpart = nqs->dxpart;
        c.sxpart = nqs->sxpart;
        c.ddxpart_dVg = nqs->ddx[0], c.ddxpart_dVd = nqs->ddx[1], c.ddxpart_dVs = nqs->ddx[2];
        c.ddxpart_dVb = nqs->ddx[3];
        c.dsxpart_dVg = nqs->dsx[0], c.dsxpart_dVd = nqs->dsx[1], c.dsxpart_dVs = nqs->dsx[2];
        c.dsxpart_dVb = nqs->dsx[3];
        const bool forward = h->mode >= 0;
        c.ggtg = h->gtg;
        c.ggtb = h->gtb;
        c.ggtd = forward ? h->gtd : h->gts;
        c.ggts = forward ? h->gts : h->gtd;
        c.T1 = qdefGtau;
    } else {
        c.dxpart = h->mode >= 0 ? 0.4 : 0.6;
        c.sxpart = 1.0 - c.dxpart;
    }
    if (h->mode >= 0) {
        c.gbbdp = -h->gbds;
        c.gbbsp = h->gbds + h->gbgs + h->gbbs;
        c.gbdpg = h->gbgs, c.gbdpdp = h->gbds, c.gbdpb = h->gbbs;
        c.gbdpsp = -(c.gbdpg + c.gbdpdp + c.gbdpb);
    } else {
        c.gbbsp = -h->gbds;
        c.gbbdp = h->gbds + h->gbgs + h->gbbs;
        c.gbspg = h->gbgs, c.gbspsp = h->gbds, c.gbspb = h->gbbs;
        c.gbspdp = -(c.gbspg + c.gbspsp + c.gbspb);
    }
    return c;
}

// The channel's real response and the imaginary-part capacitances in the
// instance's orientation ([Cxyi] of the oriented drain and source; zero
// but for the 3.3 kind's AC NQS response).
struct B3Response {
    double gm, gmbs, gds, gmi, gmbsi, gdsi;
    double Cdgr, Cddr, Cdsr, Cggr, Cgdr, Cgsr;
    double Cdgi, Cddi, Cdsi, Cdbi, Csgi, Csdi, Cssi, Csbi, Cggi, Cgdi, Cgsi, Cgbi;
};

// The quasi-static response: the stored conductances and capacitances.
template <class Instance> B3Response B3plainResponse(const Instance* h)
{
    B3Response r {};
    r.gm = h->gm, r.gmbs = h->gmbs, r.gds = h->gds;
    r.Cdgr = h->cdgb, r.Cddr = h->cddb, r.Cdsr = h->cdsb;
    r.Cggr = h->cggb, r.Cgdr = h->cgdb, r.Cgsr = h->cgsb;
    return r;
}

// The nine capacitances (dg dd ds gg gd gs bg bd bs) in terminal order.
struct B3CapacitanceSet {
    double dg, dd, ds, gg, gd, gs, bg, bd, bs;
};

// The drain and gate rows as given for the oriented terminals, re-expressed
// for the terminals when reversed (drain and source exchanged, the drain
// row from charge conservation).
template <class Instance>
B3CapacitanceSet B3terminalCapacitances(
    const Instance* h, double cdg, double cdd, double cds, double cgg, double cgd, double cgs)
{
    if (h->mode >= 0)
        return { cdg, cdd, cds, cgg, cgd, cgs, h->cbgb, h->cbdb, h->cbsb };
    return { -(cgg + cdg + h->cbgb), -(cgs + cds + h->cbsb), -(cgd + cdd + h->cbdb), cgg, cgs, cgd, h->cbgb, h->cbsb,
        h->cbdb };
}

// The susceptances of the intrinsic set with the overlap and junction
// capacitances (not yet times omega or s).
struct B3Susceptances {
    double dg, dd, ds, sg, sd, ss, gg, gd, gs, bg, bd, bs;
};

template <class Instance> B3Susceptances B3withOverlaps(const Instance* h, double cgbo, const B3CapacitanceSet& a)
{
    B3Susceptances x;
    x.dg = a.dg - h->cgdo;
    x.dd = h->capbd + a.dd + h->cgdo;
    x.ds = a.ds;
    x.sg = -(a.bg + a.gg + a.dg + h->cgso);
    x.sd = -(a.bd + a.gd + a.dd);
    x.ss = h->cgso + h->capbs - (a.bs + a.gs + a.ds);
    x.gg = a.gg + h->cgdo + h->cgso + cgbo;
    x.gd = a.gd - h->cgdo;
    x.gs = a.gs - h->cgso;
    x.bg = a.bg - cgbo;
    x.bd = a.bd - h->capbd;
    x.bs = a.bs - h->capbs;
    return x;
}

// The real parts shared by the AC and pole-zero loads, times m, with the
// response's imaginary-part capacitances (zero without the AC NQS form).
template <class Instance>
void B3realStamps(const Instance* h, const B3SmallSignal& c, const B3Response& r, double gdsr)
{
    const double m = h->m;
    const bool forward = h->mode >= 0;
    const double gm = forward ? r.gm : -r.gm;
    const double gmbs = forward ? r.gmbs : -r.gmbs;
    const double fwdSum = forward ? gm + gmbs : 0.0;
    const double revSum = forward ? 0.0 : -(gm + gmbs);
    // [Cxyi]: drain and source exchanged in both indices when reversed.
    const double cddi = forward ? r.Cddi : r.Cssi;
    const double cssi = forward ? r.Cssi : r.Cddi;
    const double cdgi = forward ? r.Cdgi : r.Csgi;
    const double cdbi = forward ? r.Cdbi : r.Csbi;
    const double cdsi = forward ? r.Cdsi : r.Csdi;
    const double csgi = forward ? r.Csgi : r.Cdgi;
    const double csbi = forward ? r.Csbi : r.Cdbi;
    const double csdi = forward ? r.Csdi : r.Cdsi;
    const double cgdi = forward ? r.Cgdi : r.Cgsi;
    const double cgsi = forward ? r.Cgsi : r.Cgdi;
    SparseElement* const* el = h->elements;
    const double gdpr = h->drainConductance;
    const double gspr = h->sourceConductance;
    el[B3_DD]->Re += m * gdpr;
    el[B3_SS]->Re += m * gspr;
    el[B3_BB]->Re += m * (h->gbd + h->gbs - h->gbbs);
    el[B3_DPDP]->Re += m * (gdpr + gdsr + h->gbd + revSum + c.dxpart * c.ggtd + c.T1 * c.ddxpart_dVd + c.gbdpdp + cddi);
    el[B3_SPSP]->Re += m * (gspr + gdsr + h->gbs + fwdSum + c.sxpart * c.ggts + c.T1 * c.dsxpart_dVs + c.gbspsp + cssi);
    el[B3_DDP]->Re -= m * gdpr;
    el[B3_DPD]->Re -= m * gdpr;
    el[B3_SSP]->Re -= m * gspr;
    el[B3_SPS]->Re -= m * gspr;
    el[B3_BG]->Re -= m * h->gbgs;
    el[B3_BDP]->Re -= m * (h->gbd - c.gbbdp);
    el[B3_BSP]->Re -= m * (h->gbs - c.gbbsp);
    el[B3_DPG]->Re += m * (gm + c.dxpart * c.ggtg + c.T1 * c.ddxpart_dVg + c.gbdpg + cdgi);
    el[B3_DPB]->Re -= m * (h->gbd - gmbs - c.dxpart * c.ggtb - c.T1 * c.ddxpart_dVb - c.gbdpb - cdbi);
    el[B3_DPSP]->Re -= m * (gdsr + fwdSum - c.dxpart * c.ggts - c.T1 * c.ddxpart_dVs - c.gbdpsp - cdsi);
    el[B3_SPG]->Re -= m * (gm - c.sxpart * c.ggtg - c.T1 * c.dsxpart_dVg - c.gbspg - csgi);
    el[B3_SPB]->Re -= m * (h->gbs + gmbs - c.sxpart * c.ggtb - c.T1 * c.dsxpart_dVb - c.gbspb - csbi);
    el[B3_SPDP]->Re -= m * (gdsr + revSum - c.sxpart * c.ggtd - c.T1 * c.dsxpart_dVd - c.gbspdp - csdi);
    el[B3_GG]->Re -= m * (c.ggtg - r.Cggi);
    el[B3_GB]->Re -= m * (c.ggtb - r.Cgbi);
    el[B3_GDP]->Re -= m * (c.ggtd - cgdi);
    el[B3_GSP]->Re -= m * (c.ggts - cgsi);
}

// The real charge-node stamps of the NQS form, times m.
template <class Instance> void B3chargeNodeReal(const Instance* h, const B3SmallSignal& c)
{
    const double m = h->m;
    SparseElement* const* el = h->elements;
    el[B3_QQ]->Re += m * h->gtau;
    el[B3_DPQ]->Re += m * c.dxpart * h->gtau;
    el[B3_SPQ]->Re += m * c.sxpart * h->gtau;
    el[B3_GQ]->Re -= m * h->gtau;
    el[B3_QG]->Re += m * c.ggtg;
    el[B3_QDP]->Re += m * c.ggtd;
    el[B3_QSP]->Re += m * c.ggts;
    el[B3_QB]->Re += m * c.ggtb;
}

// m x C with x = (re, im): the capacitive stamps (re 0 and im omega for
// the AC load, s for the pole-zero load).
template <class Instance> void B3capacitiveStamps(const Instance* h, const B3Susceptances& x, double re, double im)
{
    const double m = h->m;
    SparseElement* const* el = h->elements;
    auto add = [m, re, im](SparseElement* e, double c) {
        e->Re += m * c * re;
        sparse_im(e) += m * c * im;
    };
    add(el[B3_GG], x.gg);
    add(el[B3_BB], -(x.bd + x.bg + x.bs));
    add(el[B3_DPDP], x.dd);
    add(el[B3_SPSP], x.ss);
    add(el[B3_GB], -(x.gd + x.gg + x.gs));
    add(el[B3_GDP], x.gd);
    add(el[B3_GSP], x.gs);
    add(el[B3_BG], x.bg);
    add(el[B3_BDP], x.bd);
    add(el[B3_BSP], x.bs);
    add(el[B3_DPG], x.dg);
    add(el[B3_DPB], -(x.dd + x.dg + x.ds));
    add(el[B3_DPSP], x.ds);
    add(el[B3_SPG], x.sg);
    add(el[B3_SPB], -(x.sd + x.sg + x.ss));
    add(el[B3_SPDP], x.sd);
}

// The charge node's capacitive stamps at x = (re, im): (Q,Q) 1e-9 and the
// channel-charge capacitances cq*, drain and source exchanged when
// reversed.
template <class Instance> void B3chargeNodeCapacitive(const Instance* h, double re, double im)
{
    const double m = h->m;
    const bool forward = h->mode >= 0;
    const double cqdb = forward ? h->cqdb : h->cqsb;
    const double cqsb = forward ? h->cqsb : h->cqdb;
    SparseElement* const* el = h->elements;
    auto add = [m, re, im](SparseElement* e, double c) {
        e->Re += m * c * re;
        sparse_im(e) += m * c * im;
    };
    add(el[B3_QQ], 1.0e-9);
    add(el[B3_QG], -h->cqgb);
    add(el[B3_QDP], -cqdb);
    add(el[B3_QSP], -cqsb);
    add(el[B3_QB], -h->cqbb);
}
