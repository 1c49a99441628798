// The pole-zero load of the BSIM4 4.5 and 4.6 kinds: for every owned
// instance, the admittance G + s C at a complex frequency s from the
// operating point the last small-signal evaluation stored, each value
// times m. The channel conductances are the stored ones (no taunet pole);
// trnqsmod is not consulted.
//
//   1. the oriented conductances (b4_smallsignal.h);
//   2. the capacitive coefficients of the stored capacitances; with
//      acnqsmod the charge node carries the channel's dynamics instead,
//      and the coefficients of the gate, drain, source and bulk primes are
//      0 (the mid-gate and junction ones keep their quasi-static values,
//      overlap and junction capacitances, which no channel charge holds);
//   3. with acnqsmod the charge partition and the relaxation terms
//      (B4pzChargeNode) as real parts of the prime rows;
//   4. the stamps, and the charge node: with acnqsmod its row and column
//      (the diagonal 1e-9 s, as the transient model scales the charge
//      deficit); an instance with trnqsmod alone gets m on its real
//      diagonal, as in the AC load, so that the decoupled node keeps the
//      matrix regular and the poles are those without it.
//
// A kind's loadPz slot is B4slots<K>::loadPz (b4_family.h).
#pragma once

#include "devices/bsim4/common/b4_smallsignal.h"
#include "devices/common/dev_visit.h"

#include <cmath>

// The charge-node quantities of acnqsmod: the relaxation conductances and
// the charge derivatives by column, the drain and source shares of the
// channel charge and their derivatives, and qdef gtau.
struct B4PzChargeNode {
    double xgt[B4C_COUNT], xcq[B4C_COUNT];
    double dxpart, sxpart, ddxpart[B4C_COUNT], dsxpart[B4C_COUNT];
    double qdefGtau;
};

// The share of the terminal acting as drain in the channel charge qcheq
// and its derivatives in the mode-frame gate, drain and source voltages;
// fixed by xpart when the charge is below 1e-5 CoxWL.
template <class K>
void B4pzShare(const typename K::Model* model, const typename K::Instance* h, double qcheq, double* share,
    double* dg, double* dd, double* ds)
{
    const auto* s = h->sizeParams;
    const double coxWL = model->coxe * s->weffCV * h->nf * s->leffCV;
    *dg = *dd = *ds = 0.0;
    if (std::fabs(qcheq) <= 1.0e-5 * coxWL) {
        *share = model->xpart < 0.5 ? 0.4 : model->xpart > 0.5 ? 0.0 : 0.5;
        return;
    }
    const B4Intrinsic c = B4storedIntrinsic(h);
    *share = h->qd / qcheq;
    *dd = (h->cdd - *share * (h->cdd + c.csd)) / qcheq;
    *dg = (h->cdg - *share * (h->cdg + c.csg)) / qcheq;
    *ds = (h->cds - *share * (h->cds + c.css)) / qcheq;
}

// Step 3.
template <class K>
B4PzChargeNode B4pzChargeNode(const typename K::Model* model, const typename K::Instance* h, const double* s0)
{
    B4PzChargeNode q {};
    const bool fwd = h->modeSign >= 0;
    q.xgt[B4C_G] = h->gtg, q.xgt[B4C_B] = h->gtb;
    q.xgt[B4C_D] = fwd ? h->gtd : h->gts;
    q.xgt[B4C_S] = fwd ? h->gts : h->gtd;
    q.xcq[B4C_G] = h->cqgb, q.xcq[B4C_B] = h->cqbb;
    q.xcq[B4C_D] = fwd ? h->cqdb : h->cqsb;
    q.xcq[B4C_S] = fwd ? h->cqsb : h->cqdb;
    double share, dg, dd, ds;
    B4pzShare<K>(model, h, -(h->qg + h->qb), &share, &dg, &dd, &ds);
    // The share belongs to the drain, or reversed to the source, whose
    // derivative names exchange drain and source.
    double* own = fwd ? q.ddxpart : q.dsxpart;
    double* other = fwd ? q.dsxpart : q.ddxpart;
    own[B4C_G] = dg;
    own[B4C_D] = fwd ? dd : ds;
    own[B4C_S] = fwd ? ds : dd;
    own[B4C_B] = -(own[B4C_G] + own[B4C_D] + own[B4C_S]);
    for (int k = 0; k < B4C_B; k++)
        other[k] = -own[k];
    other[B4C_B] = -(other[B4C_G] + other[B4C_D] + other[B4C_S]);
    q.dxpart = fwd ? share : 1.0 - share;
    q.sxpart = fwd ? 1.0 - share : share;
    q.qdefGtau = s0[B4_STATE_QDEF] * h->gtau;
    return q;
}

// The partition and relaxation terms of the prime rows.
inline B4RealExtras B4pzExtras(const B4PzChargeNode& q)
{
    B4RealExtras n {};
    for (int k = 0; k < B4C_COUNT; k++) {
        n.row[0][k] = -q.xgt[k];
        n.row[1][k] = q.dxpart * q.xgt[k] + q.qdefGtau * q.ddxpart[k];
        n.row[2][k] = q.sxpart * q.xgt[k] + q.qdefGtau * q.dsxpart[k];
    }
    return n;
}

// The charge node's row and column.
template <class Instance>
void B4pzChargeNodeStamps(const Instance* h, const B4PzChargeNode& q, double sr, double si)
{
    SparseElement* const* el = h->elements;
    const double m = h->m;
    auto put = [&](int e, double re, double cap) {
        el[e]->Re += m * (re + cap * sr);
        sparse_im(el[e]) += m * cap * si;
    };
    put(B4_Q_Q, h->gtau, 1.0e-9);
    put(B4_Q_GP, q.xgt[B4C_G], -q.xcq[B4C_G]);
    put(B4_Q_DP, q.xgt[B4C_D], -q.xcq[B4C_D]);
    put(B4_Q_SP, q.xgt[B4C_S], -q.xcq[B4C_S]);
    put(B4_Q_BP, q.xgt[B4C_B], -q.xcq[B4C_B]);
    put(B4_GP_Q, -h->gtau, 0.0);
    put(B4_DP_Q, q.dxpart * h->gtau, 0.0);
    put(B4_SP_Q, q.sxpart * h->gtau, 0.0);
}

// Step 2 with acnqsmod: only the mid-gate and junction coefficients.
inline B4Capacitive B4pzNqsCapacitive(const B4Capacitive& qs)
{
    B4Capacitive p {};
    p.MM = qs.MM, p.MD = qs.MD, p.MS = qs.MS, p.MB = qs.MB;
    p.DM = qs.DM, p.SM = qs.SM, p.BM = qs.BM;
    p.DJ = qs.DJ, p.SJ = qs.SJ;
    return p;
}

template <class K>
void B4pzLoadInstance(const typename K::Model* model, const typename K::Instance* h, const CircuitRecord* circuit,
    double sr, double si)
{
    const double* s0 = circuit->stateVectors[0] + h->header.stateBase;
    const B4Conductances c = B4orientedConductances<K>(model, h, s0);
    const B4Capacitive qs = B4capacitive(h, h->sizeParams->cgboTotal, B4storedIntrinsic(h));
    const B4Channel ch { h->gm, h->gmbs, h->gds, 0.0, 0.0, 0.0 };
    const bool rds = model->rdsmod != 0;
    if (!h->acnqsmod) {
        B4stampInstance(h, rds, c, qs, ch, B4RealExtras {}, sr, si);
        if (h->trnqsmod)
            h->elements[B4_Q_Q]->Re += h->m;
        return;
    }
    const B4PzChargeNode q = B4pzChargeNode<K>(model, h, s0);
    B4stampInstance(h, rds, c, B4pzNqsCapacitive(qs), ch, B4pzExtras(q), sr, si);
    B4pzChargeNodeStamps(h, q, sr, si);
}

template <class K> ErrorCode B4loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    using Model = typename K::Model;
    using Instance = typename K::Instance;
    const double sr = s->real;
    const double si = s->imag;
    return DEVvisitOwned<Model, Instance>(
        head, [circuit, sr, si](Model* model, Instance* here) { B4pzLoadInstance<K>(model, here, circuit, sr, si); });
}
