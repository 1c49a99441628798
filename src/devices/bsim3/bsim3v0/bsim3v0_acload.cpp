// The BSIM3v0 small-signal loads at the operating point the load stored
// under initSmallSignal: BSIM3v0loadAc the admittance G + j omega C at the
// circuit's omega (with the relaxation terms of the charge node when
// nqsMod is set), BSIM3v0loadPz G + s C at a complex s (without them).
// The substrate-current conductances are not stamped. Every value is times
// the instance's m.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include "devices/common/dev_visit.h"

namespace {

// The orientation's transconductances, charge shares and the primed
// capacitances, and the capacitances x.. with the overlap and junction
// parts, in terminal order.
struct BSIM3v0smallSignal {
    double Gm, Gmbs, FwdSum, RevSum, dxpart, sxpart, cqdb, cqsb;
    double xcggb, xcgdb, xcgsb, xcbgb, xcbdb, xcbsb, xcdgb, xcddb, xcdsb, xcsgb, xcsdb, xcssb;
};

BSIM3v0smallSignal BSIM3v0smallSignalValues(const BSIM3v0instance* h)
{
    BSIM3v0smallSignal v;
    double cgdb, cgsb, cbdb, cbsb, cdgb, cddb, cdsb;
    if (h->mode >= 0) {
        v.Gm = h->gm, v.Gmbs = h->gmbs, v.FwdSum = v.Gm + v.Gmbs, v.RevSum = 0.0;
        v.dxpart = 0.4, v.sxpart = 0.6;
        cgdb = h->cgdb, cgsb = h->cgsb, cbdb = h->cbdb, cbsb = h->cbsb;
        cdgb = h->cdgb, cddb = h->cddb, cdsb = h->cdsb;
        v.cqdb = h->cqdb, v.cqsb = h->cqsb;
    } else {
        v.Gm = -h->gm, v.Gmbs = -h->gmbs, v.FwdSum = 0.0, v.RevSum = h->gm + h->gmbs;
        v.dxpart = 0.6, v.sxpart = 0.4;
        cgdb = h->cgsb, cgsb = h->cgdb, cbdb = h->cbsb, cbsb = h->cbdb;
        cdgb = -(h->cggb + h->cbgb + h->cdgb);
        cddb = -(h->cgsb + h->cbsb + h->cdsb);
        cdsb = -(h->cgdb + h->cbdb + h->cddb);
        v.cqdb = h->cqsb, v.cqsb = h->cqdb;
    }
    const double cgbo = h->sizeParams->cgbo;
    v.xcggb = h->cggb + h->cgdo + h->cgso + cgbo;
    v.xcgdb = cgdb - h->cgdo;
    v.xcgsb = cgsb - h->cgso;
    v.xcbgb = h->cbgb - cgbo;
    v.xcbdb = cbdb - h->capbd;
    v.xcbsb = cbsb - h->capbs;
    v.xcdgb = cdgb - h->cgdo;
    v.xcddb = cddb + h->capbd + h->cgdo;
    v.xcdsb = cdsb;
    v.xcsgb = -(h->cggb + h->cbgb + cdgb + h->cgso);
    v.xcsdb = -(cgdb + cbdb + cddb);
    v.xcssb = h->capbs + h->cgso - (cgsb + cbsb + cdsb);
    return v;
}

// The capacitance stamps times s = (re, im): x re into the real and x im
// into the imaginary part of each element.
void BSIM3v0capacitanceStamps(SparseElement* const* el, const BSIM3v0smallSignal& v, double re, double im)
{
    auto add = [&](int element, double x) {
        el[element]->Re += x * re;
        sparse_im(el[element]) += x * im;
    };
    add(BSIM3V0_GG, v.xcggb);
    add(BSIM3V0_BB, -(v.xcbgb + v.xcbdb + v.xcbsb));
    add(BSIM3V0_DPDP, v.xcddb);
    add(BSIM3V0_SPSP, v.xcssb);
    add(BSIM3V0_GB, -(v.xcggb + v.xcgdb + v.xcgsb));
    add(BSIM3V0_GDP, v.xcgdb);
    add(BSIM3V0_GSP, v.xcgsb);
    add(BSIM3V0_BG, v.xcbgb);
    add(BSIM3V0_BDP, v.xcbdb);
    add(BSIM3V0_BSP, v.xcbsb);
    add(BSIM3V0_DPG, v.xcdgb);
    add(BSIM3V0_DPB, -(v.xcdgb + v.xcddb + v.xcdsb));
    add(BSIM3V0_DPSP, v.xcdsb);
    add(BSIM3V0_SPG, v.xcsgb);
    add(BSIM3V0_SPB, -(v.xcsgb + v.xcsdb + v.xcssb));
    add(BSIM3V0_SPDP, v.xcsdb);
}

// The conductances without the relaxation terms.
void BSIM3v0conductanceStamps(SparseElement* const* el, const BSIM3v0instance* h, const BSIM3v0smallSignal& v)
{
    const double gd = h->drainConductance;
    const double gs = h->sourceConductance;
    el[BSIM3V0_DD]->Re += gd;
    el[BSIM3V0_SS]->Re += gs;
    el[BSIM3V0_BB]->Re += h->gbd + h->gbs;
    el[BSIM3V0_DPDP]->Re += gd + h->gds + h->gbd + v.RevSum;
    el[BSIM3V0_SPSP]->Re += gs + h->gds + h->gbs + v.FwdSum;
    el[BSIM3V0_DDP]->Re -= gd;
    el[BSIM3V0_SSP]->Re -= gs;
    el[BSIM3V0_BDP]->Re -= h->gbd;
    el[BSIM3V0_BSP]->Re -= h->gbs;
    el[BSIM3V0_DPD]->Re -= gd;
    el[BSIM3V0_DPG]->Re += v.Gm;
    el[BSIM3V0_DPB]->Re -= h->gbd - v.Gmbs;
    el[BSIM3V0_DPSP]->Re -= h->gds + v.FwdSum;
    el[BSIM3V0_SPG]->Re -= v.Gm;
    el[BSIM3V0_SPS]->Re -= gs;
    el[BSIM3V0_SPB]->Re -= h->gbs + v.Gmbs;
    el[BSIM3V0_SPDP]->Re -= h->gds + v.RevSum;
}

// The relaxation terms of the charge node (AC only).
void BSIM3v0chargeNodeStamps(SparseElement* const* el, const BSIM3v0instance* h, const BSIM3v0smallSignal& v,
    double omega)
{
    sparse_im(el[BSIM3V0_QQ]) += omega;
    sparse_im(el[BSIM3V0_QG]) -= omega * h->cqgb;
    sparse_im(el[BSIM3V0_QDP]) -= omega * v.cqdb;
    sparse_im(el[BSIM3V0_QSP]) -= omega * v.cqsb;
    sparse_im(el[BSIM3V0_QB]) -= omega * h->cqbb;
    el[BSIM3V0_DPDP]->Re += v.dxpart * h->gtd;
    el[BSIM3V0_SPSP]->Re += v.sxpart * h->gts;
    el[BSIM3V0_DPG]->Re += v.dxpart * h->gtg;
    el[BSIM3V0_DPB]->Re += v.dxpart * h->gtb;
    el[BSIM3V0_DPSP]->Re += v.dxpart * h->gts;
    el[BSIM3V0_SPG]->Re += v.sxpart * h->gtg;
    el[BSIM3V0_SPB]->Re += v.sxpart * h->gtb;
    el[BSIM3V0_SPDP]->Re += v.sxpart * h->gtd;
    el[BSIM3V0_GG]->Re -= h->gtg;
    el[BSIM3V0_GB]->Re -= h->gtb;
    el[BSIM3V0_GDP]->Re -= h->gtd;
    el[BSIM3V0_GSP]->Re -= h->gts;
    el[BSIM3V0_QQ]->Re += h->gtau;
    el[BSIM3V0_DPQ]->Re += v.dxpart * h->gtau;
    el[BSIM3V0_SPQ]->Re += v.sxpart * h->gtau;
    el[BSIM3V0_GQ]->Re -= h->gtau;
    el[BSIM3V0_QG]->Re += h->gtg;
    el[BSIM3V0_QDP]->Re += h->gtd;
    el[BSIM3V0_QSP]->Re += h->gts;
    el[BSIM3V0_QB]->Re += h->gtb;
}

// The instance's m times each value: the stamps go through a scaled view.
template <typename Stamp> void BSIM3v0scaled(BSIM3v0instance* h, Stamp&& stamp)
{
    SparseValues<BSIM3V0_ELEMENT_COUNT> unscaled;
    SparseElement* view[BSIM3V0_ELEMENT_COUNT];
    for (int k = 0; k < BSIM3V0_ELEMENT_COUNT; k++) {
        view[k] = unscaled.at(k);
        view[k]->Re = 0.0;
        sparse_im(view[k]) = 0.0;
    }
    stamp(view);
    const double m = h->m;
    for (int k = 0; k < BSIM3V0_ELEMENT_COUNT; k++) {
        h->elements[k]->Re += m * unscaled.at(k)->Re;
        sparse_im(h->elements[k]) += m * sparse_im(unscaled.at(k));
    }
}

} // namespace

ErrorCode BSIM3v0loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const double omega = circuit->omega;
    return DEVvisitOwned<BSIM3v0model, BSIM3v0instance>(head, [omega](BSIM3v0model*, BSIM3v0instance* h) {
        const BSIM3v0smallSignal v = BSIM3v0smallSignalValues(h);
        BSIM3v0scaled(h, [&](SparseElement* const* el) {
            BSIM3v0capacitanceStamps(el, v, 0.0, omega);
            BSIM3v0conductanceStamps(el, h, v);
            BSIM3v0chargeNodeStamps(el, h, v, omega);
        });
    });
}

ErrorCode BSIM3v0loadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    const double re = s->real;
    const double im = s->imag;
    return DEVvisitOwned<BSIM3v0model, BSIM3v0instance>(head, [re, im](BSIM3v0model*, BSIM3v0instance* h) {
        const BSIM3v0smallSignal v = BSIM3v0smallSignalValues(h);
        BSIM3v0scaled(h, [&](SparseElement* const* el) {
            BSIM3v0capacitanceStamps(el, v, re, im);
            BSIM3v0conductanceStamps(el, h, v);
        });
    });
}
