// The B3SOIPD stamps (b3soipd_load.h): the capacitive conductances of the
// stored capacitances, the equivalent currents of the static part, the
// right-hand side and the matrix of one instance.
#include "devices/soi/b3soipd/b3soipd_load.h"

#include <cmath>

namespace {

using M = B3SOIPDmodel;
using I = B3SOIPDinstance;

// The static part in the physical frame: the channel's transconductances
// and their sums by orientation, the body currents of the drain-prime and
// source-prime rows, the body row, the tunnelling and the power.
struct B3SOIPDstatic {
    double Gm, Gmbs, FwdSum, RevSum, GmT, cdreq, ceqbs, ceqbd, gigsP, gigdP;
    double gbbdp, gbbsp, gbbg, gbbb, gbbT;
    double gddpg, gddpdp, gddpsp, gddpb, gddpT;
    double gsspg, gsspdp, gsspsp, gsspb, gsspT;
    double gTtdpP, gTtspP;
    double ceqbody, ceqgate, ceqbodcon, ceqth;
};

// A junction's terms in the row of the channel end it sits at: gate,
// body and temperature columns and the column d its derivative by the
// drain voltage goes to from its derivatives, the column sum the sum of
// the three.
inline void B3SOIPDjunctionRow(double type, double jg, double jd, double jb, double jT, double& g, double& d,
    double& b, double& T, double& sum)
{
    g = -jg;
    d = -jd;
    b = -jb;
    T = -type * jT;
    sum = jg + jd + jb;
}

// Step 12. vgs, vds, vbs are the mode's oriented voltages; in the reverse
// mode the drain and source sides change places.
B3SOIPDstatic B3SOIPDstaticPart(const M* m, const I* h, double vgs, double vds, double vbs, double delTemp)
{
    B3SOIPDstatic s {};
    const double type = m->type;
    const bool forward = h->mode > 0;
    s.Gm = forward ? h->gm : -h->gm;
    s.Gmbs = forward ? h->gmbs : -h->gmbs;
    s.FwdSum = forward ? s.Gm + s.Gmbs : 0.0;
    s.RevSum = forward ? 0.0 : h->gm + h->gmbs;
    s.GmT = forward ? type * h->gmT : -type * h->gmT;
    // The reverse temperature term as forward, - GmT delTemp: the
    // equivalent current then matches the drain row's temperature entry.
    if (forward)
        s.cdreq = type * (h->cdrain - h->gds * vds - s.Gm * vgs - s.Gmbs * vbs) - s.GmT * delTemp;
    else
        s.cdreq = -type * (h->cdrain - h->gds * vds - h->gm * vgs - h->gmbs * vbs) - s.GmT * delTemp;
    s.ceqbs = forward ? h->cjs : h->cjd;
    s.ceqbd = forward ? h->cjd : h->cjs;
    s.gigsP = forward ? h->gigs : h->gigd;
    s.gigdP = forward ? h->gigd : h->gigs;
    const double bodySum = h->gbps + h->gbds + h->gbgs + h->gbbs;
    s.gbbdp = forward ? -h->gbds : bodySum;
    s.gbbsp = forward ? bodySum : -h->gbds;
    if (forward) {
        B3SOIPDjunctionRow(type, h->gjdg, h->gjdd, h->gjdb, h->gjdT, s.gddpg, s.gddpdp, s.gddpb, s.gddpT, s.gddpsp);
        B3SOIPDjunctionRow(type, h->gjsg, h->gjsd, h->gjsb, h->gjsT, s.gsspg, s.gsspdp, s.gsspb, s.gsspT, s.gsspsp);
    } else {
        B3SOIPDjunctionRow(type, h->gjsg, h->gjsd, h->gjsb, h->gjsT, s.gddpg, s.gddpsp, s.gddpb, s.gddpT, s.gddpdp);
        B3SOIPDjunctionRow(type, h->gjdg, h->gjdd, h->gjdb, h->gjdT, s.gsspg, s.gsspsp, s.gsspb, s.gsspT, s.gsspdp);
    }
    const double thermalSum = -(h->gTtg + h->gTtb + h->gTtdp);
    s.gTtdpP = forward ? h->gTtdp : thermalSum;
    s.gTtspP = forward ? thermalSum : h->gTtdp;
    s.gbbg = -h->gbgs;
    s.gbbb = -h->gbbs;
    s.gbbT = -type * h->gbT;
    s.ceqbody = -h->cbody;
    s.ceqgate = h->cgate;
    s.ceqbodcon = h->cbodcon;
    s.ceqth = h->cth;
    return s;
}

inline void B3SOIPDadd(SparseElement* element, double value)
{
    element->Re += value;
}

// The capacitive terms of the channel end the drain charge is taken at
// (the drain, or the source in the reverse mode): gate, its own, the other
// end's, back-gate and temperature columns; ov is its gate overlap, gcX
// its back-gate overlap conductance.
inline void B3SOIPDchargeEnd(const I* h, double type, double ov, double gcX, double ag0, double& g, double& self,
    double& other, double& e, double& T)
{
    g = (h->cdgb - ov) * ag0;
    self = (h->cddb + ov + gcX) * ag0;
    other = h->cdsb * ag0;
    e = (h->cdeb - gcX) * ag0;
    T = type * h->cdT * ag0;
}

// The capacitive terms of the other channel end: what charge
// conservation leaves of the gate, body and drain charges.
inline void B3SOIPDfarEnd(const I* h, double allT, double ov, double gcX, double ag0, double& g, double& other,
    double& self, double& e, double& T)
{
    g = -(h->cggb + h->cbgb + h->cdgb + ov) * ag0;
    other = -(h->cgdb + h->cbdb + h->cddb) * ag0;
    self = (ov + gcX - (h->cgsb + h->cbsb + h->cdsb)) * ag0;
    e = -(gcX + h->cbeb + h->cdeb + h->ceeb) * ag0;
    T = -allT * ag0;
}

} // namespace

void B3SOIPDcapacitiveConductances(const M* m, const I* h, double ag0, B3SOIPDcapacitive* gc)
{
    const double type = m->type;
    const double cgdo = h->cgdoEff;
    const double cgso = h->cgsoEff;
    const double cgeo = h->sizeParams->cgeoTotal;
    gc->gcggb = (h->cggb + cgdo + cgso + cgeo) * ag0;
    gc->gcgeb = -cgeo * ag0;
    gc->gcgT = type * h->cgT * ag0;
    gc->gcbgb = h->cbgb * ag0;
    gc->gcbeb = h->cbeb * ag0;
    gc->gcbT = type * h->cbT * ag0;
    gc->gcegb = -cgeo * ag0;
    gc->gcedb = -h->gcde * ag0;
    gc->gcesb = -h->gcse * ag0;
    gc->gceeb = (cgeo + h->ceeb + h->gcse + h->gcde) * ag0;
    gc->gceT = type * h->ceT * ag0;
    gc->gcTt = h->sizeParams->cthScaled * ag0;
    const double allT = type * (h->cgT + h->cbT + h->cdT + h->ceT);
    const bool forward = h->mode > 0;
    gc->gcgdb = ((forward ? h->cgdb : h->cgsb) - cgdo) * ag0;
    gc->gcgsb = ((forward ? h->cgsb : h->cgdb) - cgso) * ag0;
    if (forward) {
        B3SOIPDchargeEnd(h, type, cgdo, h->gcde, ag0, gc->gcdgb, gc->gcddb, gc->gcdsb, gc->gcdeb, gc->gcdT);
        B3SOIPDfarEnd(h, allT, cgso, h->gcse, ag0, gc->gcsgb, gc->gcsdb, gc->gcssb, gc->gcseb, gc->gcsT);
    } else {
        B3SOIPDchargeEnd(h, type, cgso, h->gcse, ag0, gc->gcsgb, gc->gcssb, gc->gcsdb, gc->gcseb, gc->gcsT);
        B3SOIPDfarEnd(h, allT, cgdo, h->gcde, ag0, gc->gcdgb, gc->gcdsb, gc->gcddb, gc->gcdeb, gc->gcdT);
    }
    gc->gcbdb = (forward ? h->cbdb : h->cbsb) * ag0;
    gc->gcbsb = (forward ? h->cbsb : h->cbdb) * ag0;
}

void B3SOIPDstamp(const M* m, I* h, CircuitRecord* circuit, const B3SOIPDvoltages& v, const B3SOIPDcapacitive& gc,
    const B3SOIPDchargeCurrents& q, bool selfHeat)
{
    // The mode's oriented voltages.
    const bool forward = h->mode > 0;
    const double Vds = forward ? v.vds : -v.vds;
    const double Vgs = forward ? v.vgs : v.vgd;
    const double Vbs = forward ? v.vbs : v.vbd;
    B3SOIPDstatic s = B3SOIPDstaticPart(m, h, Vgs, Vds, Vbs, v.delTemp);
    double ceqqg = q.ceqqg, ceqqb = q.ceqqb, ceqqd = q.ceqqd, ceqqe = q.ceqqe;
    if (m->type < 0) {
        s.ceqbodcon = -s.ceqbodcon;
        s.ceqbody = -s.ceqbody;
        s.ceqgate = -s.ceqgate;
        s.ceqbs = -s.ceqbs;
        s.ceqbd = -s.ceqbd;
        ceqqg = -ceqqg;
        ceqqb = -ceqqb;
        ceqqd = -ceqqd;
        ceqqe = -ceqqe;
    }
    const double mult = h->m;
    const int* t = h->head.header.terminalNodes;
    const int g = t[MOS_GATE_TERMINAL];
    const int e = t[B3SOIPD_BACKGATE_TERMINAL];
    const int dp = h->head.drainPrimeNode;
    const int sp = h->head.sourcePrimeNode;
    double* rhs = circuit->rhs;
    // Step 13.
    rhs[h->bNode] -= mult * (s.ceqbody + ceqqb);
    rhs[g] -= mult * (s.ceqgate + ceqqg);
    rhs[dp] += mult * (s.ceqbd - s.cdreq - ceqqd);
    rhs[sp] += mult * (s.cdreq + s.ceqbs + ceqqg + ceqqb + ceqqd + ceqqe);
    rhs[e] -= mult * ceqqe;
    if (h->bodyMode == B3SOIPD_BODY_RESISTOR)
        rhs[h->pNode] += mult * s.ceqbodcon;
    if (selfHeat)
        rhs[h->tempNode] -= mult * (s.ceqth + q.ceqqth);
    if (h->debug != 0) {
        const double values[B3SOIPD_DEBUG_NODES] = { h->dbgVbs, std::fabs(h->dbgIds) + 1e-14,
            std::fabs(h->dbgIc) + 1e-14, std::fabs(h->dbgIbs) + 1e-14, std::fabs(h->dbgIbd) + 1e-14,
            std::fabs(h->dbgIii) + 1e-14, h->dbgIg, h->gigg, h->gigd, h->gigb, h->dbgIgidl, h->dbgItun, h->dbgIbp,
            h->dbgCbb, h->dbgCbd, h->dbgCbg, h->dbgQbf, h->dbgQjs, h->dbgQjd };
        for (int k = 0; k < B3SOIPD_DEBUG_NODES; k++)
            rhs[h->debugNodes[k]] = values[k];
    }
    // Step 14.
    SparseElement* const* el = h->elements;
    const double gmin = circuit->gmin;
    const double g6 = gmin * 1e-6;
    const double gdc = h->drainConductance;
    const double gsc = h->sourceConductance;
    auto add = [mult, el](int k, double value) { B3SOIPDadd(el[k], mult * value); };
    add(B3SOIPD_E_DP, gc.gcedb);
    add(B3SOIPD_E_SP, gc.gcesb);
    add(B3SOIPD_E_G, gc.gcegb);
    add(B3SOIPD_E_B, -(gc.gcedb + gc.gcegb + gc.gcesb + gc.gceeb));
    add(B3SOIPD_E_E, gc.gceeb);
    add(B3SOIPD_G_E, gc.gcgeb);
    add(B3SOIPD_G_G, gc.gcggb + h->gigg + gmin);
    add(B3SOIPD_G_DP, gc.gcgdb + s.gigdP - gmin);
    add(B3SOIPD_G_SP, gc.gcgsb + s.gigsP);
    add(B3SOIPD_G_B, -(gc.gcggb + gc.gcgdb + gc.gcgsb + gc.gcgeb - h->gigb));
    add(B3SOIPD_DP_E, gc.gcdeb);
    add(B3SOIPD_DP_G, s.Gm + gc.gcdgb + s.gddpg - gmin);
    add(B3SOIPD_DP_DP, h->gds + gdc + s.gddpdp + s.RevSum + gc.gcddb + gmin);
    add(B3SOIPD_DP_SP, -(h->gds - s.gddpsp + s.FwdSum - gc.gcdsb));
    add(B3SOIPD_DP_D, -gdc);
    add(B3SOIPD_DP_B, -(gc.gcdgb + gc.gcddb + gc.gcdeb + gc.gcdsb - s.Gmbs - s.gddpb));
    add(B3SOIPD_SP_E, gc.gcseb);
    add(B3SOIPD_SP_G, gc.gcsgb - s.Gm + s.gsspg);
    add(B3SOIPD_SP_DP, -(h->gds - s.gsspdp + s.RevSum - gc.gcsdb));
    add(B3SOIPD_SP_SP, h->gds + gsc + s.gsspsp + s.FwdSum + gc.gcssb + g6);
    add(B3SOIPD_SP_S, -gsc);
    add(B3SOIPD_SP_B, -(s.Gmbs - s.gsspb + gc.gcsgb + gc.gcsdb + gc.gcseb + gc.gcssb + g6));
    add(B3SOIPD_B_E, gc.gcbeb);
    add(B3SOIPD_B_G, gc.gcbgb - h->gigg + s.gbbg);
    add(B3SOIPD_B_DP, gc.gcbdb - s.gigdP + s.gbbdp);
    add(B3SOIPD_B_SP, gc.gcbsb + s.gbbsp - g6 - s.gigsP);
    add(B3SOIPD_B_B, s.gbbb - h->gigb - gc.gcbgb - gc.gcbdb - gc.gcbsb - gc.gcbeb + g6);
    add(B3SOIPD_D_D, gdc);
    add(B3SOIPD_D_DP, -gdc);
    add(B3SOIPD_S_S, gsc);
    add(B3SOIPD_S_SP, -gsc);
    if (h->bodyMode == B3SOIPD_BODY_RESISTOR) {
        add(B3SOIPD_B_P, h->gbpps);
        add(B3SOIPD_P_B, -h->gbpbs);
        add(B3SOIPD_P_P, -h->gbpps);
    }
    if (selfHeat) {
        const double type = m->type;
        add(B3SOIPD_DP_T, s.gddpT + s.GmT + gc.gcdT);
        add(B3SOIPD_SP_T, s.gsspT - s.GmT + gc.gcsT);
        add(B3SOIPD_B_T, gc.gcbT + s.gbbT - type * h->gigT);
        add(B3SOIPD_E_T, gc.gceT);
        add(B3SOIPD_G_T, type * h->gigT + gc.gcgT);
        add(B3SOIPD_T_T, h->gTtt + 1.0 / h->sizeParams->rthScaled + gc.gcTt);
        // The power's derivatives in the physical voltages: type times
        // those in the oriented ones.
        add(B3SOIPD_T_G, type * h->gTtg);
        add(B3SOIPD_T_B, type * h->gTtb);
        add(B3SOIPD_T_DP, type * s.gTtdpP);
        add(B3SOIPD_T_SP, type * s.gTtspP);
    }
    if (h->debug != 0) {
        for (int k = 0; k < B3SOIPD_DEBUG_NODES; k++)
            el[B3SOIPD_DEBUG_FIRST + k]->Re += 1.0;
    }
}
