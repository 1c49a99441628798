// The stamp values of a B4SOI evaluation: the conductances and equivalent
// currents of the instance's linearisation in the terminals' orientation
// (the forward or reverse column by the mode), with the charge terms, each
// times m, into the instance's stampValues (b4soi_stamp.h).
#include "devices/soi/b4soi/b4soi_finish.h"

namespace {

using I = B4SOIinstance;

// The gate tunnelling currents to the source and drain sides (igcmod).
struct B4SOIgateSides {
    double gIstotg, gIstotd, gIstots, gIstotb, Istoteq;
    double gIdtotg, gIdtotd, gIdtots, gIdtotb, Idtoteq;
};

B4SOIgateSides B4SOIgateTunnelling(const I* h, const B4SOIvoltages& v, double type, bool forward)
{
    B4SOIgateSides t {};
    const double vgd = v.vgs - v.vds;
    if (forward) {
        t.gIstotg = h->gIgsg + h->gIgcsg;
        t.gIstotd = h->gIgcsd;
        t.gIstots = h->gIgss + h->gIgcss;
        t.gIstotb = h->gIgcsb;
        t.Istoteq = type * (h->igs + h->igcs - t.gIstotg * v.vgs - h->gIgcsd * v.vds - h->gIgcsb * v.vbs);
        t.gIdtotg = h->gIgdg + h->gIgcdg;
        t.gIdtotd = h->gIgdd + h->gIgcdd;
        t.gIdtots = h->gIgcds;
        t.gIdtotb = h->gIgcdb;
        t.Idtoteq = type
            * (h->igd + h->igcd - h->gIgdg * vgd - h->gIgcdg * v.vgs - h->gIgcdd * v.vds - h->gIgcdb * v.vbs);
    } else {
        t.gIstotg = h->gIgsg + h->gIgcdg;
        t.gIstotd = h->gIgcds;
        t.gIstots = h->gIgss + h->gIgcdd;
        t.gIstotb = h->gIgcdb;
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

void B4SOIstampValues(const B4SOImodel* m, I* h, const CircuitRecord* c, const B4SOIvoltages& v,
    const B4SOIcapacitive& g, const B4SOIchargeCurrents& q, bool selfheat)
{
    const double type = m->type;
    const bool forward = h->mode >= 0;
    const bool rb = h->rbodymod != 0;
    const double vgd = v.vgs - v.vds;
    // The channel.
    const double Gm = forward ? h->gm : -h->gm;
    const double Gmbs = forward ? h->gmbs : -h->gmbs;
    const double Gme = forward ? h->gme : -h->gme;
    const double GmT = forward ? type * h->gmT : -type * h->gmT;
    const double FwdSum = forward ? Gm + Gmbs + Gme : 0.0;
    const double RevSum = forward ? 0.0 : -(Gm + Gmbs + Gme);
    const double cdreq = forward
        ? type * (h->ids - h->gds * v.vds - Gm * v.vgs - Gmbs * v.vbs - Gme * v.ves) - GmT * v.delTemp
        : -type * (h->ids + h->gds * v.vds + Gm * vgd + Gmbs * v.vbd + Gme * (v.ves - v.vds)) - GmT * v.delTemp;
    // Junctions, body, gate.
    double ceqbs = forward ? h->cjs : h->cjd;
    double ceqbd = forward ? h->cjd : h->cjs;
    double cdbdp = rb ? (forward ? h->cjdrb : h->cjsrb) : 0.0;
    double csbsp = rb ? (forward ? h->cjsrb : h->cjdrb) : 0.0;
    double ceqbody = -h->cbody;
    const double gigg = h->gigg, gigb = h->gigb, gige = h->gige;
    const double gigs = forward ? h->gigs : h->gigd;
    const double gigd = forward ? h->gigd : h->gigs;
    const double gigT = type * h->gigT;
    const double ceqth = h->cth;
    double ceqbodcon = h->cbodcon;
    const double contact = h->igp - h->gigpg * (v.vgs - v.vps);
    double ceqgate = h->cgate + contact;
    if (h->bodyMod == B4SOI_BODY_RESISTOR)
        ceqbodcon += contact;
    else if (h->bodyMod == B4SOI_BODY_TIED)
        ceqbody -= contact;
    const double gbbg = -h->gbgs, gbbp = -h->gbps, gbbe = -h->gbes, gbbT = -type * h->gbT;
    const double gbbb = rb ? -h->grbbs : -h->gbbs;
    const double drainBody = rb ? -h->grbdd : -h->gbds;
    const double gbbdp = forward ? drainBody : -(gbbg + drainBody + gbbb + gbbp + gbbe);
    const double gbbsp = forward ? -(gbbg + drainBody + gbbb + gbbp + gbbe) : drainBody;
    double gddpg, gddpdp, gddpe, gddpb, gddpT, gddpsp, gsspg, gsspdp, gsspe, gsspb, gsspT, gsspsp;
    if (forward) {
        gddpg = -h->gjdg;
        gddpdp = -h->gjdd;
        gddpe = -h->gjde;
        gddpb = rb ? h->grbdb : -h->gjdb;
        gddpT = -type * h->gjdT;
        gddpsp = -(gddpg + gddpdp + gddpb + gddpe);
        gsspg = -h->gjsg;
        gsspdp = -h->gjsd;
        gsspe = 0.0;
        gsspb = rb ? 0.0 : -h->gjsb;
        gsspT = -type * h->gjsT;
        gsspsp = -(gsspg + gsspdp + gsspb + gsspe);
    } else {
        gddpg = -h->gjsg;
        gddpsp = -h->gjsd;
        gddpe = 0.0;
        gddpb = rb ? 0.0 : -h->gjsb;
        gddpT = -type * h->gjsT;
        gddpdp = -(gddpg + gddpsp + gddpb + gddpe);
        gsspg = -h->gjdg;
        gsspsp = -h->gjdd;
        gsspe = -h->gjde;
        gsspb = rb ? h->grbdb : -h->gjdb;
        gsspT = -type * h->gjdT;
        gsspdp = -(gsspsp + gsspg + gsspb + gsspe);
    }
    const double gpb = -h->gbpbs, gpp = -h->gbpps;
    const double gTtg = h->gtempg, gTtb = h->gtempb, gTtt = h->gtempT, gTte = h->gtempe;
    const double gTtdp = forward ? h->gtempd : -(gTtg + gTtb + h->gtempd + gTte);
    const double gTtsp = forward ? -(gTtg + gTtb + h->gtempd + gTte) : h->gtempd;
    // Gate tunnelling.
    const B4SOIgateSides t = m->igcmod ? B4SOIgateTunnelling(h, v, type, forward) : B4SOIgateSides {};
    const double gIgtotg = t.gIstotg + t.gIdtotg, gIgtotd = t.gIstotd + t.gIdtotd;
    const double gIgtots = t.gIstots + t.gIdtots, gIgtotb = t.gIstotb + t.gIdtotb;
    const double Igtoteq = t.Istoteq + t.Idtoteq;
    // Gate resistance.
    double gcrgdE = 0.0, gcrgsE = 0.0, gcrgbE = 0.0, gcrggE = 0.0, gcrgE = 0.0, ceqgcrg = 0.0;
    if (h->rgatemod >= 2) {
        const double t0 = h->rgatemod == 2 ? v.vges - v.vgs : v.vgms - v.vgs;
        gcrgdE = (forward ? h->gcrgd : h->gcrgs) * t0;
        gcrgsE = (forward ? h->gcrgs : h->gcrgd) * t0;
        gcrgbE = h->gcrgb * t0;
        ceqgcrg = forward ? -(gcrgdE * v.vds + h->gcrgg * t0 * v.vgs + gcrgbE * v.vbs)
                          : -(h->gcrgg * t0 * vgd - gcrgsE * v.vds + gcrgbE * v.vbd);
        gcrggE = h->gcrgg * t0 - h->gcrg;
        gcrgE = h->gcrg;
    }
    // Source and drain resistance.
    double ceqgstot = 0.0, ceqgdtot = 0.0, gstotsE = 0.0, gdtotdE = 0.0, gdpr = 0.0, gspr = 0.0;
    if (m->rdsmod) {
        ceqgstot = type * (h->gstotd * v.vds + h->gstotg * v.vgs + h->gstotb * v.vbs);
        ceqgdtot = -type * (h->gdtotd * v.vds + h->gdtotg * v.vgs + h->gdtotb * v.vbs);
        gstotsE = h->gstots - h->gstot;
        gdtotdE = h->gdtotd - h->gdtot;
    } else {
        gdpr = h->drainConductance;
        gspr = h->sourceConductance;
    }
    // The p-channel equivalent currents.
    double ceqqg = q.ceqqg, ceqqb = q.ceqqb, ceqqd = q.ceqqd, ceqqe = q.ceqqe;
    double ceqqgmid = q.ceqqgmid, ceqqjs = q.ceqqjs, ceqqjd = q.ceqqjd;
    if (!(type > 0)) {
        ceqbodcon = -ceqbodcon;
        ceqbody = -ceqbody;
        ceqgate = -ceqgate;
        ceqbs = -ceqbs;
        ceqbd = -ceqbd;
        ceqqg = -ceqqg;
        ceqqb = -ceqqb;
        ceqqd = -ceqqd;
        ceqqe = -ceqqe;
        cdbdp = -cdbdp;
        csbsp = -csbsp;
        ceqgcrg = -ceqgcrg;
        ceqqgmid = -ceqqgmid;
        ceqqjs = -ceqqjs;
        ceqqjd = -ceqqjd;
    }
    const double gminx = 1e-6 * c->gmin;
    const double mult = h->m;
    double* sv = h->stampValues;
    h->selfHeat = selfheat ? 1 : 0;
    const unsigned when = B4SOIstampConditions(h, m->rdsmod);
    auto put = [&](int k, double value) { sv[k] = mult * value; };
    // Right-hand sides.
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
    put(B4SOI_SV_RHS_T, ceqth + q.ceqqth);
    put(B4SOI_SV_RHS_D, ceqgdtot);
    put(B4SOI_SV_RHS_S, ceqgstot);
    // Gate resistance.
    const double grg = h->gateElectrodeConductance;
    put(B4SOI_SV_RG1_GE_GE, grg);
    put(B4SOI_SV_RG1_G_GE, grg);
    put(B4SOI_SV_RG1_GE_G, grg);
    put(B4SOI_SV_RG2_GE_GE, gcrgE);
    put(B4SOI_SV_RG2_GE_G, gcrggE);
    put(B4SOI_SV_RG2_GE_DP, gcrgdE);
    put(B4SOI_SV_RG2_GE_SP, gcrgsE);
    put(B4SOI_SV_RG2_G_GE, gcrgE);
    put(B4SOI_SV_RG2_GE_B, gcrgbE);
    put(B4SOI_SV_RG3_GE_GE, grg);
    put(B4SOI_SV_RG3_GE_GM, grg);
    put(B4SOI_SV_RG3_GM_GE, grg);
    put(B4SOI_SV_RG3_GM_GM, grg + gcrgE + g.gcgmgmb);
    put(B4SOI_SV_RG3_GM_DP, gcrgdE + g.gcgmdb);
    put(B4SOI_SV_RG3_GM_G, gcrggE);
    put(B4SOI_SV_RG3_GM_SP, gcrgsE + g.gcgmsb);
    put(B4SOI_SV_RG3_GM_E, g.gcgmeb);
    put(B4SOI_SV_RG3_GM_B, gcrgbE);
    put(B4SOI_SV_RG3_DP_GM, g.gcdgmb);
    put(B4SOI_SV_RG3_G_GM, gcrgE);
    put(B4SOI_SV_RG3_SP_GM, g.gcsgmb);
    put(B4SOI_SV_RG3_E_GM, g.gcegmb);
    // Backgate.
    put(B4SOI_SV_SOI_DP_E, gddpe + Gme);
    put(B4SOI_SV_SOI_SP_E, gsspe - Gme);
    put(B4SOI_SV_SOI1_G_E, gige);
    put(B4SOI_SV_SOI1_B_E, gige);
    put(B4SOI_SV_E_DP, g.gcedb);
    put(B4SOI_SV_E_SP, g.gcesb);
    put(B4SOI_SV_DP_E, g.gcdeb);
    put(B4SOI_SV_SP_E, g.gcseb);
    put(B4SOI_SV_E_G, g.gcegb);
    put(B4SOI_SV_G_E, g.gcgeb);
    // Body.
    put(B4SOI_SV_E_B, g.gcegb + g.gcedb + g.gcesb + g.gceeb + g.gcegmb);
    put(B4SOI_SV_RG01_G_B, g.gcggb + g.gcgdb + g.gcgsb + g.gcgeb - gigb - gIgtotb);
    put(B4SOI_SV_RG23_G_B, g.gcgbb + gigb + gIgtotb - gcrgbE);
    put(B4SOI_SV_DP_B, h->gdtotb + t.gIdtotb - gddpb - Gmbs - g.gcdbb);
    put(B4SOI_SV_SP_B, Gmbs - gsspb - g.gcsbb + h->gstotb + gminx + t.gIstotb);
    put(B4SOI_SV_B_E, g.gcbeb + gbbe);
    put(B4SOI_SV_B_G, g.gcbgb - gigg + gbbg);
    put(B4SOI_SV_B_DP, g.gcbdb - gigd + gbbdp);
    put(B4SOI_SV_B_SP, g.gcbsb + gbbsp - gminx - gigs);
    put(B4SOI_SV_B_B, gbbb - gigb - g.gcbgb - g.gcbdb - g.gcbsb - g.gcbeb + gminx);
    // Body resistance network.
    put(B4SOI_SV_RB_DP_DB, -g.gcjdbs - h->gjdrb);
    put(B4SOI_SV_RB_SP_SB, -g.gcjsbs - h->gjsrb);
    put(B4SOI_SV_RB_DB_DP, -g.gcjdbs - h->gjdrb);
    put(B4SOI_SV_RB_DB_DB, h->gjdrb + g.gcjdbs + h->bodyDrainConductance);
    put(B4SOI_SV_RB_DB_B, h->bodyDrainConductance);
    put(B4SOI_SV_RB_SB_SP, -g.gcjsbs - h->gjsrb);
    put(B4SOI_SV_RB_SB_B, h->bodySourceConductance);
    put(B4SOI_SV_RB_SB_SB, h->gjsrb + g.gcjsbs + h->bodySourceConductance);
    put(B4SOI_SV_RB_B_DB, h->bodyDrainConductance);
    put(B4SOI_SV_RB_B_SB, h->bodySourceConductance);
    put(B4SOI_SV_RB_B_B, h->bodySourceConductance + h->bodyDrainConductance);
    // Source and drain resistance.
    put(B4SOI_SV_RDS_D_B, h->gdtotb);
    put(B4SOI_SV_RDS_S_B, h->gstotb);
    put(B4SOI_SV_RDS_D_G, h->gdtotg);
    put(B4SOI_SV_RDS_D_SP, h->gdtots);
    put(B4SOI_SV_RDS_S_DP, h->gstotd);
    put(B4SOI_SV_RDS_S_G, h->gstotg);
    put(B4SOI_SV_E_E, g.gceeb);
    // Gate rows.
    const double gateG = gigg + g.gcggb + gminx + gIgtotg;
    const double gateD = gigd + g.gcgdb - gminx + gIgtotd;
    const double gateS = gigs + g.gcgsb + gIgtots;
    put(B4SOI_SV_RG0_G_G, gateG);
    put(B4SOI_SV_RG0_G_DP, gateD);
    put(B4SOI_SV_RG0_G_SP, gateS);
    put(B4SOI_SV_RG1_G_G, gateG + grg);
    put(B4SOI_SV_RG1_G_DP, gateD);
    put(B4SOI_SV_RG1_G_SP, gateS);
    put(B4SOI_SV_RG23_G_G, gateG - gcrggE);
    put(B4SOI_SV_RG23_G_DP, gateD - gcrgdE);
    put(B4SOI_SV_RG23_G_SP, gateS - gcrgsE);
    // Drain and source rows.
    put(B4SOI_SV_DP_G, g.gcdgb + Gm + gddpg - gminx - t.gIdtotg - h->gdtotg);
    put(B4SOI_SV_DP_DP, h->gds + gdpr + gddpdp + RevSum + g.gcddb + gminx - t.gIdtotd - gdtotdE);
    put(B4SOI_SV_DP_SP, h->gds - gddpsp + FwdSum - g.gcdsb + t.gIdtots + h->gdtots);
    put(B4SOI_SV_DP_D, gdpr + h->gdtot);
    put(B4SOI_SV_SP_G, g.gcsgb - Gm + gsspg - t.gIstotg - h->gstotg);
    put(B4SOI_SV_SP_DP, RevSum + h->gds - gsspdp - g.gcsdb + t.gIstotd + h->gstotd);
    put(B4SOI_SV_SP_SP, gminx + FwdSum + h->gds + gspr - gstotsE + gsspsp + g.gcssb - t.gIstots);
    put(B4SOI_SV_SP_S, gspr + h->gstot);
    put(B4SOI_SV_D_D, gdpr + h->gdtot);
    put(B4SOI_SV_D_DP, gdpr - gdtotdE);
    put(B4SOI_SV_S_S, gspr + h->gstot);
    put(B4SOI_SV_S_SP, gspr - gstotsE);
    // Body contact and the gate-to-contact current.
    put(B4SOI_SV_BC_B_P, gpp);
    put(B4SOI_SV_BC_P_B, gpb);
    put(B4SOI_SV_BC_P_P, gpp);
    put(B4SOI_SV_IGP_G_G, h->gigpg);
    put(B4SOI_SV_BC_IGP_P_P, h->gigpp);
    put(B4SOI_SV_BC_IGP_P_G, h->gigpg);
    put(B4SOI_SV_BC_IGP_G_P, h->gigpp);
    put(B4SOI_SV_TIED_B_B, h->gigpp);
    put(B4SOI_SV_TIED_B_G, h->gigpg);
    put(B4SOI_SV_TIED_G_B, h->gigpp);
    if (!(when & B4SOI_WHEN_SH))
        return;
    // Self-heating.
    put(B4SOI_SV_SH_DP_T, gddpT + GmT + g.gcdT);
    put(B4SOI_SV_SH_SP_T, gsspT - GmT + g.gcsT);
    put(B4SOI_SV_SH_B_T, g.gcbT + gbbT - gigT);
    put(B4SOI_SV_SH_E_T, g.gceT);
    put(B4SOI_SV_SH_G_T, gigT + g.gcgT);
    put(B4SOI_SV_SH_T_T, 1.0 / h->sizeParams->rthEff + gTtt + g.gcTt);
    put(B4SOI_SV_SH_T_G, gTtg);
    put(B4SOI_SV_SH_T_B, gTtb);
    put(B4SOI_SV_SH_T_DP, gTtdp);
    put(B4SOI_SV_SH_T_SP, gTtsp);
    put(B4SOI_SV_SH_T_E, gTte);
}
