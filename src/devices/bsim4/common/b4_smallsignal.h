// What the AC and pole-zero loads of the BSIM4 4.5 and 4.6 kinds share
// (b4_acload.h, b4_pzload.h). Both read only what the last small-signal
// evaluation left in the instance, and stamp one instance in four steps:
//
//   1. B4orientedConductances: the substrate-current, gate-tunnelling and
//      gate-resistance conductances in the instance's orientation, and the
//      series, junction and electrode conductances by rdsmod and rbodymod;
//   2. B4capacitive: the capacitive coefficients of the gate, drain,
//      source, bulk, mid-gate and body nodes from an intrinsic set (the
//      AC load passes its non-quasi-static real parts, the pole-zero load
//      the stored capacitances) and the overlap and junction capacitances;
//   3. the load's own channel response (complex gm, gmbs, gds) and the
//      real terms of non-quasi-static origin (B4RealExtras);
//   4. B4stampInstance: every element, each value times m, capacitances
//      times (sr, si): an AC load passes (0, omega), a pole-zero load s.
//
// The charge node is the load's own (B4_Q_* elements).
#pragma once

#include "circuit/circuit.h"
#include "devices/bsim4/common/b4_elements.h"
#include "devices/bsim4/common/b4_states.h"
#include "maths/sparse/sparse.h"

// Columns of the conductance and extra arrays: gate, drain, source and
// bulk primes.
enum : int { B4C_G, B4C_D, B4C_S, B4C_B, B4C_COUNT };

// Step 1.
struct B4Conductances {
    double gbbdp, gbbsp, gbdpg, gbdpdp, gbdpb, gbdpsp, gbspg, gbspdp, gbspb, gbspsp;
    double gIstot[B4C_COUNT], gIdtot[B4C_COUNT], gIbtot[B4C_COUNT], gIgtot[B4C_COUNT];
    double gcrg, gcrgStamp[B4C_COUNT]; // 0 unless rgatemod 2 or 3
    double gstotSnet, gdtotDnet, gstot, gstotD, gstotG, gstotB, gdtot, gdtotG, gdtotS, gdtotB;
    double gdpr, gspr, gjbd, gjbs, geltd;
};

// The twelve intrinsic capacitances the coefficients are made of (the
// source row from charge conservation, in the evaluation's frame).
struct B4Intrinsic {
    double cgg, cgd, cgs, cdg, cdd, cds, csg, csd, css, cbg, cbd, cbs;
};

// Step 2: X row, Y column (G, D, S, B primes, M mid gate, J the junction
// between a prime and its body node), in farads.
struct B4Capacitive {
    double MM, MD, MS, MB, DM, SM, BM;
    double GG, GD, GS, GB, DG, DD, DS, DB, SG, SD, SS, SB, BG, BD, BS, BB;
    double DJ, SJ;
};

// The channel's oriented response: real and imaginary transconductances
// and output conductance.
struct B4Channel {
    double gmR, gmbsR, gdsR, gmI, gmbsI, gdsI;
};

// Step 3: real parts of the gate, drain and source prime rows that come
// from the non-quasi-static forms (zero in the quasi-static case).
struct B4RealExtras {
    double row[3][B4C_COUNT]; // gate, drain, source rows by column
};

template <class K>
B4Conductances B4orientedConductances(const typename K::Model* model, const typename K::Instance* h, const double* s0)
{
    B4Conductances c {};
    const bool fwd = h->modeSign >= 0;
    // Substrate current.
    if (fwd) {
        c.gbbdp = -h->gIsubD;
        c.gbbsp = h->gIsubD + h->gIsubG + h->gIsubB;
        c.gbdpg = h->gIsubG, c.gbdpdp = h->gIsubD, c.gbdpb = h->gIsubB;
        c.gbdpsp = -(c.gbdpg + c.gbdpdp + c.gbdpb);
    } else {
        c.gbbdp = h->gIsubD + h->gIsubG + h->gIsubB;
        c.gbbsp = -h->gIsubD;
        c.gbspg = h->gIsubG, c.gbspsp = h->gIsubD, c.gbspb = h->gIsubB;
        c.gbspdp = -(c.gbspg + c.gbspsp + c.gbspb);
    }
    // Gate tunnelling.
    if (model->igcmod) {
        c.gIstot[B4C_G] = h->gIgsG + (fwd ? h->gIgcsG : h->gIgcdG);
        c.gIstot[B4C_D] = fwd ? h->gIgcsD : h->gIgcdS;
        c.gIstot[B4C_S] = h->gIgsS + (fwd ? h->gIgcsS : h->gIgcdD);
        c.gIstot[B4C_B] = fwd ? h->gIgcsB : h->gIgcdB;
        c.gIdtot[B4C_G] = h->gIgdG + (fwd ? h->gIgcdG : h->gIgcsG);
        c.gIdtot[B4C_D] = h->gIgdD + (fwd ? h->gIgcdD : h->gIgcsS);
        c.gIdtot[B4C_S] = fwd ? h->gIgcdS : h->gIgcsD;
        c.gIdtot[B4C_B] = fwd ? h->gIgcdB : h->gIgcsB;
    }
    if (model->igbmod) {
        c.gIbtot[B4C_G] = h->gIgbG;
        c.gIbtot[B4C_D] = fwd ? h->gIgbD : h->gIgbS;
        c.gIbtot[B4C_S] = fwd ? h->gIgbS : h->gIgbD;
        c.gIbtot[B4C_B] = h->gIgbB;
    }
    if (model->igcmod || model->igbmod) {
        for (int k = 0; k < B4C_COUNT; k++)
            c.gIgtot[k] = c.gIstot[k] + c.gIdtot[k] + c.gIbtot[k];
    }
    // Gate charge resistance.
    if (h->rgatemod > 1) {
        const double dvGate = (h->rgatemod == 2 ? s0[B4_STATE_VGES] : s0[B4_STATE_VGMS]) - s0[B4_STATE_VGS];
        c.gcrg = h->gcrg;
        c.gcrgStamp[B4C_G] = h->gcrgG * dvGate - h->gcrg;
        c.gcrgStamp[B4C_D] = (fwd ? h->gcrgD : h->gcrgS) * dvGate;
        c.gcrgStamp[B4C_S] = (fwd ? h->gcrgS : h->gcrgD) * dvGate;
        c.gcrgStamp[B4C_B] = h->gcrgB * dvGate;
    }
    // Series, junction and electrode conductances.
    if (model->rdsmod == 1) {
        c.gstotSnet = h->gstotS - h->gstot;
        c.gdtotDnet = h->gdtotD - h->gdtot;
        c.gstot = h->gstot, c.gstotD = h->gstotD, c.gstotG = h->gstotG, c.gstotB = h->gstotB;
        c.gdtot = h->gdtot, c.gdtotG = h->gdtotG, c.gdtotS = h->gdtotS, c.gdtotB = h->gdtotB;
    }
    if (model->rdsmod == 0) {
        c.gdpr = h->drainConductance;
        c.gspr = h->sourceConductance;
    }
    if (!h->rbodymod) {
        c.gjbd = h->gbd;
        c.gjbs = h->gbs;
    }
    c.geltd = h->grgeltd;
    return c;
}

// The stored capacitances as they are (the quasi-static set).
template <class Instance> B4Intrinsic B4storedIntrinsic(const Instance* h)
{
    return B4Intrinsic { h->cgg, h->cgd, h->cgs, h->cdg, h->cdd, h->cds, -(h->cgg + h->cdg + h->cbg),
        -(h->cgd + h->cdd + h->cbd), -(h->cgs + h->cds + h->cbs), h->cbg, h->cbd, h->cbs };
}

// Step 2. cgbo is the size record's cgboTotal.
template <class Instance> B4Capacitive B4capacitive(const Instance* h, double cgbo, const B4Intrinsic& c)
{
    B4Capacitive p {};
    const bool fwd = h->modeSign >= 0;
    const bool mid = h->rgatemod == 3;
    const double Co = h->cgdoEff;
    const double Cs = h->cgsoEff;
    const double Cb = cgbo;
    // With the mid gate the overlaps sit between it and the primes.
    const double Cod = mid ? 0.0 : Co;
    const double Cos = mid ? 0.0 : Cs;
    const double Cob = mid ? 0.0 : Cb;
    if (mid) {
        p.MM = Co + Cs + Cb, p.MD = -Co, p.MS = -Cs, p.MB = -Cb;
        p.DM = p.MD, p.SM = p.MS, p.BM = p.MB;
    }
    p.GG = c.cgg + Cod + Cos + Cob;
    p.GD = (fwd ? c.cgd : c.cgs) - Cod;
    p.GS = (fwd ? c.cgs : c.cgd) - Cos;
    p.GB = -(p.GG + p.GD + p.GS);
    p.DG = (fwd ? c.cdg : c.csg) - Cod;
    p.SG = (fwd ? c.csg : c.cdg) - Cos;
    p.BG = c.cbg - Cob;
    p.DD = h->capbd + Co + (fwd ? c.cdd : c.css);
    p.DS = fwd ? c.cds : c.csd;
    p.SD = fwd ? c.csd : c.cds;
    p.SS = h->capbs + Cs + (fwd ? c.css : c.cdd);
    const double cbdOriented = fwd ? c.cbd : c.cbs;
    const double cbsOriented = fwd ? c.cbs : c.cbd;
    const double drainSum = -(p.DG + p.DD + p.DS + p.DM);
    const double sourceSum = -(p.SG + p.SD + p.SS + p.SM);
    if (!h->rbodymod) {
        p.DB = drainSum;
        p.SB = sourceSum;
        p.BD = cbdOriented - h->capbd;
        p.BS = cbsOriented - h->capbs;
    } else {
        const double cdb = -(c.cdd + c.cdg + c.cds);
        p.DB = fwd ? cdb : drainSum + h->capbd;
        p.SB = fwd ? sourceSum + h->capbs : cdb;
        p.BD = cbdOriented;
        p.BS = cbsOriented;
        p.DJ = -h->capbd;
        p.SJ = -h->capbs;
    }
    p.BB = -(p.BD + p.BG + p.BS + p.BM);
    return p;
}

namespace b4_smallsignal_detail {

// Adds m re to one element's real part, or m (re + p sr) and m (im + p
// si) to both parts.
struct B4Stamper {
    SparseElement* const* el;
    double m, msr, msi;
    void add(int e, double re) const
    {
        el[e]->Re += m * re;
    }
    void cap(int e, double p, double re = 0.0, double im = 0.0) const
    {
        el[e]->Re += m * re + msr * p;
        sparse_im(el[e]) += m * im + msi * p;
    }
};

// The gate-prime row; with rgatemod 1 the electrode conductance on its
// diagonal.
inline void B4gatePrimeRow(const B4Stamper& st, int rgatemod, const B4Conductances& c, const B4Capacitive& p,
    const B4RealExtras& n)
{
    const double* g = n.row[0];
    const double diag = rgatemod == 1 ? c.geltd : 0.0;
    st.cap(B4_GP_GP, p.GG, diag + g[B4C_G] + c.gIgtot[B4C_G] - c.gcrgStamp[B4C_G]);
    st.cap(B4_GP_DP, p.GD, g[B4C_D] + c.gIgtot[B4C_D] - c.gcrgStamp[B4C_D]);
    st.cap(B4_GP_SP, p.GS, g[B4C_S] + c.gIgtot[B4C_S] - c.gcrgStamp[B4C_S]);
    st.cap(B4_GP_BP, p.GB, g[B4C_B] + c.gIgtot[B4C_B] - c.gcrgStamp[B4C_B]);
}

// The external gate and mid-gate elements of rgatemod 1 to 3.
inline void B4gateNetwork(const B4Stamper& st, int rgatemod, const B4Conductances& c, const B4Capacitive& p)
{
    const double* gs = c.gcrgStamp;
    switch (rgatemod) {
    case 1:
        st.add(B4_G_G, c.geltd);
        st.add(B4_GP_G, -c.geltd);
        st.add(B4_G_GP, -c.geltd);
        break;
    case 2:
        st.add(B4_G_G, c.gcrg);
        st.add(B4_G_GP, gs[B4C_G]);
        st.add(B4_G_DP, gs[B4C_D]);
        st.add(B4_G_SP, gs[B4C_S]);
        st.add(B4_G_BP, gs[B4C_B]);
        st.add(B4_GP_G, -c.gcrg);
        break;
    case 3:
        st.add(B4_G_G, c.geltd);
        st.add(B4_G_GM, -c.geltd);
        st.add(B4_GM_G, -c.geltd);
        st.cap(B4_GM_GM, p.MM, c.geltd + c.gcrg);
        st.cap(B4_GM_DP, p.MD, gs[B4C_D]);
        st.add(B4_GM_GP, gs[B4C_G]);
        st.cap(B4_GM_SP, p.MS, gs[B4C_S]);
        st.cap(B4_GM_BP, p.MB, gs[B4C_B]);
        st.cap(B4_DP_GM, p.DM);
        st.add(B4_GP_GM, -c.gcrg);
        st.cap(B4_SP_GM, p.SM);
        st.cap(B4_BP_GM, p.BM);
        break;
    default: break;
    }
}

// The drain, source and bulk prime rows and the series elements.
template <class Instance>
void B4channelRows(const B4Stamper& st, const Instance* h, bool rds, const B4Conductances& c, const B4Capacitive& p,
    const B4Channel& ch, const B4RealExtras& n)
{
    const bool fwd = h->modeSign >= 0;
    // The oriented transconductances and their sums.
    const double gmR = fwd ? ch.gmR : -ch.gmR, gmbsR = fwd ? ch.gmbsR : -ch.gmbsR;
    const double gmI = fwd ? ch.gmI : -ch.gmI, gmbsI = fwd ? ch.gmbsI : -ch.gmbsI;
    const double fwdSumR = fwd ? gmR + gmbsR : 0.0, revSumR = fwd ? 0.0 : -(gmR + gmbsR);
    const double fwdSumI = fwd ? gmI + gmbsI : 0.0, revSumI = fwd ? 0.0 : -(gmI + gmbsI);
    const double* nd = n.row[1];
    const double* ns = n.row[2];
    if (rds) {
        st.add(B4_D_GP, c.gdtotG);
        st.add(B4_D_SP, c.gdtotS);
        st.add(B4_D_BP, c.gdtotB);
        st.add(B4_S_DP, c.gstotD);
        st.add(B4_S_GP, c.gstotG);
        st.add(B4_S_BP, c.gstotB);
    }
    st.cap(B4_DP_DP, p.DD,
        c.gdpr + nd[B4C_D] + ch.gdsR + h->gbd - c.gdtotDnet + revSumR + c.gbdpdp - c.gIdtot[B4C_D],
        ch.gdsI + revSumI);
    st.add(B4_DP_D, -(c.gdpr + c.gdtot));
    st.cap(B4_DP_GP, p.DG, gmR + nd[B4C_G] - c.gdtotG + c.gbdpg - c.gIdtot[B4C_G], gmI);
    st.cap(B4_DP_SP, p.DS, -(ch.gdsR - nd[B4C_S] + fwdSumR + c.gdtotS - c.gbdpsp + c.gIdtot[B4C_S]),
        -ch.gdsI - fwdSumI);
    st.cap(B4_DP_BP, p.DB, -(c.gjbd + c.gdtotB - nd[B4C_B] - gmbsR - c.gbdpb + c.gIdtot[B4C_B]), gmbsI);
    st.add(B4_D_DP, -(c.gdpr - c.gdtotDnet));
    st.add(B4_D_D, c.gdpr + c.gdtot);
    st.cap(B4_SP_DP, p.SD, -(ch.gdsR - ns[B4C_D] + c.gstotD + revSumR - c.gbspdp + c.gIstot[B4C_D]),
        -ch.gdsI - revSumI);
    st.cap(B4_SP_GP, p.SG, -(gmR - ns[B4C_G] + c.gstotG - c.gbspg + c.gIstot[B4C_G]), -gmI);
    st.cap(B4_SP_SP, p.SS,
        c.gspr + ns[B4C_S] + ch.gdsR + h->gbs - c.gstotSnet + fwdSumR + c.gbspsp - c.gIstot[B4C_S],
        ch.gdsI + fwdSumI);
    st.add(B4_SP_S, -(c.gspr + c.gstot));
    st.cap(B4_SP_BP, p.SB, -(c.gjbs + c.gstotB - ns[B4C_B] + gmbsR - c.gbspb + c.gIstot[B4C_B]), -gmbsI);
    st.add(B4_S_SP, -(c.gspr - c.gstotSnet));
    st.add(B4_S_S, c.gspr + c.gstot);
    st.cap(B4_BP_DP, p.BD, -(c.gjbd - c.gbbdp + c.gIbtot[B4C_D]));
    st.cap(B4_BP_GP, p.BG, -(h->gIsubG + c.gIbtot[B4C_G]));
    st.cap(B4_BP_SP, p.BS, -(c.gjbs - c.gbbsp + c.gIbtot[B4C_S]));
    st.cap(B4_BP_BP, p.BB, c.gjbd + c.gjbs - h->gIsubB - c.gIbtot[B4C_B]);
}

// Gate-induced drain and source leakage, as stored whatever the
// orientation.
template <class Instance> void B4leakageRows(const B4Stamper& st, const Instance* h)
{
    const double idlSum = h->gIgidlG + h->gIgidlD + h->gIgidlB;
    const double islSum = h->gIgislS + h->gIgislG + h->gIgislB;
    st.add(B4_DP_DP, h->gIgidlD);
    st.add(B4_DP_GP, h->gIgidlG);
    st.add(B4_DP_SP, -idlSum);
    st.add(B4_DP_BP, h->gIgidlB);
    st.add(B4_BP_DP, -h->gIgidlD);
    st.add(B4_BP_GP, -h->gIgidlG);
    st.add(B4_BP_SP, idlSum);
    st.add(B4_BP_BP, -h->gIgidlB);
    st.add(B4_SP_DP, -islSum);
    st.add(B4_SP_GP, h->gIgislG);
    st.add(B4_SP_SP, h->gIgislS);
    st.add(B4_SP_BP, h->gIgislB);
    st.add(B4_BP_DP, islSum);
    st.add(B4_BP_GP, -h->gIgislG);
    st.add(B4_BP_SP, -h->gIgislS);
    st.add(B4_BP_BP, -h->gIgislB);
}

// The body resistor network (rbodymod 1 or 2).
template <class Instance> void B4bodyNetwork(const B4Stamper& st, const Instance* h, const B4Capacitive& p)
{
    st.cap(B4_DP_DB, p.DJ, -h->gbd);
    st.cap(B4_SP_SB, p.SJ, -h->gbs);
    st.cap(B4_DB_DP, p.DJ, -h->gbd);
    st.cap(B4_DB_DB, -p.DJ, h->gbd + h->grbpd + h->grbdb);
    st.add(B4_DB_BP, -h->grbpd);
    st.add(B4_DB_B, -h->grbdb);
    st.add(B4_BP_DB, -h->grbpd);
    st.add(B4_BP_B, -h->grbpb);
    st.add(B4_BP_SB, -h->grbps);
    st.add(B4_BP_BP, h->grbpd + h->grbps + h->grbpb);
    st.cap(B4_SB_SP, p.SJ, -h->gbs);
    st.add(B4_SB_BP, -h->grbps);
    st.add(B4_SB_B, -h->grbsb);
    st.cap(B4_SB_SB, -p.SJ, h->gbs + h->grbps + h->grbsb);
    st.add(B4_B_DB, -h->grbdb);
    st.add(B4_B_BP, -h->grbpb);
    st.add(B4_B_SB, -h->grbsb);
    st.add(B4_B_B, h->grbsb + h->grbdb + h->grbpb);
}

} // namespace b4_smallsignal_detail

// Step 4 but for the charge node: every element of the instance, each
// value times m, every capacitance times (sr, si).
template <class Instance>
void B4stampInstance(const Instance* h, bool rds, const B4Conductances& c, const B4Capacitive& p, const B4Channel& ch,
    const B4RealExtras& n, double sr, double si)
{
    using namespace b4_smallsignal_detail;
    const B4Stamper st { h->elements, h->m, h->m * sr, h->m * si };
    B4gateNetwork(st, h->rgatemod, c, p);
    B4gatePrimeRow(st, h->rgatemod, c, p, n);
    B4channelRows(st, h, rds, c, p, ch, n);
    B4leakageRows(st, h);
    if (h->rbodymod)
        B4bodyNetwork(st, h, p);
}
