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

// Step 12. vgs, vds, vbs are the mode's oriented voltages.
B3SOIPDstatic B3SOIPDstaticPart(const M* m, const I* h, double vgs, double vds, double vbs, double delTemp)
{
    B3SOIPDstatic s {};
    const double type = m->type;
    if (h->mode > 0) {
        s.Gm = h->gm;
        s.Gmbs = h->gmbs;
        s.FwdSum = s.Gm + s.Gmbs;
        s.RevSum = 0.0;
        s.GmT = type * h->gmT;
        s.cdreq = type * (h->cdrain - h->gds * vds - s.Gm * vgs - s.Gmbs * vbs) - s.GmT * delTemp;
        s.ceqbs = h->cjs;
        s.ceqbd = h->cjd;
        s.gigsP = h->gigs;
        s.gigdP = h->gigd;
        s.gbbdp = -h->gbds;
        s.gbbsp = h->gbps + h->gbds + h->gbgs + h->gbbs;
        s.gddpg = -h->gjdg;
        s.gddpdp = -h->gjdd;
        s.gddpb = -h->gjdb;
        s.gddpT = -type * h->gjdT;
        s.gddpsp = h->gjdg + h->gjdd + h->gjdb;
        s.gsspg = -h->gjsg;
        s.gsspdp = -h->gjsd;
        s.gsspb = -h->gjsb;
        s.gsspT = -type * h->gjsT;
        s.gsspsp = h->gjsg + h->gjsd + h->gjsb;
        s.gTtdpP = h->gTtdp;
        s.gTtspP = -(h->gTtg + h->gTtb + h->gTtdp);
    } else {
        s.Gm = -h->gm;
        s.Gmbs = -h->gmbs;
        s.FwdSum = 0.0;
        s.RevSum = h->gm + h->gmbs;
        s.GmT = -type * h->gmT;
        // The temperature term as forward, - GmT delTemp: the equivalent
        // current then matches the drain row's temperature entry.
        s.cdreq = -type * (h->cdrain - h->gds * vds - h->gm * vgs - h->gmbs * vbs) - s.GmT * delTemp;
        s.ceqbs = h->cjd;
        s.ceqbd = h->cjs;
        s.gigsP = h->gigd;
        s.gigdP = h->gigs;
        s.gbbsp = -h->gbds;
        s.gbbdp = h->gbps + h->gbds + h->gbgs + h->gbbs;
        s.gddpg = -h->gjsg;
        s.gddpsp = -h->gjsd;
        s.gddpb = -h->gjsb;
        s.gddpT = -type * h->gjsT;
        s.gddpdp = h->gjsg + h->gjsd + h->gjsb;
        s.gsspg = -h->gjdg;
        s.gsspsp = -h->gjdd;
        s.gsspb = -h->gjdb;
        s.gsspT = -type * h->gjdT;
        s.gsspdp = h->gjdg + h->gjdd + h->gjdb;
        s.gTtspP = h->gTtdp;
        s.gTtdpP = -(h->gTtg + h->gTtb + h->gTtdp);
    }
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
    if (h->mode > 0) {
        gc->gcgdb = (h->cgdb - cgdo) * ag0;
        gc->gcgsb = (h->cgsb - cgso) * ag0;
        gc->gcdgb = (h->cdgb - cgdo) * ag0;
        gc->gcddb = (h->cddb + cgdo + h->gcde) * ag0;
        gc->gcdsb = h->cdsb * ag0;
        gc->gcdeb = (h->cdeb - h->gcde) * ag0;
        gc->gcdT = type * h->cdT * ag0;
        gc->gcsgb = -(h->cggb + h->cbgb + h->cdgb + cgso) * ag0;
        gc->gcsdb = -(h->cgdb + h->cbdb + h->cddb) * ag0;
        gc->gcssb = (cgso + h->gcse - (h->cgsb + h->cbsb + h->cdsb)) * ag0;
        gc->gcseb = -(h->gcse + h->cbeb + h->cdeb + h->ceeb) * ag0;
        gc->gcsT = -allT * ag0;
        gc->gcbdb = h->cbdb * ag0;
        gc->gcbsb = h->cbsb * ag0;
    } else {
        gc->gcgdb = (h->cgsb - cgdo) * ag0;
        gc->gcgsb = (h->cgdb - cgso) * ag0;
        gc->gcsgb = (h->cdgb - cgso) * ag0;
        gc->gcssb = (h->cddb + cgso + h->gcse) * ag0;
        gc->gcsdb = h->cdsb * ag0;
        gc->gcseb = (h->cdeb - h->gcse) * ag0;
        gc->gcsT = type * h->cdT * ag0;
        gc->gcdgb = -(h->cggb + h->cbgb + h->cdgb + cgdo) * ag0;
        gc->gcdsb = -(h->cgdb + h->cbdb + h->cddb) * ag0;
        gc->gcddb = (cgdo + h->gcde - (h->cgsb + h->cbsb + h->cdsb)) * ag0;
        gc->gcdeb = -(h->gcde + h->cbeb + h->cdeb + h->ceeb) * ag0;
        gc->gcdT = -allT * ag0;
        gc->gcbdb = h->cbsb * ag0;
        gc->gcbsb = h->cbdb * ag0;
    }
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
