// The BSIM3 small-signal loads at the operating point of the last load:
// BSIM3loadAc the admittance G + j omega C at the circuit's omega (with
// acnqsMod the channel's response through the relaxation time taunet,
// 1 / (1 + (omega taunet)^2) on the real and omega taunet / (...) on the
// imaginary side), BSIM3loadPz G + s C at a complex s (the NQS form, with
// the charge node, whenever nqsMod or acnqsMod is set).
#include "devices/bsim3/bsim3/bsim3_eval.h"

#include "devices/common/dev_visit.h"


namespace {

// The shares of the oriented drain and source in the channel charge and
// their derivatives by terminal, and the ggt terms; the bulk-current
// conductances by orientation.
struct BSIM3smallSignal {
    double dxpart, sxpart;
    double ddxpart_dVd, ddxpart_dVg, ddxpart_dVb, ddxpart_dVs;
    double dsxpart_dVd, dsxpart_dVg, dsxpart_dVb, dsxpart_dVs;
    double ggtg, ggtd, ggts, ggtb, T1;
    double gbbdp, gbbsp, gbdpg, gbdpdp, gbdpb, gbdpsp, gbspg, gbspdp, gbspb, gbspsp;
};

// The partition of the NQS form (as the evaluation forms it) and its ggt
// terms.
void BSIM3nqsShares(const BSIM3model* model, const BSIM3instance* h, const CircuitRecord* circuit, BSIM3smallSignal& c)
{
    const BSIM3shares sh = BSIM3channelShares(model, h, -(h->qbulk + h->qgate));
    c.dxpart = sh.dxpart;
    c.sxpart = sh.sxpart;
    c.ddxpart_dVg = sh.ddx[0], c.ddxpart_dVd = sh.ddx[1], c.ddxpart_dVs = sh.ddx[2], c.ddxpart_dVb = sh.ddx[3];
    c.dsxpart_dVg = sh.dsx[0], c.dsxpart_dVd = sh.dsx[1], c.dsxpart_dVs = sh.dsx[2], c.dsxpart_dVb = sh.dsx[3];
    const bool forward = h->mode >= 0;
    c.ggtg = h->gtg;
    c.ggtb = h->gtb;
    c.ggtd = forward ? h->gtd : h->gts;
    c.ggts = forward ? h->gts : h->gtd;
    c.T1 = circuit->stateVectors[0][h->head.header.stateBase + BSIM3_STATE_QDEF] * h->gtau;
}

BSIM3smallSignal BSIM3smallSignalShares(const BSIM3model* model, const BSIM3instance* h, const CircuitRecord* circuit, bool nqs)
{
    BSIM3smallSignal c {};
    if (nqs) {
        BSIM3nqsShares(model, h, circuit, c);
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
// instance's orientation ([Cxyi] of the oriented drain and source).
struct BSIM3response {
    double gm, gmbs, gds, gmi, gmbsi, gdsi;
    double Cdgr, Cddr, Cdsr, Cggr, Cgdr, Cgsr;
    double Cdgi, Cddi, Cdsi, Cdbi, Csgi, Csdi, Cssi, Csbi, Cggi, Cgdi, Cgsi, Cgbi;
};

BSIM3response BSIM3channelResponse(const BSIM3instance* h, double omega, bool acnqs)
{
    BSIM3response r {};
    if (!acnqs) {
        r.gm = h->gm, r.gmbs = h->gmbs, r.gds = h->gds;
        r.Cdgr = h->cdgb, r.Cddr = h->cddb, r.Cdsr = h->cdsb;
        r.Cggr = h->cggb, r.Cgdr = h->cgdb, r.Cgsr = h->cgsb;
        return r;
    }
    const double t0 = h->taunet * omega;
    const double t1 = 1.0 / (1.0 + t0 * t0);
    const double t2 = t0 * t1;
    r.gm = h->gm * t1, r.gmbs = h->gmbs * t1, r.gds = h->gds * t1;
    r.gmi = -h->gm * t2, r.gmbsi = -h->gmbs * t2, r.gdsi = -h->gds * t2;
    const double csd = -(h->cgdb + h->cddb + h->cbdb);
    const double csg = -(h->cggb + h->cdgb + h->cbgb);
    const double css = -(h->cgsb + h->cdsb + h->cbsb);
    r.Cdgr = h->cdgb * t1, r.Cddr = h->cddb * t1, r.Cdsr = h->cdsb * t1;
    const double w = t2 * omega;
    r.Cdgi = h->cdgb * w, r.Cddi = h->cddb * w, r.Cdsi = h->cdsb * w;
    r.Cdbi = -(r.Cdgi + r.Cddi + r.Cdsi);
    r.Csgi = csg * w, r.Csdi = csd * w, r.Cssi = css * w;
    r.Csbi = -(r.Csgi + r.Csdi + r.Cssi);
    r.Cgdr = -(csd * t1 + r.Cddr + h->cbdb);
    r.Cggr = -(csg * t1 + r.Cdgr + h->cbgb);
    r.Cgsr = -(css * t1 + r.Cdsr + h->cbsb);
    r.Cgdi = -(r.Csdi + r.Cddi);
    r.Cggi = -(r.Csgi + r.Cdgi);
    r.Cgsi = -(r.Cssi + r.Cdsi);
    r.Cgbi = -(r.Cgdi + r.Cggi + r.Cgsi);
    return r;
}

// The nine capacitances (dg dd ds gg gd gs bg bd bs) in terminal order.
struct BSIM3capacitanceSet {
    double dg, dd, ds, gg, gd, gs, bg, bd, bs;
};

BSIM3capacitanceSet BSIM3terminalCapacitances(const BSIM3instance* h, double cdg, double cdd, double cds, double cgg,
    double cgd, double cgs)
{
    if (h->mode >= 0)
        return { cdg, cdd, cds, cgg, cgd, cgs, h->cbgb, h->cbdb, h->cbsb };
    return { -(cgg + cdg + h->cbgb), -(cgs + cds + h->cbsb), -(cgd + cdd + h->cbdb), cgg, cgs, cgd, h->cbgb, h->cbsb,
        h->cbdb };
}

// The susceptances of the intrinsic set A with the overlap and junction
// capacitances (not yet times omega or s).
struct BSIM3susceptances {
    double dg, dd, ds, sg, sd, ss, gg, gd, gs, bg, bd, bs;
};

BSIM3susceptances BSIM3withOverlaps(const BSIM3instance* h, const BSIM3capacitanceSet& a)
{
    const double cgbo = h->sizeParams->cgbo;
    BSIM3susceptances x;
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

// The real parts shared by the AC and pole-zero loads (A.6), times m; the
// imaginary-part capacitances are those of acnqsMod (0 otherwise).
void BSIM3realStamps(const BSIM3instance* h, const BSIM3smallSignal& c, const BSIM3response& r, double gdsr)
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
    el[BSIM3_DD]->Re += m * gdpr;
    el[BSIM3_SS]->Re += m * gspr;
    el[BSIM3_BB]->Re += m * (h->gbd + h->gbs - h->gbbs);
    el[BSIM3_DPDP]->Re += m * (gdpr + gdsr + h->gbd + revSum + c.dxpart * c.ggtd + c.T1 * c.ddxpart_dVd + c.gbdpdp + cddi);
    el[BSIM3_SPSP]->Re += m * (gspr + gdsr + h->gbs + fwdSum + c.sxpart * c.ggts + c.T1 * c.dsxpart_dVs + c.gbspsp + cssi);
    el[BSIM3_DDP]->Re -= m * gdpr;
    el[BSIM3_DPD]->Re -= m * gdpr;
    el[BSIM3_SSP]->Re -= m * gspr;
    el[BSIM3_SPS]->Re -= m * gspr;
    el[BSIM3_BG]->Re -= m * h->gbgs;
    el[BSIM3_BDP]->Re -= m * (h->gbd - c.gbbdp);
    el[BSIM3_BSP]->Re -= m * (h->gbs - c.gbbsp);
    el[BSIM3_DPG]->Re += m * (gm + c.dxpart * c.ggtg + c.T1 * c.ddxpart_dVg + c.gbdpg + cdgi);
    el[BSIM3_DPB]->Re -= m * (h->gbd - gmbs - c.dxpart * c.ggtb - c.T1 * c.ddxpart_dVb - c.gbdpb - cdbi);
    el[BSIM3_DPSP]->Re -= m * (gdsr + fwdSum - c.dxpart * c.ggts - c.T1 * c.ddxpart_dVs - c.gbdpsp - cdsi);
    el[BSIM3_SPG]->Re -= m * (gm - c.sxpart * c.ggtg - c.T1 * c.dsxpart_dVg - c.gbspg - csgi);
    el[BSIM3_SPB]->Re -= m * (h->gbs + gmbs - c.sxpart * c.ggtb - c.T1 * c.dsxpart_dVb - c.gbspb - csbi);
    el[BSIM3_SPDP]->Re -= m * (gdsr + revSum - c.sxpart * c.ggtd - c.T1 * c.dsxpart_dVd - c.gbspdp - csdi);
    el[BSIM3_GG]->Re -= m * (c.ggtg - r.Cggi);
    el[BSIM3_GB]->Re -= m * (c.ggtb - r.Cgbi);
    el[BSIM3_GDP]->Re -= m * (c.ggtd - cgdi);
    el[BSIM3_GSP]->Re -= m * (c.ggts - cgsi);
}

// The real charge-node stamps of the NQS form.
void BSIM3chargeNodeReal(const BSIM3instance* h, const BSIM3smallSignal& c)
{
    const double m = h->m;
    SparseElement* const* el = h->elements;
    el[BSIM3_QQ]->Re += m * h->gtau;
    el[BSIM3_DPQ]->Re += m * c.dxpart * h->gtau;
    el[BSIM3_SPQ]->Re += m * c.sxpart * h->gtau;
    el[BSIM3_GQ]->Re -= m * h->gtau;
    el[BSIM3_QG]->Re += m * c.ggtg;
    el[BSIM3_QDP]->Re += m * c.ggtd;
    el[BSIM3_QSP]->Re += m * c.ggts;
    el[BSIM3_QB]->Re += m * c.ggtb;
}

// x C, with x = (re, im): the capacitive stamps of A.5 (re 0, im omega)
// and B.3.
void BSIM3capacitiveStamps(const BSIM3instance* h, const BSIM3susceptances& x, double re, double im)
{
    const double m = h->m;
    SparseElement* const* el = h->elements;
    auto add = [m, re, im](SparseElement* e, double c) {
        e->Re += m * c * re;
        e->Im += m * c * im;
    };
    add(el[BSIM3_GG], x.gg);
    add(el[BSIM3_BB], -(x.bd + x.bg + x.bs));
    add(el[BSIM3_DPDP], x.dd);
    add(el[BSIM3_SPSP], x.ss);
    add(el[BSIM3_GB], -(x.gd + x.gg + x.gs));
    add(el[BSIM3_GDP], x.gd);
    add(el[BSIM3_GSP], x.gs);
    add(el[BSIM3_BG], x.bg);
    add(el[BSIM3_BDP], x.bd);
    add(el[BSIM3_BSP], x.bs);
    add(el[BSIM3_DPG], x.dg);
    add(el[BSIM3_DPB], -(x.dd + x.dg + x.ds));
    add(el[BSIM3_DPSP], x.ds);
    add(el[BSIM3_SPG], x.sg);
    add(el[BSIM3_SPB], -(x.sd + x.sg + x.ss));
    add(el[BSIM3_SPDP], x.sd);
}

// The charge node's capacitive stamps: (charge, charge) 1e-9 and the
// channel-charge capacitances cq*, at x = (re, im).
void BSIM3chargeNodeCapacitive(const BSIM3instance* h, double re, double im)
{
    const double m = h->m;
    const bool forward = h->mode >= 0;
    const double cqdb = forward ? h->cqdb : h->cqsb;
    const double cqsb = forward ? h->cqsb : h->cqdb;
    SparseElement* const* el = h->elements;
    auto add = [m, re, im](SparseElement* e, double c) {
        e->Re += m * c * re;
        e->Im += m * c * im;
    };
    add(el[BSIM3_QQ], 1.0e-9);
    add(el[BSIM3_QG], -h->cqgb);
    add(el[BSIM3_QDP], -cqdb);
    add(el[BSIM3_QSP], -cqsb);
    add(el[BSIM3_QB], -h->cqbb);
}

void BSIM3acInstance(const BSIM3model* model, const BSIM3instance* h, const CircuitRecord* circuit)
{
    const double omega = circuit->omega;
    const bool nqsForm = h->nqsMod != 0 && h->acnqsMod != 1;
    const BSIM3response r = BSIM3channelResponse(h, omega, h->acnqsMod != 0);
    const BSIM3smallSignal c = BSIM3smallSignalShares(model, h, circuit, h->nqsMod != 0);
    const BSIM3capacitanceSet a = nqsForm ? BSIM3capacitanceSet {}
                                          : BSIM3terminalCapacitances(h, r.Cdgr, r.Cddr, r.Cdsr, r.Cggr, r.Cgdr, r.Cgsr);
    BSIM3capacitiveStamps(h, BSIM3withOverlaps(h, a), 0.0, omega);
    // The channel's imaginary conductances of acnqsMod.
    const double m = h->m;
    const bool forward = h->mode >= 0;
    const double gmi = forward ? r.gmi : -r.gmi;
    const double gmbsi = forward ? r.gmbsi : -r.gmbsi;
    const double fwdSumi = forward ? gmi + gmbsi : 0.0;
    const double revSumi = forward ? 0.0 : -(gmi + gmbsi);
    SparseElement* const* el = h->elements;
    el[BSIM3_DPDP]->Im += m * (r.gdsi + revSumi);
    el[BSIM3_SPSP]->Im += m * (r.gdsi + fwdSumi);
    el[BSIM3_DPG]->Im += m * gmi;
    el[BSIM3_DPB]->Im -= m * gmbsi;
    el[BSIM3_DPSP]->Im -= m * (r.gdsi + fwdSumi);
    el[BSIM3_SPG]->Im -= m * gmi;
    el[BSIM3_SPB]->Im += m * gmbsi;
    el[BSIM3_SPDP]->Im -= m * (r.gdsi + revSumi);
    BSIM3realStamps(h, c, r, r.gds);
    if (!h->nqsMod)
        return;
    if (h->acnqsMod) {
        el[BSIM3_QQ]->Re += m;
        return;
    }
    BSIM3chargeNodeCapacitive(h, 0.0, omega);
    BSIM3chargeNodeReal(h, c);
}

void BSIM3pzInstance(const BSIM3model* model, const BSIM3instance* h, const CircuitRecord* circuit, const ComplexValue* s)
{
    const bool nqsForm = h->nqsMod != 0 || h->acnqsMod != 0;
    BSIM3response r {};
    r.gm = h->gm, r.gmbs = h->gmbs, r.gds = h->gds;
    BSIM3smallSignal c = BSIM3smallSignalShares(model, h, circuit, nqsForm);
    const BSIM3capacitanceSet a =
        nqsForm ? BSIM3capacitanceSet {} : BSIM3terminalCapacitances(h, h->cdgb, h->cddb, h->cdsb, h->cggb, h->cgdb, h->cgsb);
    BSIM3capacitiveStamps(h, BSIM3withOverlaps(h, a), s->real, s->imag);
    BSIM3realStamps(h, c, r, h->gds);
    if (!nqsForm)
        return;
    BSIM3chargeNodeCapacitive(h, s->real, s->imag);
    BSIM3chargeNodeReal(h, c);
}

} // namespace

ErrorCode BSIM3loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<BSIM3model, BSIM3instance>(
        head, [circuit](BSIM3model* model, BSIM3instance* here) { BSIM3acInstance(model, here, circuit); });
}

ErrorCode BSIM3loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return DEVvisitOwned<BSIM3model, BSIM3instance>(
        head, [circuit, s](BSIM3model* model, BSIM3instance* here) { BSIM3pzInstance(model, here, circuit, s); });
}
