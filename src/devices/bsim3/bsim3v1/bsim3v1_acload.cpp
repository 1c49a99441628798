// The BSIM3v1 small-signal loads at the operating point of the last load
// with charges: BSIM3v1loadAc the admittance G + j omega C at the circuit's
// omega (with the charge-node row of the non-quasi-static form),
// BSIM3v1loadPz G + s C at a complex s (without the charge node and the
// NQS conductances). Every term times m.
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include "devices/common/dev_visit.h"

namespace {

// The orientation-dependent conductances and the capacitance sums of the
// sixteen gate, bulk, drain' and source' elements.
struct BSIM3v1smallSignal {
    double gm, gmbs, fwdSum, revSum, dxpart, sxpart;
    double cqdb, cqsb;
    double xcggb, xcgdb, xcgsb, xcbgb, xcbdb, xcbsb, xcddb, xcdgb, xcdsb, xcsgb, xcsdb, xcssb;
};

BSIM3v1smallSignal BSIM3v1smallSignalOf(const BSIM3v0instance& h, double cgbo)
{
    BSIM3v1smallSignal c;
    double cgsb, cgdb, cbsb, cbdb, cdgb, cdsb, cddb;
    if (h.mode >= 0) {
        c.gm = h.gm;
        c.gmbs = h.gmbs;
        c.fwdSum = c.gm + c.gmbs;
        c.revSum = 0.0;
        cgsb = h.cgsb, cgdb = h.cgdb, cbsb = h.cbsb, cbdb = h.cbdb;
        cdgb = h.cdgb, cdsb = h.cdsb, cddb = h.cddb;
        c.cqdb = h.cqdb, c.cqsb = h.cqsb;
        c.dxpart = 0.4;
    } else {
        c.gm = -h.gm;
        c.gmbs = -h.gmbs;
        c.fwdSum = 0.0;
        c.revSum = h.gm + h.gmbs;
        cgsb = h.cgdb, cgdb = h.cgsb, cbsb = h.cbdb, cbdb = h.cbsb;
        cdgb = -(h.cdgb + h.cggb + h.cbgb);
        cdsb = -(h.cddb + cgsb + cbsb);
        cddb = -(h.cdsb + cgdb + cbdb);
        c.cqdb = h.cqsb, c.cqsb = h.cqdb;
        c.dxpart = 0.6;
    }
    c.sxpart = 1.0 - c.dxpart;
    const double cgdo = h.cgdo;
    const double cgso = h.cgso;
    c.xcggb = h.cggb + cgdo + cgso + cgbo;
    c.xcgdb = cgdb - cgdo;
    c.xcgsb = cgsb - cgso;
    c.xcbgb = h.cbgb - cgbo;
    c.xcbdb = cbdb - h.capbd;
    c.xcbsb = cbsb - h.capbs;
    c.xcddb = cddb + h.capbd + cgdo;
    c.xcdgb = cdgb - cgdo;
    c.xcdsb = cdsb;
    c.xcsgb = -(h.cggb + h.cbgb + cdgb + cgso);
    c.xcsdb = -(cgdb + cbdb + cddb);
    c.xcssb = h.capbs + cgso - (cgsb + cbsb + cdsb);
    return c;
}

// The capacitance terms of the sixteen elements times (re, im): the
// imaginary part of the AC stamp with omega, the s terms of pole-zero.
void BSIM3v1capacitances(const BSIM3v0instance& h, const BSIM3v1smallSignal& c, double re, double im)
{
    SparseElement* const* el = h.elements;
    auto add = [](SparseElement* e, double x, double re, double im) {
        e->Re += x * re;
        sparse_im(e) += x * im;
    };
    add(el[BSIM3V0_GG], c.xcggb, re, im);
    add(el[BSIM3V0_BB], -(c.xcbgb + c.xcbdb + c.xcbsb), re, im);
    add(el[BSIM3V0_DPDP], c.xcddb, re, im);
    add(el[BSIM3V0_SPSP], c.xcssb, re, im);
    add(el[BSIM3V0_GB], -(c.xcggb + c.xcgdb + c.xcgsb), re, im);
    add(el[BSIM3V0_GDP], c.xcgdb, re, im);
    add(el[BSIM3V0_GSP], c.xcgsb, re, im);
    add(el[BSIM3V0_BG], c.xcbgb, re, im);
    add(el[BSIM3V0_BDP], c.xcbdb, re, im);
    add(el[BSIM3V0_BSP], c.xcbsb, re, im);
    add(el[BSIM3V0_DPG], c.xcdgb, re, im);
    add(el[BSIM3V0_DPB], -(c.xcdgb + c.xcddb + c.xcdsb), re, im);
    add(el[BSIM3V0_DPSP], c.xcdsb, re, im);
    add(el[BSIM3V0_SPG], c.xcsgb, re, im);
    add(el[BSIM3V0_SPB], -(c.xcsgb + c.xcsdb + c.xcssb), re, im);
    add(el[BSIM3V0_SPDP], c.xcsdb, re, im);
}

// The conductances, times m; with the NQS terms (gtg ... gtau) in the AC
// stamp only.
void BSIM3v1conductances(const BSIM3v0instance& h, const BSIM3v1smallSignal& c, bool nqsTerms)
{
    SparseElement* const* el = h.elements;
    const double m = h.m;
    const double gd = h.drainConductance;
    const double gs = h.sourceConductance;
    const double dx = nqsTerms ? c.dxpart : 0.0;
    const double sx = nqsTerms ? c.sxpart : 0.0;
    const double gtg = nqsTerms ? h.gtg : 0.0;
    const double gtd = nqsTerms ? h.gtd : 0.0;
    const double gts = nqsTerms ? h.gts : 0.0;
    const double gtb = nqsTerms ? h.gtb : 0.0;
    el[BSIM3V0_DD]->Re += m * gd;
    el[BSIM3V0_SS]->Re += m * gs;
    el[BSIM3V0_BB]->Re += m * (h.gbd + h.gbs);
    el[BSIM3V0_DPDP]->Re += m * (gd + h.gds + h.gbd + c.revSum + dx * gtd);
    el[BSIM3V0_SPSP]->Re += m * (gs + h.gds + h.gbs + c.fwdSum + sx * gts);
    el[BSIM3V0_DDP]->Re -= m * gd;
    el[BSIM3V0_DPD]->Re -= m * gd;
    el[BSIM3V0_SSP]->Re -= m * gs;
    el[BSIM3V0_SPS]->Re -= m * gs;
    el[BSIM3V0_BDP]->Re -= m * h.gbd;
    el[BSIM3V0_BSP]->Re -= m * h.gbs;
    el[BSIM3V0_DPG]->Re += m * (c.gm + dx * gtg);
    el[BSIM3V0_DPB]->Re -= m * (h.gbd - c.gmbs - dx * gtb);
    el[BSIM3V0_DPSP]->Re -= m * (h.gds + c.fwdSum - dx * gts);
    el[BSIM3V0_SPG]->Re -= m * (c.gm - sx * gtg);
    el[BSIM3V0_SPB]->Re -= m * (h.gbs + c.gmbs - sx * gtb);
    el[BSIM3V0_SPDP]->Re -= m * (h.gds + c.revSum - sx * gtd);
    if (!nqsTerms)
        return;
    el[BSIM3V0_GG]->Re -= m * gtg;
    el[BSIM3V0_GB]->Re -= m * gtb;
    el[BSIM3V0_GDP]->Re -= m * gtd;
    el[BSIM3V0_GSP]->Re -= m * gts;
    el[BSIM3V0_QQ]->Re += m * h.gtau;
    el[BSIM3V0_DPQ]->Re += m * c.dxpart * h.gtau;
    el[BSIM3V0_SPQ]->Re += m * c.sxpart * h.gtau;
    el[BSIM3V0_GQ]->Re -= m * h.gtau;
    el[BSIM3V0_QG]->Re += m * gtg;
    el[BSIM3V0_QDP]->Re += m * gtd;
    el[BSIM3V0_QSP]->Re += m * gts;
    el[BSIM3V0_QB]->Re += m * gtb;
}

} // namespace

ErrorCode BSIM3v1loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const double omega = circuit->omega;
    return DEVvisitOwned<BSIM3v1model, BSIM3v1instance>(head, [omega](BSIM3v1model*, BSIM3v1instance* here) {
        const BSIM3v0instance& h = here->v0;
        const BSIM3v1smallSignal c = BSIM3v1smallSignalOf(h, here->sizeParams->cgbo);
        const double w = omega * h.m;
        BSIM3v1capacitances(h, c, 0.0, w);
        // The charge row; with nqsMod 0 these land in the trash element.
        SparseElement* const* el = h.elements;
        sparse_im(el[BSIM3V0_QQ]) += w;
        sparse_im(el[BSIM3V0_QG]) -= w * h.cqgb;
        sparse_im(el[BSIM3V0_QDP]) -= w * c.cqdb;
        sparse_im(el[BSIM3V0_QSP]) -= w * c.cqsb;
        sparse_im(el[BSIM3V0_QB]) -= w * h.cqbb;
        BSIM3v1conductances(h, c, true);
    });
}

ErrorCode BSIM3v1loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    (void)circuit;
    return DEVvisitOwned<BSIM3v1model, BSIM3v1instance>(head, [s](BSIM3v1model*, BSIM3v1instance* here) {
        const BSIM3v0instance& h = here->v0;
        const BSIM3v1smallSignal c = BSIM3v1smallSignalOf(h, here->sizeParams->cgbo);
        BSIM3v1capacitances(h, c, s->real * h.m, s->imag * h.m);
        BSIM3v1conductances(h, c, false);
    });
}
