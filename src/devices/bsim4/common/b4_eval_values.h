// Steps 9 and 10 of a BSIM4 evaluation: the channel, substrate, gate,
// gate-resistance, series and junction terms of the Newton equations and
// the stamp values, each times m, of the instance's own rgatemod,
// rbodymod, trnqsmod and its model's rdsmod.
#pragma once

#include "devices/bsim4/common/b4_eval.h"
// The stamp values are laid out by the BSIM4v6 stamp enum for every kind.
#include "devices/bsim4/bsim4v6/bsim4v6_stamps.h"


// The terms of step 9.
struct B4currents {
    // None of these fields has a default. The channel, gate and resistance builders each write
    // their whole group on every path, zeros included, so a new field needs an assignment in both
    // the forward and the reverse branch. A name such as gbdpg gives the row first (dp) and the
    // controlling node last (g).
    double Gm, Gmbs, FwdSum, RevSum, ceqdrn, ceqbd, ceqbs;
    double gbbdp, gbbsp, gbdpg, gbdpdp, gbdpb, gbdpsp, gbspg, gbspdp, gbspb, gbspsp;
    double gIstotg, gIstotd, gIstots, gIstotb, Istoteq;
    double gIdtotg, gIdtotd, gIdtots, gIdtotb, Idtoteq;
    double gIbtotg, gIbtotd, gIbtots, gIbtotb, Ibtoteq;
    double gIgtotg, gIgtotd, gIgtots, gIgtotb, Igtoteq;
    double gcrg, gcrgg, gcrgd, gcrgs, gcrgb, ceqgcrg;
    double gstot, gstotd, gstotg, gstots, gstotb, ceqgstot;
    double gdtot, gdtotd, gdtotg, gdtots, gdtotb, ceqgdtot;
    double ceqjs, ceqjd, gjbd, gjbs, gdpr, gspr, geltd, T1;
};

// Linearizes the channel and substrate currents around the present bias. Each ceq value is the
// current minus its conductances times their voltages, so the matrix part plus ceq gives back the
// current. With id 1e-3, gds 1e-4 at vds 1, gm 2e-3 at vgs 0.3 and vbs 0, ceqdrn is 1e-3 - 1e-4 -
// 6e-4 = 3e-4 for type 1.
template <class K>
void B4channelTerms(const B4eval<K>& e, B4currents& c)
{
    const auto* h = e.here;
    const double type = e.type;
    const double cdrain = h->id;
    if (h->modeSign > 0) {
        c.Gm = h->gm;
        c.Gmbs = h->gmbs;
        // FwdSum and RevSum carry the dependence on whichever terminal acts as the source, and one
        // of them is zero. With gm 2e-3 and gmbs 5e-4, forward gives FwdSum 2.5e-3, and reverse
        // gives RevSum 2.5e-3 because Gm and Gmbs are negated there.
        c.FwdSum = c.Gm + c.Gmbs;
        c.RevSum = 0.0;
        c.ceqdrn = type * (cdrain - h->gds * e.vds - c.Gm * e.vgs - c.Gmbs * e.vbs);
        // In forward mode isub joins igidl on the drain side; in reverse mode it joins igisl on
        // the source side. The igidl and igisl parts do not swap: in both modes igidl is expanded
        // in vds, vgs and vbs, and igisl in vgd, vbd and minus vds.
        c.ceqbd = type
            * (h->isub + h->igidl - (h->gIsubD + h->gIgidlD) * e.vds - (h->gIsubG + h->gIgidlG) * e.vgs
                - (h->gIsubB + h->gIgidlB) * e.vbs);
        c.ceqbs = type * (h->igisl + h->gIgislS * e.vds - h->gIgislG * e.vgd - h->gIgislB * e.vbd);
        c.gbbdp = -h->gIsubD;
        c.gbbsp = h->gIsubD + h->gIsubG + h->gIsubB;
        c.gbdpg = h->gIsubG;
        c.gbdpdp = h->gIsubD;
        c.gbdpb = h->gIsubB;
        // The source entry is minus the sum of the other three, so the row adds up to zero and a
        // common shift of all node voltages changes no current. Entries 1, 2 and 3 give -6.
        c.gbdpsp = -(c.gbdpg + c.gbdpdp + c.gbdpb);
        c.gbspg = c.gbspdp = c.gbspb = c.gbspsp = 0.0;
    } else {
        // In reverse the drain acts as the source, so vgd and vbd replace vgs and vbs, and vds
        // enters with its sign turned. The negated Gm and Gmbs let the matrix formulas serve both
        // modes unchanged.
        c.Gm = -h->gm;
        c.Gmbs = -h->gmbs;
        c.FwdSum = 0.0;
        c.RevSum = -(c.Gm + c.Gmbs);
        c.ceqdrn = -type * (cdrain + h->gds * e.vds + c.Gm * e.vgd + c.Gmbs * e.vbd);
        c.ceqbs = type
            * (h->isub + h->igisl + (h->gIsubD + h->gIgislS) * e.vds - (h->gIsubG + h->gIgislG) * e.vgd
                - (h->gIsubB + h->gIgislB) * e.vbd);
        c.ceqbd = type * (h->igidl - h->gIgidlD * e.vds - h->gIgidlG * e.vgs - h->gIgidlB * e.vbs);
        c.gbbsp = -h->gIsubD;
        c.gbbdp = h->gIsubD + h->gIsubG + h->gIsubB;
        c.gbdpg = c.gbdpsp = c.gbdpb = c.gbdpdp = 0.0;
        c.gbspg = h->gIsubG;
        c.gbspsp = h->gIsubD;
        c.gbspb = h->gIsubB;
        c.gbspdp = -(c.gbspg + c.gbspsp + c.gbspb);
    }
}

// Gathers the gate tunnelling currents per terminal. The totals at the end sum the source, drain
// and bulk shares, so the gate row balances the other three; the zeros set first keep the sums
// valid when only one of igcmod and igbmod is on.
template <class K>
void B4gateTerms(const B4eval<K>& e, B4currents& c)
{
    const auto* h = e.here;
    const auto* m = e.model;
    const double type = e.type;
    const bool fwd = h->modeSign > 0;
    c.gIstotg = c.gIstotd = c.gIstots = c.gIstotb = c.Istoteq = 0.0;
    c.gIdtotg = c.gIdtotd = c.gIdtots = c.gIdtotb = c.Idtoteq = 0.0;
    c.gIbtotg = c.gIbtotd = c.gIbtots = c.gIbtotb = c.Ibtoteq = 0.0;
    if (m->igcmod) {
        if (fwd) {
            c.gIstotg = h->gIgsG + h->gIgcsG;
            c.gIstotd = h->gIgcsD;
            c.gIstots = h->gIgsS + h->gIgcsS;
            c.gIstotb = h->gIgcsB;
            c.Istoteq = type * (h->igs + h->igcs - c.gIstotg * e.vgs - h->gIgcsD * e.vds - h->gIgcsB * e.vbs);
            c.gIdtotg = h->gIgdG + h->gIgcdG;
            c.gIdtotd = h->gIgdD + h->gIgcdD;
            c.gIdtots = h->gIgcdS;
            c.gIdtotb = h->gIgcdB;
            c.Idtoteq = type
                * (h->igd + h->igcd - h->gIgdG * e.vgd - h->gIgcdG * e.vgs - h->gIgcdD * e.vds - h->gIgcdB * e.vbs);
        } else {
            // Only the channel parts swap in reverse: the source takes igcd and the drain igcs,
            // with their D and S derivatives exchanged. The igs and igd parts stay with their own
            // terminal and keep vgs and vgd as control voltages.
            c.gIstotg = h->gIgsG + h->gIgcdG;
            c.gIstotd = h->gIgcdS;
            c.gIstots = h->gIgsS + h->gIgcdD;
            c.gIstotb = h->gIgcdB;
            c.Istoteq = type
                * (h->igs + h->igcd - h->gIgsG * e.vgs - h->gIgcdG * e.vgd + h->gIgcdD * e.vds - h->gIgcdB * e.vbd);
            c.gIdtotg = h->gIgdG + h->gIgcsG;
            c.gIdtotd = h->gIgdD + h->gIgcsS;
            c.gIdtots = h->gIgcsD;
            c.gIdtotb = h->gIgcsB;
            c.Idtoteq = type
                * (h->igd + h->igcs - (h->gIgdG + h->gIgcsG) * e.vgd + h->gIgcsD * e.vds - h->gIgcsB * e.vbd);
        }
    }
    if (m->igbmod) {
        c.gIbtotg = h->gIgbG;
        c.gIbtotb = h->gIgbB;
        if (fwd) {
            c.gIbtotd = h->gIgbD;
            c.gIbtots = h->gIgbS;
            c.Ibtoteq = type * (h->igb - h->gIgbG * e.vgs - h->gIgbD * e.vds - h->gIgbB * e.vbs);
        } else {
            c.gIbtotd = h->gIgbS;
            c.gIbtots = h->gIgbD;
            // The D derivative is taken against the drain of the swapped device, whose
            // drain-source voltage is minus vds, hence the plus sign here.
            c.Ibtoteq = type * (h->igb - h->gIgbG * e.vgd + h->gIgbD * e.vds - h->gIgbB * e.vbd);
        }
    }
    if (m->igcmod || m->igbmod) {
        c.gIgtotg = c.gIstotg + c.gIdtotg + c.gIbtotg;
        c.gIgtotd = c.gIstotd + c.gIdtotd + c.gIbtotd;
        c.gIgtots = c.gIstots + c.gIdtots + c.gIbtots;
        c.gIgtotb = c.gIstotb + c.gIdtotb + c.gIbtotb;
        c.Igtoteq = c.Istoteq + c.Idtoteq + c.Ibtoteq;
    } else {
        c.gIgtotg = c.gIgtotd = c.gIgtots = c.gIgtotb = c.Igtoteq = 0.0;
    }
}

// Prepares the bias-dependent gate resistance, the series resistances and the junction terms. It
// applies type to ceqgstot and ceqgdtot only; ceqgcrg, ceqjs and ceqjd come out unsigned and get
// their sign in B4typeSign.
template <class K>
void B4resistanceTerms(const B4eval<K>& e, B4currents& c)
{
    const auto* h = e.here;
    const double type = e.type;
    c.gcrg = c.gcrgg = c.gcrgd = c.gcrgs = c.gcrgb = c.ceqgcrg = 0.0;
    if (h->rgatemod == 2 || h->rgatemod == 3) {
        // T0 is the voltage across the bias-dependent gate conductance. Its outer end is the
        // external gate for rgatemod 2 and the middle gate node for 3.
        const double T0 = h->rgatemod == 2 ? e.vges - e.vgs : e.vgms - e.vgs;
        c.gcrgg = h->gcrgG * T0;
        c.gcrgb = h->gcrgB * T0;
        if (h->modeSign > 0) {
            c.gcrgd = h->gcrgD * T0;
            c.gcrgs = h->gcrgS * T0;
            c.ceqgcrg = -(c.gcrgd * e.vds + c.gcrgg * e.vgs + c.gcrgb * e.vbs);
        } else {
            c.gcrgd = h->gcrgS * T0;
            c.gcrgs = h->gcrgD * T0;
            c.ceqgcrg = -(c.gcrgg * e.vgd - c.gcrgs * e.vds + c.gcrgb * e.vbd);
        }
        // This must follow ceqgcrg, which needs only the bias-dependent part of the slope; the
        // plain gcrg times T0 current is already carried in full by the matrix. The subtraction
        // then completes the product rule: gcrgG 0.01, T0 0.1 and gcrg 0.05 give 0.001 - 0.05 =
        // -0.049.
        c.gcrgg -= h->gcrg;
        c.gcrg = h->gcrg;
    }
    c.gstot = c.gstotd = c.gstotg = c.gstots = c.gstotb = c.ceqgstot = 0.0;
    c.gdtot = c.gdtotd = c.gdtotg = c.gdtots = c.gdtotb = c.ceqgdtot = 0.0;
    if (e.model->rdsmod == 1) {
        c.gstot = h->gstot;
        c.gstotd = h->gstotD;
        c.gstotg = h->gstotG;
        // The same product rule as for the gate: the conductance's own slope less the conductance
        // itself, here on the source and below on the drain. The equivalent currents use the raw
        // slopes without that subtraction.
        c.gstots = h->gstotS - h->gstot;
        c.gstotb = h->gstotB;
        c.ceqgstot = type * (h->gstotD * e.vds + h->gstotG * e.vgs + h->gstotB * e.vbs);
        c.gdtot = h->gdtot;
        c.gdtotd = h->gdtotD - h->gdtot;
        c.gdtotg = h->gdtotG;
        c.gdtots = h->gdtotS;
        c.gdtotb = h->gdtotB;
        c.ceqgdtot = -type * (h->gdtotD * e.vds + h->gdtotG * e.vgs + h->gdtotB * e.vbs);
    }
    c.ceqjs = h->ibs - h->gbs * e.vbsJct;
    c.ceqjd = h->ibd - h->gbd * e.vbdJct;
    // With rbodymod the junctions end on the separate DB and SB nodes, so their coupling to BP
    // must vanish here and is written in the rbodymod block instead. The diagonal DP and SP
    // entries still use gbd and gbs directly in both cases.
    c.gjbd = h->rbodymod ? 0.0 : h->gbd;
    c.gjbs = h->rbodymod ? 0.0 : h->gbs;
    // The fixed series conductances give way to gdtot and gstot when rdsmod is set, so the
    // resistance is not counted twice.
    c.gdpr = e.model->rdsmod ? 0.0 : h->drainConductance;
    c.gspr = e.model->rdsmod ? 0.0 : h->sourceConductance;
    c.geltd = h->grgeltd;
    // The current of the charge deficit. It multiplies the derivatives of the drain and source
    // partition in the DP and SP rows.
    c.T1 = e.qdef * h->gtau;
}

// The type sign of a pmos on the equivalent currents.
template <class K>
void B4typeSign(const B4eval<K>& e, B4currents& c, B4terms& t)
{
    if (e.model->polarity > 0)
        return;
    const auto* h = e.here;
    // Only terms that have not yet been multiplied by type are flipped. ceqdrn, ceqbd, ceqbs, the
    // gate totals, ceqgstot and ceqgdtot already contain it and would lose their sign if added to
    // this list.
    c.ceqjs = -c.ceqjs;
    c.ceqjd = -c.ceqjd;
    t.ceqqg = -t.ceqqg;
    t.ceqqd = -t.ceqqd;
    t.ceqqb = -t.ceqqb;
    c.ceqgcrg = -c.ceqgcrg;
    if (h->trnqsmod) {
        t.cqdef = -t.cqdef;
        t.cqcheq = -t.cqcheq;
    }
    if (h->rbodymod) {
        t.ceqqjs = -t.ceqqjs;
        t.ceqqjd = -t.ceqqjd;
    }
    if (h->rgatemod == 3)
        t.ceqqgmid = -t.ceqqgmid;
}

// Step 10: the right-hand side.
template <class H>
void B4rhsValues(const H* h, double* v, int rdsmod, const B4currents& c, const B4terms& t)
{
    const double m = h->m;
    // The sign of a whole row is not part of the value: ceqgdtot appears with a plus both here and
    // in RHS_D, although that current leaves one node and enters the other. Whoever applies the
    // values must know the sign of each slot.
    v[B4V6_RHS_DP] = m * (c.ceqjd - c.ceqbd + c.ceqgdtot - c.ceqdrn - t.ceqqd + c.Idtoteq);
    v[B4V6_RHS_GP] = m * (t.ceqqg - c.ceqgcrg + c.Igtoteq);
    if (h->rgatemod == 2)
        v[B4V6_RHS_G] = m * c.ceqgcrg;
    else if (h->rgatemod == 3)
        v[B4V6_RHS_GM] = m * (c.ceqgcrg + t.ceqqgmid);
    if (!h->rbodymod) {
        v[B4V6_RHS_BP] = m * (c.ceqbd + c.ceqbs - c.ceqjd - c.ceqjs - t.ceqqb + c.Ibtoteq);
        // The source row takes the charge currents of all the other nodes with the opposite sense,
        // so charge is conserved. With rbodymod that sum must also include ceqqjd and ceqqjs, as
        // below.
        v[B4V6_RHS_SP] = m
            * (c.ceqdrn - c.ceqbs + c.ceqjs + t.ceqqg + t.ceqqb + t.ceqqd + t.ceqqgmid - c.ceqgstot + c.Istoteq);
    } else {
        v[B4V6_RHS_DB] = m * (c.ceqjd + t.ceqqjd);
        v[B4V6_RHS_BP] = m * (c.ceqbd + c.ceqbs - t.ceqqb + c.Ibtoteq);
        v[B4V6_RHS_SB] = m * (c.ceqjs + t.ceqqjs);
        v[B4V6_RHS_SP] = m
            * (c.ceqdrn - c.ceqbs + c.ceqjs + t.ceqqd + t.ceqqg + t.ceqqb + t.ceqqjd + t.ceqqjs + t.ceqqgmid
                - c.ceqgstot + c.Istoteq);
    }
    if (rdsmod) {
        v[B4V6_RHS_D] = m * c.ceqgdtot;
        v[B4V6_RHS_S] = m * c.ceqgstot;
    }
    if (h->trnqsmod)
        v[B4V6_RHS_Q] = m * (t.cqcheq - t.cqdef);
}

// Step 10: the gate rows by rgatemod.
template <class H>
void B4gateValues(const H* h, double* v, const B4currents& c, const B4terms& t)
{
    const double m = h->m;
    switch (h->rgatemod) {
    case 1:
        // The external gate resistor is a constant conductance here, so the same geltd fills all
        // four places. The off-diagonal slots hold it as a positive number, without the minus a
        // resistor needs there.
        v[B4V6_G_G] = m * c.geltd;
        v[B4V6_GP_G] = m * c.geltd;
        v[B4V6_G_GP] = m * c.geltd;
        v[B4V6_GP_GP] = m * (t.gcggb + c.geltd - t.ggtg + c.gIgtotg);
        v[B4V6_GP_DP] = m * (t.gcgdb - t.ggtd + c.gIgtotd);
        v[B4V6_GP_SP] = m * (t.gcgsb - t.ggts + c.gIgtots);
        v[B4V6_GP_BP] = m * (t.gcgbb - t.ggtb + c.gIgtotb);
        return;
    case 2:
        v[B4V6_G_G] = m * c.gcrg;
        v[B4V6_G_GP] = m * c.gcrgg;
        v[B4V6_G_DP] = m * c.gcrgd;
        v[B4V6_G_SP] = m * c.gcrgs;
        v[B4V6_G_BP] = m * c.gcrgb;
        v[B4V6_GP_G] = m * c.gcrg;
        // Modes 2 and 3 go on to the shared GP row at the end, which takes away the gcrg slopes
        // that the G or GM row received. Modes 0 and 1 return early, as they have no such terms.
        break;
    case 3:
        v[B4V6_G_G] = m * c.geltd;
        v[B4V6_G_GM] = m * c.geltd;
        v[B4V6_GM_G] = m * c.geltd;
        v[B4V6_GM_GM] = m * (c.geltd + c.gcrg + t.gcgmgmb);
        v[B4V6_GM_DP] = m * (c.gcrgd + t.gcgmdb);
        v[B4V6_GM_GP] = m * c.gcrgg;
        v[B4V6_GM_SP] = m * (c.gcrgs + t.gcgmsb);
        v[B4V6_GM_BP] = m * (c.gcrgb + t.gcgmbb);
        v[B4V6_DP_GM] = m * t.gcdgmb;
        v[B4V6_GP_GM] = m * c.gcrg;
        v[B4V6_SP_GM] = m * t.gcsgmb;
        v[B4V6_BP_GM] = m * t.gcbgmb;
        break;
    default:
        v[B4V6_GP_GP] = m * (t.gcggb - t.ggtg + c.gIgtotg);
        v[B4V6_GP_DP] = m * (t.gcgdb - t.ggtd + c.gIgtotd);
        v[B4V6_GP_SP] = m * (t.gcgsb - t.ggts + c.gIgtots);
        v[B4V6_GP_BP] = m * (t.gcgbb - t.ggtb + c.gIgtotb);
        return;
    }
    v[B4V6_GP_GP] = m * (t.gcggb - c.gcrgg - t.ggtg + c.gIgtotg);
    v[B4V6_GP_DP] = m * (t.gcgdb - c.gcrgd - t.ggtd + c.gIgtotd);
    v[B4V6_GP_SP] = m * (t.gcgsb - c.gcrgs - t.ggts + c.gIgtots);
    v[B4V6_GP_BP] = m * (t.gcgbb - c.gcrgb - t.ggtb + c.gIgtotb);
}

// Step 10: the rows every instance has, and the optional blocks.
template <class H>
void B4matrixValues(const H* h, double* v, int rdsmod, const B4currents& c, const B4terms& t)
{
    const double m = h->m;
    // When rdsmod is off these slots are not written and keep their former contents, as do those
    // of the other optional blocks. They may be read only under the same flag.
    if (rdsmod) {
        v[B4V6_D_GP] = m * c.gdtotg;
        v[B4V6_D_SP] = m * c.gdtots;
        v[B4V6_D_BP] = m * c.gdtotb;
        v[B4V6_S_DP] = m * c.gstotd;
        v[B4V6_S_GP] = m * c.gstotg;
        v[B4V6_S_BP] = m * c.gstotb;
    }
    const double T1 = c.T1;
    // Some slots hold the negated derivative, such as DP_SP and DP_BP. Forward with gds 1e-4, gm
    // 2e-3 and gmbs 5e-4, the channel parts are DP_DP 1e-4, DP_GP 2e-3, DP_SP 2.6e-3 and DP_BP
    // -5e-4; with the last two negated the row sums to zero. A new term needs its sign chosen slot
    // by slot.
    v[B4V6_DP_DP] = m
        * (c.gdpr + h->gds + h->gbd + T1 * t.ddxpart_dVd - c.gdtotd + c.RevSum + t.gcddb + c.gbdpdp
            + t.dxpart * t.ggtd - c.gIdtotd);
    v[B4V6_DP_D] = m * (c.gdpr + c.gdtot);
    v[B4V6_DP_GP] = m
        * (c.Gm + t.gcdgb - c.gdtotg + c.gbdpg - c.gIdtotg + t.dxpart * t.ggtg + T1 * t.ddxpart_dVg);
    v[B4V6_DP_SP] = m
        * (h->gds + c.gdtots - t.dxpart * t.ggts + c.gIdtots - T1 * t.ddxpart_dVs + c.FwdSum - t.gcdsb - c.gbdpsp);
    v[B4V6_DP_BP] = m
        * (c.gjbd + c.gdtotb - c.Gmbs - t.gcdbb - c.gbdpb + c.gIdtotb - T1 * t.ddxpart_dVb - t.dxpart * t.ggtb);
    v[B4V6_D_DP] = m * (c.gdpr - c.gdtotd);
    v[B4V6_D_D] = m * (c.gdpr + c.gdtot);
    v[B4V6_SP_DP] = m
        * (h->gds + c.gstotd + c.RevSum - t.gcsdb - c.gbspdp - T1 * t.dsxpart_dVd - t.sxpart * t.ggtd + c.gIstotd);
    v[B4V6_SP_GP] = m
        * (t.gcsgb - c.Gm - c.gstotg + c.gbspg + t.sxpart * t.ggtg + T1 * t.dsxpart_dVg - c.gIstotg);
    v[B4V6_SP_SP] = m
        * (c.gspr + h->gds + h->gbs + T1 * t.dsxpart_dVs - c.gstots + c.FwdSum + t.gcssb + c.gbspsp
            + t.sxpart * t.ggts - c.gIstots);
    v[B4V6_SP_S] = m * (c.gspr + c.gstot);
    v[B4V6_SP_BP] = m
        * (c.gjbs + c.gstotb + c.Gmbs - t.gcsbb - c.gbspb - t.sxpart * t.ggtb - T1 * t.dsxpart_dVb + c.gIstotb);
    v[B4V6_S_SP] = m * (c.gspr - c.gstots);
    v[B4V6_S_S] = m * (c.gspr + c.gstot);
    v[B4V6_BP_DP] = m * (t.gcbdb - c.gjbd + c.gbbdp - c.gIbtotd);
    // The gate and bulk slopes of isub leave BP alike in both modes, so they are read straight
    // from the instance. Only the drain and source entries need the mode-dependent gbbdp and
    // gbbsp.
    v[B4V6_BP_GP] = m * (t.gcbgb - h->gIsubG - c.gIbtotg);
    v[B4V6_BP_SP] = m * (t.gcbsb - c.gjbs + c.gbbsp - c.gIbtots);
    v[B4V6_BP_BP] = m * (c.gjbd + c.gjbs + t.gcbbb - h->gIsubB - c.gIbtotb);

    // The source entry balances the other three slopes. The DP and BP rows get equal numbers
    // because the current leaves one node and enters the other; these slots are separate from
    // DP_DP and the rest, which do not contain the igidl slopes.
    const double idlSum = h->gIgidlG + h->gIgidlD + h->gIgidlB;
    v[B4V6_IDL_DP_DP] = m * h->gIgidlD;
    v[B4V6_IDL_DP_GP] = m * h->gIgidlG;
    v[B4V6_IDL_DP_SP] = m * idlSum;
    v[B4V6_IDL_DP_BP] = m * h->gIgidlB;
    v[B4V6_IDL_BP_DP] = m * h->gIgidlD;
    v[B4V6_IDL_BP_GP] = m * h->gIgidlG;
    v[B4V6_IDL_BP_SP] = m * idlSum;
    v[B4V6_IDL_BP_BP] = m * h->gIgidlB;
    // Mirror image of the block above: the drain is now the reference node, so it takes the sum of
    // the three slopes.
    const double islSum = h->gIgislS + h->gIgislG + h->gIgislB;
    v[B4V6_ISL_SP_DP] = m * islSum;
    v[B4V6_ISL_SP_GP] = m * h->gIgislG;
    v[B4V6_ISL_SP_SP] = m * h->gIgislS;
    v[B4V6_ISL_SP_BP] = m * h->gIgislB;
    v[B4V6_ISL_BP_DP] = m * (h->gIgislG + h->gIgislS + h->gIgislB);
    v[B4V6_ISL_BP_GP] = m * h->gIgislG;
    v[B4V6_ISL_BP_SP] = m * h->gIgislS;
    v[B4V6_ISL_BP_BP] = m * h->gIgislB;

    if (h->rbodymod) {
        v[B4V6_DP_DB] = m * (t.gcdbdb - h->gbd);
        v[B4V6_SP_SB] = m * (h->gbs - t.gcsbsb);
        v[B4V6_DB_DP] = m * (t.gcdbdb - h->gbd);
        // Each diagonal sums the conductances that meet at its node: the junction plus two body
        // resistors here, three resistors at B. RB_BP_BP holds only the resistor part of BP, since
        // BP_BP above leaves it out.
        v[B4V6_DB_DB] = m * (h->gbd - t.gcdbdb + h->grbpd + h->grbdb);
        v[B4V6_DB_BP] = m * h->grbpd;
        v[B4V6_DB_B] = m * h->grbdb;
        v[B4V6_BP_DB] = m * h->grbpd;
        v[B4V6_BP_B] = m * h->grbpb;
        v[B4V6_BP_SB] = m * h->grbps;
        v[B4V6_RB_BP_BP] = m * (h->grbpd + h->grbps + h->grbpb);
        v[B4V6_SB_SP] = m * (t.gcsbsb - h->gbs);
        v[B4V6_SB_BP] = m * h->grbps;
        v[B4V6_SB_B] = m * h->grbsb;
        v[B4V6_SB_SB] = m * (h->gbs - t.gcsbsb + h->grbps + h->grbsb);
        v[B4V6_B_DB] = m * h->grbdb;
        v[B4V6_B_BP] = m * h->grbpb;
        v[B4V6_B_SB] = m * h->grbsb;
        v[B4V6_B_B] = m * (h->grbsb + h->grbdb + h->grbpb);
    }
    if (h->trnqsmod) {
        v[B4V6_Q_Q] = m * (t.gqdef + h->gtau);
        v[B4V6_Q_GP] = m * (t.ggtg - t.gcqgb);
        v[B4V6_Q_DP] = m * (t.ggtd - t.gcqdb);
        v[B4V6_Q_SP] = m * (t.ggts - t.gcqsb);
        v[B4V6_Q_BP] = m * (t.ggtb - t.gcqbb);
        // The charge-deficit current drawn through GP_Q is shared between drain and source by
        // dxpart and sxpart.
        v[B4V6_DP_Q] = m * (t.dxpart * h->gtau);
        v[B4V6_SP_Q] = m * (t.sxpart * h->gtau);
        v[B4V6_GP_Q] = m * h->gtau;
    }
}


// Runs both steps and leaves the result in e.values. B4typeSign must come after the three
// builders, whose output it flips, and before the right-hand side is written.
template <class K>
void B4stampValues(B4eval<K>& e, const B4terms& terms)
{
    B4currents c;
    // A copy, because B4typeSign changes the signs in place and the caller's terms must stay as
    // they were.
    B4terms t = terms;
    B4channelTerms(e, c);
    B4gateTerms(e, c);
    B4resistanceTerms(e, c);
    B4typeSign(e, c, t);
    B4rhsValues(e.here, e.values, e.model->rdsmod, c, t);
    B4gateValues(e.here, e.values, c, t);
    B4matrixValues(e.here, e.values, e.model->rdsmod, c, t);
}
