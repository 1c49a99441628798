// The second half of the HiSIM2 load, per instance:
//   1. the capacitance terms (ag0 times the evaluation's capacitances,
//      oriented by the mode), when the charges are needed;
//   2. the charges into state 0 and their integration (not after a
//      bypass; the initial small-signal load ends there);
//   3. the charge currents;
//   4. the equivalent currents of the channel, substrate, GIDL/GISL,
//      gate and junction currents;
//   5. the right-hand side; 6. the matrix.
#include "devices/hisim/hisim2/hsm2_load.h"

#include "circuit/circuit.h"
#include "circuit/integrate.h"
#include "maths/sparse/sparse.h"

namespace {

// The capacitive conductances of one load (ag0 times the capacitances).
struct HSM2capTerms {
    // Each entry is the change of the row's charge current with the column's node voltage; the
    // bulk column stands last and is derived from the other three.
    double gg, gd, gs, gb;      // gate row
    double dg, dd, ds, db;      // drain row
    double sg, sd, ss, sb;      // source row
    double bg, bd, bs, bb;      // bulk row
    // Both hold minus the junction capacitance times ag0, and stay 0 without the network, so the
    // formulas in HSM2stamp can use them in either case.
    double dbdb, sbsb;          // the body nodes (substrate network)
};

// Maps the evaluation's capacitances onto the real drain and source. The evaluation gives gate,
// drain and bulk rows only; the fourth row follows from charge conservation and the bulk column
// from the demand that equal shifts of all node voltages cause no current. The result must
// describe the same charges that HSM2integrate stores, or the linearized currents would not match.
HSM2capTerms HSM2capacitances(const HSM2outputs& o, int mode, bool network, double ag0)
{
    HSM2capTerms t {};
    t.gg = o.HSM2_cggb * ag0;
    t.bg = o.HSM2_cbgb * ag0;
    if (mode > 0) {
        t.gd = o.HSM2_cgdb * ag0;
        t.gs = o.HSM2_cgsb * ag0;
        t.dg = o.HSM2_cdgb * ag0;
        t.dd = (o.HSM2_cddb + o.HSM2_capbd) * ag0;
        t.ds = o.HSM2_cdsb * ag0;
        // The source row is minus the sum of the other three, so a column's charge adds up to
        // nothing. With cggb 5, cbgb -1 and cdgb -2 the source gets -2, and 5 - 1 - 2 - 2 = 0.
        t.sg = -(o.HSM2_cggb + o.HSM2_cbgb + o.HSM2_cdgb) * ag0;
        t.sd = -(o.HSM2_cbdb + o.HSM2_cgdb + o.HSM2_cddb) * ag0;
        t.ss = (o.HSM2_capbs - (o.HSM2_cbsb + o.HSM2_cgsb + o.HSM2_cdsb)) * ag0;
        // The junction capacitance sits between drain and bulk without the network, so it is taken
        // off here to balance the one added in dd. With the network its other end is the body
        // node, which gets it through dbdb.
        t.bd = (network ? o.HSM2_cbdb : o.HSM2_cbdb - o.HSM2_capbd) * ag0;
        t.bs = (network ? o.HSM2_cbsb : o.HSM2_cbsb - o.HSM2_capbs) * ag0;
    } else {
        // In reverse mode the evaluation's source is the real drain: s and d columns trade places,
        // the evaluation's drain row becomes the source row, and the drain row is now the one
        // derived by conservation. The junction capacitances belong to the real sides and do not
        // trade.
        t.gd = o.HSM2_cgsb * ag0;
        t.gs = o.HSM2_cgdb * ag0;
        t.dg = -(o.HSM2_cggb + o.HSM2_cbgb + o.HSM2_cdgb) * ag0;
        t.dd = (o.HSM2_capbd - (o.HSM2_cbsb + o.HSM2_cgsb + o.HSM2_cdsb)) * ag0;
        t.ds = -(o.HSM2_cbdb + o.HSM2_cgdb + o.HSM2_cddb) * ag0;
        t.sg = o.HSM2_cdgb * ag0;
        t.sd = o.HSM2_cdsb * ag0;
        t.ss = (o.HSM2_cddb + o.HSM2_capbs) * ag0;
        t.bd = (network ? o.HSM2_cbsb : o.HSM2_cbsb - o.HSM2_capbd) * ag0;
        t.bs = (network ? o.HSM2_cbdb : o.HSM2_cbdb - o.HSM2_capbs) * ag0;
    }
    t.gb = -(t.gg + t.gd + t.gs);
    t.bb = -(t.bg + t.bd + t.bs);
    if (network) {
        // The dd term already contains capbd, so adding it here cancels it out of the bulk column:
        // the junction then couples the drain to its body node instead of to the inner bulk.
        t.db = o.HSM2_capbd * ag0 - (t.dg + t.dd + t.ds);
        t.sb = o.HSM2_capbs * ag0 - (t.sg + t.sd + t.ss);
        t.dbdb = -o.HSM2_capbd * ag0;
        t.sbsb = -o.HSM2_capbs * ag0;
    } else {
        t.db = -(t.dg + t.dd + t.ds);
        t.sb = -(t.sg + t.sd + t.ss);
    }
    return t;
}

// Step 2: the charges into state 0, a copy into state 1 at the first
// transient step, and their integration.
ErrorCode HSM2integrate(HSM2instance* here, CircuitRecord* c, bool network)
{
    const HSM2outputs& o = here->out;
    const int base = here->header.stateBase;
    double* s0 = c->stateVectors[0] + base;
    // In reverse mode qd belongs to the real source, and the drain's charge is what is left: with
    // qg 5, qb -3 and qd -1 it is -1.
    const double qdrn = here->HSM2_mode > 0 ? o.HSM2_qd : -(o.HSM2_qg + o.HSM2_qb + o.HSM2_qd);
    s0[HSM2_st_qg] = o.HSM2_qg;
    // The junction charges in slots qbd and qbs are read here and not written, so they must be in
    // state 0 before this call. The drain loses qbd in both networks; only the owner of the
    // opposite charge differs, the bulk or the body node.
    s0[HSM2_st_qd] = qdrn - s0[HSM2_st_qbd];
    s0[HSM2_st_qb] = network ? o.HSM2_qb : o.HSM2_qb + s0[HSM2_st_qbd] + s0[HSM2_st_qbs];
    // The small-signal load needs the stored charges only; state 1 and the integration are left
    // alone.
    if (c->mode & initSmallSignal)
        return ERR_OK;
    double* s1 = c->stateVectors[1] + base;
    // With no earlier time point, the present charges serve as the previous ones, so the first
    // step sees no change of charge.
    if (c->mode & initTransient) {
        for (int slot : { HSM2_st_qb, HSM2_st_qg, HSM2_st_qd })
            s1[slot] = s0[slot];
        if (network) {
            s1[HSM2_st_qbs] = s0[HSM2_st_qbs];
            s1[HSM2_st_qbd] = s0[HSM2_st_qbd];
        }
    }
    // The integration's conductance and current outputs are not used: the capacitances were scaled
    // in HSM2capacitances, and the currents are read back from the cq slots of state 0.
    double g = 0.0;
    double i = 0.0;
    for (int slot : { HSM2_st_qb, HSM2_st_qg, HSM2_st_qd, HSM2_st_qbs, HSM2_st_qbd }) {
        // Without the network the junction charges are already part of qb and qd; their own
        // currents are not needed.
        if (!network && (slot == HSM2_st_qbs || slot == HSM2_st_qbd))
            continue;
        if (ErrorCode error = CKTintegrateCharge(c, base + slot, &g, &i, 0.0))
            return error;
    }
    return ERR_OK;
}

// Accumulates, since several contributions, from this function and from other devices, meet in one
// element.
inline void HSM2add(SparseElement* e, double v)
{
    e->Re += v;
}

} // namespace

// Adds one instance's linearized currents to the right-hand side and matrix. The evaluation, the
// mode, the junction charges and the series, gate and substrate conductances must be set
// beforehand. An integration error returns before either is touched.
ErrorCode HSM2stamp(const HSM2model* model, HSM2instance* here, CircuitRecord* c, const HSM2loadBiases& b)
{
    const HSM2outputs& o = here->out;
    const bool network = here->HSM2_corbnet == 1;
    const bool normal = here->HSM2_mode > 0;
    const double type = model->HSM2_type;
    const int base = here->header.stateBase;
    // 1-3. Capacitances, charges and their currents.
    HSM2capTerms t {};
    double ceqqg = 0.0, ceqqd = 0.0, ceqqb = 0.0, ceqqjs = 0.0, ceqqjd = 0.0;
    if (b.chargeTerms) {
        t = HSM2capacitances(o, here->HSM2_mode, network, c->integCoeffs[0]);
        // After a bypass the charges were not evaluated anew, so the charge currents already in
        // state 0 are used again, with the capacitive terms still formed from the present ag0.
        if (!b.bypass) {
            if (ErrorCode error = HSM2integrate(here, c, network))
                return error;
            if (c->mode & initSmallSignal)
                return ERR_OK;
        }
        const double* s0 = c->stateVectors[0] + base;
        // The part of the current that the conductances do not explain at this bias. vbd and vbs
        // run from bulk to drain and source, opposite to the column voltages, hence the plus
        // signs: gd -0.5 with vbd -1 adds 0.5.
        ceqqg = s0[HSM2_st_cqg] - t.gg * b.vgb + t.gd * b.vbd + t.gs * b.vbs;
        // Adding dbdb takes the junction capacitance out of the vbd factor, and the next term
        // brings it back with the junction's own voltage, which differs from vbd when the body
        // node is separate. Without the network both dbdb terms vanish.
        ceqqd = s0[HSM2_st_cqd] - t.dg * b.vgb + (t.dbdb + t.dd) * b.vbd - t.dbdb * b.vbdJunction + t.ds * b.vbs;
        ceqqb = s0[HSM2_st_cqb] - t.bg * b.vgb + t.bd * b.vbd + t.bs * b.vbs;
        if (network) {
            ceqqjs = s0[HSM2_st_cqbs] + t.sbsb * b.vbsJunction;
            ceqqjd = s0[HSM2_st_cqbd] + t.dbdb * b.vbdJunction;
        }
        if (c->mode & initTransient) {
            double* s1 = c->stateVectors[1] + base;
            // The currents just formed also become those of the previous time point, for
            // integration formulas that look back at them. This has to follow the integration,
            // which fills the state 0 slots.
            for (int slot : { HSM2_st_cqb, HSM2_st_cqg, HSM2_st_cqd })
                s1[slot] = s0[slot];
            if (network) {
                s1[HSM2_st_cqbs] = s0[HSM2_st_cqbs];
                s1[HSM2_st_cqbd] = s0[HSM2_st_cqbd];
            }
        }
    }
    // 4. The equivalent currents.
    const double gm = normal ? o.HSM2_gm : -o.HSM2_gm;
    const double gmbs = normal ? o.HSM2_gmbs : -o.HSM2_gmbs;
    // One of the two sums is 0. The side acting as the source carries gm + gmbs on its diagonal:
    // the real source in normal mode, the drain in reverse, where the second minus undoes the sign
    // change of gm and gmbs.
    const double fwdSum = normal ? gm + gmbs : 0.0;
    const double revSum = normal ? 0.0 : -(gm + gmbs);
    // In reverse the channel is linearized about vgd, vbd and -vds, and its current flows the
    // other way. With type 1, ids 1, gds 0.1, vds -1, an evaluated gm of 2, vgd 0.4 and gmbs 0
    // this gives -(1 - 0.1 - 0.8) = -0.1.
    const double cdreq = normal ? type * (o.HSM2_ids - o.HSM2_gds * b.vds - gm * b.vgs - gmbs * b.vbs)
                                : -type * (o.HSM2_ids + o.HSM2_gds * b.vds + gm * b.vgd + gmbs * b.vbd);
    double ceqbd, ceqbs;
    double gbbdp, gbbsp, gbdpg = 0.0, gbdpdp = 0.0, gbdpb = 0.0, gbdpsp = 0.0;
    double gbspg = 0.0, gbspsp = 0.0, gbspb = 0.0, gbspdp = 0.0;
    // The substrate current's derivatives are taken against the acting source, so that node's
    // column gets minus their sum.
    const double gbsum = o.HSM2_gbgs + o.HSM2_gbds + o.HSM2_gbbs;
    if (normal) {
        // The substrate current joins the drain side here and the source side in reverse mode. The
        // GIDL and GISL currents stay with their own side, and their terms have the same form in
        // both modes.
        ceqbd = type
            * (o.HSM2_isub + o.HSM2_igidl - (o.HSM2_gbds + o.HSM2_gigidlds) * b.vds
                - (o.HSM2_gbgs + o.HSM2_gigidlgs) * b.vgs - (o.HSM2_gbbs + o.HSM2_gigidlbs) * b.vbs);
        ceqbs = type * (o.HSM2_igisl + o.HSM2_gigislsd * b.vds - o.HSM2_gigislgd * b.vgd - o.HSM2_gigislbd * b.vbd);
        gbbdp = -o.HSM2_gbds;
        gbbsp = gbsum;
        gbdpg = o.HSM2_gbgs;
        gbdpdp = o.HSM2_gbds;
        gbdpb = o.HSM2_gbbs;
        gbdpsp = -gbsum;
    } else {
        ceqbd = type * (o.HSM2_igidl - o.HSM2_gigidlds * b.vds - o.HSM2_gigidlgs * b.vgs - o.HSM2_gigidlbs * b.vbs);
        ceqbs = type
            * (o.HSM2_isub + o.HSM2_igisl + (o.HSM2_gbds + o.HSM2_gigislsd) * b.vds
                - (o.HSM2_gbgs + o.HSM2_gigislgd) * b.vgd - (o.HSM2_gbbs + o.HSM2_gigislbd) * b.vbd);
        gbbdp = gbsum;
        gbbsp = -o.HSM2_gbds;
        gbspg = o.HSM2_gbgs;
        gbspsp = o.HSM2_gbds;
        gbspb = o.HSM2_gbbs;
        gbspdp = -gbsum;
    }
    // The gate currents, only with coiigs.
    double igbeq = 0.0, igseq = 0.0, igdeq = 0.0;
    double gigbg = 0.0, gigbd = 0.0, gigbb = 0.0, gigbs = 0.0;
    double gigsg = 0.0, gigsd = 0.0, gigsb = 0.0, gigss = 0.0;
    double gigdg = 0.0, gigdd = 0.0, gigdb = 0.0, gigds = 0.0;
    if (model->HSM2_coiigs != 0) {
        gigbg = o.HSM2_gigbg, gigbd = o.HSM2_gigbd, gigbb = o.HSM2_gigbb, gigbs = o.HSM2_gigbs;
        gigsg = o.HSM2_gigsg, gigsd = o.HSM2_gigsd, gigsb = o.HSM2_gigsb, gigss = o.HSM2_gigss;
        gigdg = o.HSM2_gigdg, gigdd = o.HSM2_gigdd, gigdb = o.HSM2_gigdb, gigds = o.HSM2_gigds;
        if (normal) {
            igbeq = type * (o.HSM2_igb - gigbg * b.vgs - gigbd * b.vds - gigbb * b.vbs);
            igseq = type * (o.HSM2_igs - gigsg * b.vgs - gigsd * b.vds - gigsb * b.vbs);
            igdeq = type * (o.HSM2_igd - gigdg * b.vgs - gigdd * b.vds - gigdb * b.vbs);
        } else {
            // In reverse the drain is the reference, so the source derivatives replace the drain
            // ones, and the source-to-drain voltage is -vds, hence the plus sign.
            igbeq = type * (o.HSM2_igb - gigbg * b.vgd + gigbs * b.vds - gigbb * b.vbd);
            igseq = type * (o.HSM2_igs - gigsg * b.vgd + gigss * b.vds - gigsb * b.vbd);
            igdeq = type * (o.HSM2_igd - gigdg * b.vgd + gigds * b.vds - gigdb * b.vbd);
        }
    }
    // The three gate current parts all leave the gate node, so its row takes their sums, while the
    // drain, source and bulk rows each subtract their own part.
    const double gIgtotg = gigsg + gigbg + gigdg;
    const double gIgtotd = gigsd + gigbd + gigdd;
    const double gIgtots = gigss + gigbs + gigds;
    const double gIgtotb = gigsb + gigbb + gigdb;
    const double igtoteq = igseq + igbeq + igdeq;
    double ceqjs = o.HSM2_ibs - o.HSM2_gbs * b.vbsJunction;
    double ceqjd = o.HSM2_ibd - o.HSM2_gbd * b.vbdJunction;
    // The channel, substrate and gate equivalents were multiplied by type when formed; the
    // junction and charge ones get their sign here. The conductances need none, as reversing both
    // voltage and current leaves them unchanged.
    if (type < 0) {
        ceqjs = -ceqjs, ceqjd = -ceqjd, ceqqg = -ceqqg, ceqqb = -ceqqb, ceqqd = -ceqqd;
        ceqqjs = -ceqqjs, ceqqjd = -ceqqjd;
    }
    // 5. The right-hand side.
    double* rhs = c->rhs;
    // Over all nodes the contributions of this step add up to 0; a term changed in one row needs
    // its counterpart in another.
    rhs[here->dNodePrime] += ceqjd - ceqbd - cdreq - ceqqd + igdeq;
    rhs[here->gNodePrime] -= ceqqg + igtoteq;
    if (!network) {
        rhs[here->bNodePrime] += ceqbs + ceqbd - ceqjd - ceqjs - ceqqb + igbeq;
        rhs[here->sNodePrime] += cdreq - ceqbs + ceqjs + ceqqg + ceqqb + ceqqd + igseq;
    } else {
        rhs[here->dbNode] -= ceqjd + ceqqjd;
        rhs[here->bNodePrime] += ceqbs + ceqbd - ceqqb + igbeq;
        rhs[here->sbNode] -= ceqjs + ceqqjs;
        rhs[here->sNodePrime] += cdreq - ceqbs + ceqjs + ceqqd + ceqqg + ceqqb + ceqqjs + ceqqjd + igseq;
    }
    // 6. The matrix.
    const double gbdx = network ? 0.0 : o.HSM2_gbd;
    // With the network the junction conductances reach the body nodes in the last block, so they
    // are kept out of the bulk row and column here. The drain and source diagonals carry them in
    // both cases.
    const double gbsx = network ? 0.0 : o.HSM2_gbs;
    const double gd = here->HSM2_drainConductance;
    const double gs = here->HSM2_sourceConductance;
    const double grg = here->work.grg;
    const bool gateNetwork = here->HSM2_corg == 1;
    // These elements are obtained by the preparation only when corg is 1, so the same test must
    // guard their use.
    if (gateNetwork) {
        HSM2add(here->HSM2GgElement, grg);
        HSM2add(here->HSM2GPgElement, -grg);
        HSM2add(here->HSM2GgpElement, -grg);
    }
    HSM2add(here->HSM2GPgpElement, t.gg + gIgtotg + (gateNetwork ? grg : 0.0));
    HSM2add(here->HSM2GPdpElement, t.gd + gIgtotd);
    HSM2add(here->HSM2GPspElement, t.gs + gIgtots);
    HSM2add(here->HSM2GPbpElement, t.gb + gIgtotb);
    // Without an internal drain node, D and DP are the same node, and the four gd contributions,
    // two positive and two negative, cancel. The source side works likewise.
    HSM2add(here->HSM2DPdpElement, gd + o.HSM2_gds + o.HSM2_gbd + revSum + t.dd + gbdpdp - gigdd);
    HSM2add(here->HSM2DPdElement, -gd);
    HSM2add(here->HSM2DPgpElement, gm + t.dg + gbdpg - gigdg);
    // The channel part of each row sums to 0. In normal mode the drain row holds gds, gm, -(gds +
    // gm + gmbs) and gmbs; in reverse the sum moves to the drain's own column.
    HSM2add(here->HSM2DPspElement, -(o.HSM2_gds + fwdSum - t.ds - gbdpsp + gigds));
    HSM2add(here->HSM2DPbpElement, -(gbdx - gmbs - t.db - gbdpb + gigdb));
    HSM2add(here->HSM2DdpElement, -gd);
    HSM2add(here->HSM2DdElement, gd);
    HSM2add(here->HSM2SPdpElement, -(o.HSM2_gds + revSum - t.sd - gbspdp + gigsd));
    HSM2add(here->HSM2SPgpElement, t.sg - gm + gbspg - gigsg);
    HSM2add(here->HSM2SPspElement, gs + o.HSM2_gds + o.HSM2_gbs + fwdSum + t.ss + gbspsp - gigss);
    HSM2add(here->HSM2SPsElement, -gs);
    HSM2add(here->HSM2SPbpElement, -(gbsx + gmbs - t.sb - gbspb + gigsb));
    HSM2add(here->HSM2SspElement, -gs);
    HSM2add(here->HSM2SsElement, gs);
    HSM2add(here->HSM2BPdpElement, t.bd - gbdx + gbbdp - gigbd);
    HSM2add(here->HSM2BPgpElement, t.bg - o.HSM2_gbgs - gigbg);
    HSM2add(here->HSM2BPspElement, t.bs - gbsx + gbbsp - gigbs);
    HSM2add(here->HSM2BPbpElement, gbdx + gbsx + t.bb - o.HSM2_gbbs - gigbb);
    if (model->HSM2_cogidl != 0) {
        // GIDL is controlled by voltages against the source and GISL by voltages against the
        // drain, so the reference column takes minus the sum. The bulk row mirrors the drain or
        // source row with opposite sign.
        const double gidl = o.HSM2_gigidlds + o.HSM2_gigidlgs + o.HSM2_gigidlbs;
        const double gisl = o.HSM2_gigislsd + o.HSM2_gigislgd + o.HSM2_gigislbd;
        HSM2add(here->HSM2DPdpElement, o.HSM2_gigidlds);
        HSM2add(here->HSM2DPgpElement, o.HSM2_gigidlgs);
        HSM2add(here->HSM2DPspElement, -gidl);
        HSM2add(here->HSM2DPbpElement, o.HSM2_gigidlbs);
        HSM2add(here->HSM2BPdpElement, -o.HSM2_gigidlds);
        HSM2add(here->HSM2BPgpElement, -o.HSM2_gigidlgs);
        HSM2add(here->HSM2BPspElement, gidl);
        HSM2add(here->HSM2BPbpElement, -o.HSM2_gigidlbs);
        HSM2add(here->HSM2SPdpElement, -gisl);
        HSM2add(here->HSM2SPgpElement, o.HSM2_gigislgd);
        HSM2add(here->HSM2SPspElement, o.HSM2_gigislsd);
        HSM2add(here->HSM2SPbpElement, o.HSM2_gigislbd);
        HSM2add(here->HSM2BPdpElement, gisl);
        HSM2add(here->HSM2BPgpElement, -o.HSM2_gigislgd);
        HSM2add(here->HSM2BPspElement, -o.HSM2_gigislsd);
        HSM2add(here->HSM2BPbpElement, -o.HSM2_gigislbd);
    }
    // The substrate elements exist only with corbnet 1. Each junction now lies between the drain
    // or source and its body node, and since dbdb and sbsb are negative, subtracting them makes
    // the diagonals larger.
    if (network) {
        const HSM2instanceWork& w = here->work;
        HSM2add(here->HSM2DPdbElement, t.dbdb - o.HSM2_gbd);
        HSM2add(here->HSM2SPsbElement, -(o.HSM2_gbs - t.sbsb));
        HSM2add(here->HSM2DBdpElement, t.dbdb - o.HSM2_gbd);
        HSM2add(here->HSM2DBdbElement, o.HSM2_gbd - t.dbdb + w.grbpd + w.grbdb);
        HSM2add(here->HSM2DBbpElement, -w.grbpd);
        HSM2add(here->HSM2DBbElement, -w.grbdb);
        HSM2add(here->HSM2BPdbElement, -w.grbpd);
        HSM2add(here->HSM2BPbElement, -w.grbpb);
        HSM2add(here->HSM2BPsbElement, -w.grbps);
        // Comes on top of the inner bulk's earlier diagonal terms: the three resistors that meet
        // at this node, each matched by a negative entry in its row.
        HSM2add(here->HSM2BPbpElement, w.grbps + w.grbpd + w.grbpb);
        HSM2add(here->HSM2SBspElement, t.sbsb - o.HSM2_gbs);
        HSM2add(here->HSM2SBbpElement, -w.grbps);
        HSM2add(here->HSM2SBbElement, -w.grbsb);
        HSM2add(here->HSM2SBsbElement, o.HSM2_gbs - t.sbsb + w.grbps + w.grbsb);
        HSM2add(here->HSM2BdbElement, -w.grbdb);
        HSM2add(here->HSM2BbpElement, -w.grbpb);
        HSM2add(here->HSM2BsbElement, -w.grbsb);
        HSM2add(here->HSM2BbElement, w.grbsb + w.grbdb + w.grbpb);
    }
    return ERR_OK;
}
