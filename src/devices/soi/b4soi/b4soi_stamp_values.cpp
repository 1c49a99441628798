// The stamp values of a B4SOI evaluation: the conductances and equivalent
// currents of the instance's linearisation in the terminals' orientation
// (the forward or reverse column by the mode), with the charge terms, each
// times m, into the instance's stampValues (b4soi_stamp.h).
#include "devices/soi/b4soi/b4soi_finish.h"

namespace {

using I = B4SOIinstance;

// The gate tunnelling currents to the source and drain sides (igcmod).
struct B4SOIgateSides {
    // Each side holds the conductances to gate, drain, source and body, then the equivalent
    // current. That current already carries the channel type, so the p-channel sign flip in
    // B4SOIstampValues must leave it alone.
    double gIstotg, gIstotd, gIstots, gIstotb, Istoteq;
    double gIdtotg, gIdtotd, gIdtots, gIdtotb, Idtoteq;
};

// Linearises the tunnelling currents about the present voltages: each equivalent current is the
// current minus the sum of conductance times voltage. In forward mode the channel parts are
// referred to the source, in reverse mode to the drain, so the reference node's own conductance
// does not appear in the sum.
B4SOIgateSides B4SOIgateTunnelling(const I* h, const B4SOIvoltages& v, double type, bool forward)
{
    B4SOIgateSides t {};
    const double vgd = v.vgs - v.vds;
    if (forward) {
        t.gIstotg = h->gIgsg + h->gIgcsg;
        t.gIstotd = h->gIgcsd;
        t.gIstots = h->gIgss + h->gIgcss;
        t.gIstotb = h->gIgcsb;
        // With type 1, igs 2e-9, gIgsg 1e-8, vgs 1 and the other terms zero, this gives 2e-9 -
        // 1e-8 = -8e-9.
        t.Istoteq = type * (h->igs + h->igcs - t.gIstotg * v.vgs - h->gIgcsd * v.vds - h->gIgcsb * v.vbs);
        t.gIdtotg = h->gIgdg + h->gIgcdg;
        t.gIdtotd = h->gIgdd + h->gIgcdd;
        t.gIdtots = h->gIgcds;
        t.gIdtotb = h->gIgcdb;
        t.Idtoteq = type
            * (h->igd + h->igcd - h->gIgdg * vgd - h->gIgcdg * v.vgs - h->gIgcdd * v.vds - h->gIgcdb * v.vbs);
    } else {
        // In reverse mode the channel's drain part flows at the source terminal, so igcd and its
        // derivatives join igs here. The edge currents igs and igd belong to their physical sides
        // and do not swap.
        t.gIstotg = h->gIgsg + h->gIgcdg;
        t.gIstotd = h->gIgcds;
        t.gIstots = h->gIgss + h->gIgcdd;
        t.gIstotb = h->gIgcdb;
        // The drain-source voltage seen from the swapped end is -vds, which is why the gIgcdd term
        // is added and not subtracted.
        t.Istoteq = type
            * (h->igs + h->igcd - h->gIgsg * v.vgs - h->gIgcdg * vgd + h->gIgcdd * v.vds - h->gIgcdb * v.vbd);
        t.gIdtotg = h->gIgdg + h->gIgcsg;
        t.gIdtotd = h->gIgdd + h->gIgcss;
        t.gIdtots = h->gIgcsd;
        t.gIdtotb = h->gIgcsb;
        t.Idtoteq = type * (h->igd + h->igcs - (h->gIgdg + h->gIgcsg) * vgd + h->gIgcsd * v.vds - h->gIgcsb * v.vbd);
    }
    return t;
}

} // namespace

// Brings the instance's derivatives into terminal orientation, so B4SOImatrixValues needs no mode
// test. What a mode does not use stays zero from the initialisation, and the matrix sums rely on
// that.
B4SOIconductances B4SOIformConductances(const B4SOImodel* m, const I* h, double vgs, double vges, double vgms)
{
    B4SOIconductances G {};
    const double type = m->type;
    const bool forward = h->mode >= 0;
    const bool rb = h->rbodymod != 0;
    G.gds = h->gds;
    G.Gm = forward ? h->gm : -h->gm;
    G.Gmbs = forward ? h->gmbs : -h->gmbs;
    G.Gme = forward ? h->gme : -h->gme;
    G.GmT = forward ? type * h->gmT : -type * h->gmT;
    // Exactly one of the two sums is filled. With gm 2, gmbs 0.5 and gme 0.1 in reverse mode, Gm,
    // Gmbs and Gme are negated, and RevSum becomes +2.6 while FwdSum is 0.
    G.FwdSum = forward ? G.Gm + G.Gmbs + G.Gme : 0.0;
    G.RevSum = forward ? 0.0 : -(G.Gm + G.Gmbs + G.Gme);
    G.gigg = h->gigg;
    G.gigb = h->gigb;
    G.gige = h->gige;
    G.gigs = forward ? h->gigs : h->gigd;
    G.gigd = forward ? h->gigd : h->gigs;
    G.gigT = type * h->gigT;
    G.gigpg = h->gigpg;
    G.gigpp = h->gigpp;
    G.gbbg = -h->gbgs;
    G.gbbp = -h->gbps;
    G.gbbe = -h->gbes;
    G.gbbT = -type * h->gbT;
    G.gbbb = rb ? -h->grbbs : -h->gbbs;
    const double drainBody = rb ? -h->grbdd : -h->gbds;
    // The remaining column closes the body row, so its six conductances add up to zero. With gbbg
    // -1, drainBody -2, gbbb -3 and the rest 0 it is 6. It belongs to the source in forward mode
    // and to the drain in reverse.
    const double otherBody = -(G.gbbg + drainBody + G.gbbb + G.gbbp + G.gbbe);
    G.gbbdp = forward ? drainBody : otherBody;
    G.gbbsp = forward ? otherBody : drainBody;
    if (forward) {
        G.gddpg = -h->gjdg;
        G.gddpdp = -h->gjdd;
        G.gddpe = -h->gjde;
        // With the body network the drain junction's body term comes from grbdb, without a sign
        // change, and the source junction's is zero.
        G.gddpb = rb ? h->grbdb : -h->gjdb;
        G.gddpT = -type * h->gjdT;
        // Must follow the other drain columns, as it is minus their sum. The source row is closed
        // the same way, with gsspe still zero in forward mode; in reverse mode gddpe is the zero
        // one.
        G.gddpsp = -(G.gddpg + G.gddpdp + G.gddpb + G.gddpe);
        G.gsspg = -h->gjsg;
        G.gsspdp = -h->gjsd;
        G.gsspb = rb ? 0.0 : -h->gjsb;
        G.gsspT = -type * h->gjsT;
        G.gsspsp = -(G.gsspg + G.gsspdp + G.gsspb + G.gsspe);
    } else {
        G.gddpg = -h->gjsg;
        G.gddpsp = -h->gjsd;
        G.gddpb = rb ? 0.0 : -h->gjsb;
        G.gddpT = -type * h->gjsT;
        G.gddpdp = -(G.gddpg + G.gddpsp + G.gddpb + G.gddpe);
        G.gsspg = -h->gjdg;
        G.gsspsp = -h->gjdd;
        G.gsspe = -h->gjde;
        G.gsspb = rb ? h->grbdb : -h->gjdb;
        G.gsspT = -type * h->gjdT;
        G.gsspdp = -(G.gsspsp + G.gsspg + G.gsspb + G.gsspe);
    }
    G.gpb = -h->gbpbs;
    G.gpp = -h->gbpps;
    G.gTtg = h->gtempg;
    G.gTtb = h->gtempb;
    G.gTtt = h->gtempT;
    G.gTte = h->gtempe;
    // The column not computed by the evaluation is again minus the sum of the others, so a common
    // shift of all terminal voltages does not change the heat flow.
    G.gTtdp = forward ? h->gtempd : -(G.gTtg + G.gTtb + h->gtempd + G.gTte);
    G.gTtsp = forward ? -(G.gTtg + G.gTtb + h->gtempd + G.gTte) : h->gtempd;
    // rthEff is divided by only with self-heating on. The flag is read from the instance, so it
    // has to be set before this call.
    if (h->selfHeat)
        G.rthInv = 1.0 / h->sizeParams->rthEff;
    // These must stay in step with B4SOIgateTunnelling: its equivalent currents subtract the same
    // conductances times the voltages, and a mismatch would make the solution settle on a wrong
    // current.
    if (m->igcmod) {
        if (forward) {
            G.gIstotg = h->gIgsg + h->gIgcsg;
            G.gIstotd = h->gIgcsd;
            G.gIstots = h->gIgss + h->gIgcss;
            G.gIstotb = h->gIgcsb;
            G.gIdtotg = h->gIgdg + h->gIgcdg;
            G.gIdtotd = h->gIgdd + h->gIgcdd;
            G.gIdtots = h->gIgcds;
            G.gIdtotb = h->gIgcdb;
        } else {
            G.gIstotg = h->gIgsg + h->gIgcdg;
            G.gIstotd = h->gIgcds;
            G.gIstots = h->gIgss + h->gIgcdd;
            G.gIstotb = h->gIgcdb;
            G.gIdtotg = h->gIgdg + h->gIgcsg;
            G.gIdtotd = h->gIgdd + h->gIgcss;
            G.gIdtots = h->gIgcsd;
            G.gIdtotb = h->gIgcsb;
        }
    }
    G.gIgtotg = G.gIstotg + G.gIdtotg;
    G.gIgtotd = G.gIstotd + G.gIdtotd;
    G.gIgtots = G.gIstots + G.gIdtots;
    G.gIgtotb = G.gIstotb + G.gIdtotb;
    if (h->rgatemod >= 2) {
        // The voltage across the bias-dependent gate resistance starts at the external gate node
        // in mode 2 and at the middle node in mode 3.
        const double t0 = h->rgatemod == 2 ? vges - vgs : vgms - vgs;
        G.gcrgdE = (forward ? h->gcrgd : h->gcrgs) * t0;
        G.gcrgsE = (forward ? h->gcrgs : h->gcrgd) * t0;
        G.gcrgbE = h->gcrgb * t0;
        // Derivative of gcrg * t0 by the inner gate voltage, where t0 itself falls as vgs rises.
        // With gcrg 1e-3, gcrgg 2e-4 and t0 0.1 it is 2e-5 - 1e-3 = -9.8e-4.
        G.gcrggE = h->gcrgg * t0 - h->gcrg;
        G.gcrgE = h->gcrg;
    }
    G.grgeltd = h->gateElectrodeConductance;
    // Only one of the two sets of series conductances is filled. The matrix entries add both, for
    // example gdpr + gdtot, and so need no branch.
    if (m->rdsmod) {
        G.gstot = h->gstot;
        G.gstotd = h->gstotd;
        G.gstotg = h->gstotg;
        G.gstots = h->gstots;
        G.gstotb = h->gstotb;
        G.gdtot = h->gdtot;
        G.gdtotd = h->gdtotd;
        G.gdtotg = h->gdtotg;
        G.gdtots = h->gdtots;
        G.gdtotb = h->gdtotb;
        G.gstotsE = h->gstots - h->gstot;
        G.gdtotdE = h->gdtotd - h->gdtot;
    } else {
        G.gdpr = h->drainConductance;
        G.gspr = h->sourceConductance;
    }
    G.gbdb = h->bodyDrainConductance;
    G.gbsb = h->bodySourceConductance;
    // Zero without the network, so the drain and source diagonals can add them unconditionally.
    G.gjdrb = rb ? h->gjdrb : 0.0;
    G.gjsrb = rb ? h->gjsrb : 0.0;
    return G;
}

// Fills every matrix entry of sv, whatever modes the instance has, and leaves the right-hand sides
// at its start untouched. sv is indexed by the full enumeration, so it needs B4SOI_STAMP_COUNT
// places. Some entries are held with inverted sign; the sign is applied when they are added to the
// matrix.
void B4SOImatrixValues(const B4SOIconductances& G, const B4SOIcapacitive& g, double gminx, double mult, double* sv)
{
    auto put = [&](int k, double value) { sv[k] = mult * value; };
    // Gate resistance.
    put(B4SOI_SV_RG1_GE_GE, G.grgeltd);
    put(B4SOI_SV_RG1_G_GE, G.grgeltd);
    put(B4SOI_SV_RG1_GE_G, G.grgeltd);
    put(B4SOI_SV_RG2_GE_GE, G.gcrgE);
    put(B4SOI_SV_RG2_GE_G, G.gcrggE);
    put(B4SOI_SV_RG2_GE_DP, G.gcrgdE);
    put(B4SOI_SV_RG2_GE_SP, G.gcrgsE);
    put(B4SOI_SV_RG2_G_GE, G.gcrgE);
    put(B4SOI_SV_RG2_GE_B, G.gcrgbE);
    put(B4SOI_SV_RG3_GE_GE, G.grgeltd);
    put(B4SOI_SV_RG3_GE_GM, G.grgeltd);
    put(B4SOI_SV_RG3_GM_GE, G.grgeltd);
    put(B4SOI_SV_RG3_GM_GM, G.grgeltd + G.gcrgE + g.gcgmgmb);
    put(B4SOI_SV_RG3_GM_DP, G.gcrgdE + g.gcgmdb);
    put(B4SOI_SV_RG3_GM_G, G.gcrggE);
    put(B4SOI_SV_RG3_GM_SP, G.gcrgsE + g.gcgmsb);
    put(B4SOI_SV_RG3_GM_E, g.gcgmeb);
    put(B4SOI_SV_RG3_GM_B, G.gcrgbE);
    put(B4SOI_SV_RG3_DP_GM, g.gcdgmb);
    put(B4SOI_SV_RG3_G_GM, G.gcrgE);
    put(B4SOI_SV_RG3_SP_GM, g.gcsgmb);
    put(B4SOI_SV_RG3_E_GM, g.gcegmb);
    // Backgate.
    put(B4SOI_SV_SOI_DP_E, G.gddpe + G.Gme);
    put(B4SOI_SV_SOI_SP_E, G.gsspe - G.Gme);
    put(B4SOI_SV_SOI1_G_E, G.gige);
    put(B4SOI_SV_SOI1_B_E, G.gige);
    put(B4SOI_SV_E_DP, g.gcedb);
    put(B4SOI_SV_E_SP, g.gcesb);
    put(B4SOI_SV_DP_E, g.gcdeb);
    put(B4SOI_SV_SP_E, g.gcseb);
    put(B4SOI_SV_E_G, g.gcegb);
    put(B4SOI_SV_G_E, g.gcgeb);
    // Body.
    put(B4SOI_SV_E_B, g.gcegb + g.gcedb + g.gcesb + g.gceeb + g.gcegmb);
    put(B4SOI_SV_RG01_G_B, g.gcggb + g.gcgdb + g.gcgsb + g.gcgeb - G.gigb - G.gIgtotb);
    // This has the opposite sign sense to the RG01 entry above: gigb and gIgtotb are added here
    // and subtracted there. The two cannot share one expression.
    put(B4SOI_SV_RG23_G_B, g.gcgbb + G.gigb + G.gIgtotb - G.gcrgbE);
    put(B4SOI_SV_DP_B, G.gdtotb + G.gIdtotb - G.gddpb - G.Gmbs - g.gcdbb);
    // gminx ties the body to the source (B_B, B_SP, SP_B, SP_SP) and the gate to the drain (G_G,
    // G_DP, DP_G, DP_DP). Changing it in one entry unbalances the rows.
    put(B4SOI_SV_SP_B, G.Gmbs - G.gsspb - g.gcsbb + G.gstotb + gminx + G.gIstotb);
    put(B4SOI_SV_B_E, g.gcbeb + G.gbbe);
    put(B4SOI_SV_B_G, g.gcbgb - G.gigg + G.gbbg);
    put(B4SOI_SV_B_DP, g.gcbdb - G.gigd + G.gbbdp);
    put(B4SOI_SV_B_SP, g.gcbsb + G.gbbsp - gminx - G.gigs);
    put(B4SOI_SV_B_B, G.gbbb - G.gigb - g.gcbgb - g.gcbdb - g.gcbsb - g.gcbeb + gminx);
    // Body resistance network.
    put(B4SOI_SV_RB_DP_DB, -g.gcjdbs - G.gjdrb);
    put(B4SOI_SV_RB_SP_SB, -g.gcjsbs - G.gjsrb);
    put(B4SOI_SV_RB_DB_DP, -g.gcjdbs - G.gjdrb);
    put(B4SOI_SV_RB_DB_DB, G.gjdrb + g.gcjdbs + G.gbdb);
    put(B4SOI_SV_RB_DB_B, G.gbdb);
    put(B4SOI_SV_RB_SB_SP, -g.gcjsbs - G.gjsrb);
    put(B4SOI_SV_RB_SB_B, G.gbsb);
    put(B4SOI_SV_RB_SB_SB, G.gjsrb + g.gcjsbs + G.gbsb);
    put(B4SOI_SV_RB_B_DB, G.gbdb);
    put(B4SOI_SV_RB_B_SB, G.gbsb);
    put(B4SOI_SV_RB_B_B, G.gbsb + G.gbdb);
    // Source and drain resistance.
    put(B4SOI_SV_RDS_D_B, G.gdtotb);
    put(B4SOI_SV_RDS_S_B, G.gstotb);
    put(B4SOI_SV_RDS_D_G, G.gdtotg);
    put(B4SOI_SV_RDS_D_SP, G.gdtots);
    put(B4SOI_SV_RDS_S_DP, G.gstotd);
    put(B4SOI_SV_RDS_S_G, G.gstotg);
    put(B4SOI_SV_E_E, g.gceeb);
    // Gate rows.
    const double gateG = G.gigg + g.gcggb + gminx + G.gIgtotg;
    const double gateD = G.gigd + g.gcgdb - gminx + G.gIgtotd;
    const double gateS = G.gigs + g.gcgsb + G.gIgtots;
    put(B4SOI_SV_RG0_G_G, gateG);
    put(B4SOI_SV_RG0_G_DP, gateD);
    put(B4SOI_SV_RG0_G_SP, gateS);
    put(B4SOI_SV_RG1_G_G, gateG + G.grgeltd);
    put(B4SOI_SV_RG1_G_DP, gateD);
    put(B4SOI_SV_RG1_G_SP, gateS);
    // gcrggE is normally negative, so subtracting it raises the diagonal: the -9.8e-4 of the
    // example in B4SOIformConductances adds 9.8e-4.
    put(B4SOI_SV_RG23_G_G, gateG - G.gcrggE);
    put(B4SOI_SV_RG23_G_DP, gateD - G.gcrgdE);
    put(B4SOI_SV_RG23_G_SP, gateS - G.gcrgsE);
    // Drain and source rows.
    put(B4SOI_SV_DP_G, g.gcdgb + G.Gm + G.gddpg - gminx - G.gIdtotg - G.gdtotg);
    // With the body network each junction lies between its side node and
    // the drain or source: its conductance is on their diagonals too.
    put(B4SOI_SV_DP_DP, G.gds + G.gdpr + G.gddpdp + G.RevSum + g.gcddb + gminx - G.gIdtotd - G.gdtotdE + G.gjdrb);
    put(B4SOI_SV_DP_SP, G.gds - G.gddpsp + G.FwdSum - g.gcdsb + G.gIdtots + G.gdtots);
    put(B4SOI_SV_DP_D, G.gdpr + G.gdtot);
    put(B4SOI_SV_SP_G, g.gcsgb - G.Gm + G.gsspg - G.gIstotg - G.gstotg);
    put(B4SOI_SV_SP_DP, G.RevSum + G.gds - G.gsspdp - g.gcsdb + G.gIstotd + G.gstotd);
    put(B4SOI_SV_SP_SP,
        gminx + G.FwdSum + G.gds + G.gspr - G.gstotsE + G.gsspsp + g.gcssb - G.gIstots + G.gjsrb);
    put(B4SOI_SV_SP_S, G.gspr + G.gstot);
    put(B4SOI_SV_D_D, G.gdpr + G.gdtot);
    put(B4SOI_SV_D_DP, G.gdpr - G.gdtotdE);
    put(B4SOI_SV_S_S, G.gspr + G.gstot);
    put(B4SOI_SV_S_SP, G.gspr - G.gstotsE);
    // Body contact and the gate-to-contact current.
    put(B4SOI_SV_BC_B_P, G.gpp);
    put(B4SOI_SV_BC_P_B, G.gpb);
    put(B4SOI_SV_BC_P_P, G.gpp);
    put(B4SOI_SV_IGP_G_G, G.gigpg);
    put(B4SOI_SV_BC_IGP_P_P, G.gigpp);
    put(B4SOI_SV_BC_IGP_P_G, G.gigpg);
    put(B4SOI_SV_BC_IGP_G_P, G.gigpp);
    put(B4SOI_SV_TIED_B_B, G.gigpp);
    put(B4SOI_SV_TIED_B_G, G.gigpg);
    put(B4SOI_SV_TIED_G_B, G.gigpp);
    // Self-heating (zero without it).
    put(B4SOI_SV_SH_DP_T, G.gddpT + G.GmT + g.gcdT);
    put(B4SOI_SV_SH_SP_T, G.gsspT - G.GmT + g.gcsT);
    put(B4SOI_SV_SH_B_T, g.gcbT + G.gbbT - G.gigT);
    put(B4SOI_SV_SH_E_T, g.gceT);
    put(B4SOI_SV_SH_G_T, G.gigT + g.gcgT);
    put(B4SOI_SV_SH_T_T, G.rthInv + G.gTtt + g.gcTt);
    put(B4SOI_SV_SH_T_G, G.gTtg);
    put(B4SOI_SV_SH_T_B, G.gTtb);
    put(B4SOI_SV_SH_T_DP, G.gTtdp);
    put(B4SOI_SV_SH_T_SP, G.gTtsp);
    put(B4SOI_SV_SH_T_E, G.gTte);
}

void B4SOIstampValues(const B4SOImodel* m, I* h, const CircuitRecord* c, const B4SOIvoltages& v,
    const B4SOIcapacitive& g, const B4SOIchargeCurrents& q, bool selfheat)
{
    // Has to come before B4SOIformConductances, which reads this flag to decide on the thermal
    // conductance.
    h->selfHeat = selfheat ? 1 : 0;
    const double type = m->type;
    const bool forward = h->mode >= 0;
    const bool rb = h->rbodymod != 0;
    const double vgd = v.vgs - v.vds;
    const B4SOIconductances G = B4SOIformConductances(m, h, v.vgs, v.vges, v.vgms);
    // The equivalent currents.
    const double cdreq = forward
        ? type * (h->ids - h->gds * v.vds - G.Gm * v.vgs - G.Gmbs * v.vbs - G.Gme * v.ves) - G.GmT * v.delTemp
        : -type * (h->ids + h->gds * v.vds + G.Gm * vgd + G.Gmbs * v.vbd + G.Gme * (v.ves - v.vds))
            - G.GmT * v.delTemp;
    double ceqbs = forward ? h->cjs : h->cjd;
    double ceqbd = forward ? h->cjd : h->cjs;
    double cdbdp = rb ? (forward ? h->cjdrb : h->cjsrb) : 0.0;
    double csbsp = rb ? (forward ? h->cjsrb : h->cjdrb) : 0.0;
    double ceqbody = -h->cbody;
    double ceqbodcon = h->cbodcon;
    // The linearised gate-to-contact current. The gate row takes it in every body mode; its return
    // goes to the contact node with a resistive contact and to the body when the body is tied.
    const double contact = h->igp - h->gigpg * (v.vgs - v.vps);
    double ceqgate = h->cgate + contact;
    if (h->bodyMod == B4SOI_BODY_RESISTOR)
        ceqbodcon += contact;
    else if (h->bodyMod == B4SOI_BODY_TIED)
        ceqbody -= contact;
    const B4SOIgateSides t = m->igcmod ? B4SOIgateTunnelling(h, v, type, forward) : B4SOIgateSides {};
    const double Igtoteq = t.Istoteq + t.Idtoteq;
    double ceqgcrg = 0.0;
    if (h->rgatemod >= 2) {
        const double t0 = h->rgatemod == 2 ? v.vges - v.vgs : v.vgms - v.vgs;
        // Uses gcrgg * t0 and not gcrggE: the plain gcrg part cancels between the current and its
        // linearisation.
        ceqgcrg = forward ? -(G.gcrgdE * v.vds + h->gcrgg * t0 * v.vgs + G.gcrgbE * v.vbs)
                          : -(h->gcrgg * t0 * vgd - G.gcrgsE * v.vds + G.gcrgbE * v.vbd);
    }
    double ceqgstot = 0.0, ceqgdtot = 0.0;
    if (m->rdsmod) {
        ceqgstot = type * (h->gstotd * v.vds + h->gstotg * v.vgs + h->gstotb * v.vbs);
        ceqgdtot = -type * (h->gdtotd * v.vds + h->gdtotg * v.vgs + h->gdtotb * v.vbs);
    }
    // The p-channel equivalent currents.
    double ceqqg = q.ceqqg, ceqqb = q.ceqqb, ceqqd = q.ceqqd, ceqqe = q.ceqqe;
    double ceqqgmid = q.ceqqgmid, ceqqjs = q.ceqqjs, ceqqjd = q.ceqqjd;
    // Only currents that do not carry the type yet are flipped. The drain current, the tunnelling
    // currents and the rdsmod currents were multiplied by it above, and the thermal ones have no
    // polarity.
    if (!(type > 0)) {
        for (double* x : { &ceqbodcon, &ceqbody, &ceqgate, &ceqbs, &ceqbd, &ceqqg, &ceqqb, &ceqqd, &ceqqe, &cdbdp,
                 &csbsp, &ceqgcrg, &ceqqgmid, &ceqqjs, &ceqqjd })
            *x = -*x;
    }
    const double mult = h->m;
    double* sv = h->stampValues;
    auto put = [&](int k, double value) { sv[k] = mult * value; };
    // The source collects the charge currents of all the other nodes, which keeps the terminals'
    // total balanced.
    const double spSum = cdreq + ceqbs + ceqqg + ceqqb + ceqqd + ceqqe + ceqqgmid + t.Istoteq - ceqgstot;
    put(B4SOI_SV_RHS_G, ceqgate + ceqqg + Igtoteq - ceqgcrg);
    put(B4SOI_SV_RHS_DP, ceqbd - cdreq - ceqqd + t.Idtoteq + ceqgdtot);
    put(B4SOI_SV_RHS_SP, spSum);
    put(B4SOI_SV_RHS_SP_RB, spSum + ceqqjs + ceqqjd);
    put(B4SOI_SV_RHS_E, ceqqe);
    put(B4SOI_SV_RHS_GE, ceqgcrg);
    put(B4SOI_SV_RHS_GM, ceqqgmid + ceqgcrg);
    put(B4SOI_SV_RHS_P, ceqbodcon);
    put(B4SOI_SV_RHS_B, ceqqb + ceqbody);
    put(B4SOI_SV_RHS_DB, ceqqjd + cdbdp);
    put(B4SOI_SV_RHS_B_RB, ceqqb + ceqbody);
    put(B4SOI_SV_RHS_SB, ceqqjs + csbsp);
    put(B4SOI_SV_RHS_T, h->cth + q.ceqqth);
    put(B4SOI_SV_RHS_D, ceqgdtot);
    put(B4SOI_SV_RHS_S, ceqgstot);
    // The extra conductance is a millionth of the circuit's gmin: a gmin of 1e-12 gives 1e-18.
    B4SOImatrixValues(G, g, 1e-6 * c->gmin, mult, sv);
}
