// The write-back stage of a HiSIM2 evaluation (see the header).
#include "devices/hisim/hisim2/hsm2_eval_output.h"

#include <cmath>

namespace {

const double HSM2_VBS_FLOOR = -10.5;

// Returns the extended value and leaves x alone. At Vbs = −11 the distance to the floor is −0.5,
// so the result is x.v − 0.5 x_b.
double HSM2extension(const HSM2dual& x, const HSM2clamp& c)
{
    return x.v + x.d[HSM2_DVBS] * (c.vbs - HSM2_VBS_FLOOR);
}

// ∂_s = −(∂_g + ∂_d + ∂_b).
double HSM2sourcePartial(const HSM2dual& x)
{
    // Raising all four terminal voltages together changes no bias, so the four partials add up to
    // zero and the source one follows from the other three.
    return -(x.d[HSM2_DVGS] + x.d[HSM2_DVDS] + x.d[HSM2_DVBS]);
}

// A constant-capacitance charge c_g Vgs + c_d Vds.
HSM2dual HSM2linearCharge(double cg, double cd, double vgs, double vds)
{
    HSM2dual q(cg * vgs + cd * vds);
    q.d[HSM2_DVGS] = cg;
    q.d[HSM2_DVDS] = cd;
    return q;
}

} // namespace

void HSM2resistanceChain(HSM2dual& x, const HSM2chainRule& c)
{
    // s must be taken before the updates below, since they overwrite the partials it is built
    // from. The Jacobian is the identity plus a rank-one term, so this one scalar serves all three
    // corrections; with rs = rd = 0 it is 0 and x stays as it was.
    const double s = (c.rs + c.rd) * x.d[HSM2_DVDS] + c.rs * x.d[HSM2_DVBS] + c.rs * x.d[HSM2_DVGS];
    x.d[HSM2_DVDS] -= c.d * s * c.gd;
    x.d[HSM2_DVBS] -= c.d * s * c.gb;
    x.d[HSM2_DVGS] -= c.d * s * c.gg;
}

void HSM2clampChain(HSM2dual& x, const HSM2clamp& c)
{
    // Above the bound the value was already computed from the limited bias, so just the Vbs
    // partial needs the slope.
    if (c.state > 0) {
        x.d[HSM2_DVBS] *= c.dvbs;
    } else if (c.state < 0) {
        // With x.v = 2 and x_b = 1, Vbs = −11.5 extends to 1, which is kept along with the
        // partials, as x_b is the slope of the extension. Vbs = −13.5 would give −1, so value and
        // partials become 0.
        const double extended = HSM2extension(x, c);
        if (x.v * extended >= 0.0)
            x.v = extended;
        else
            x = HSM2dual(0.0);
    }
}

void HSM2clampExtend(HSM2dual& x, const HSM2clamp& c)
{
    // The partials need no change in the −1 case, because the extension is linear in Vbs with
    // slope x_b; the value may cross zero here.
    if (c.state > 0)
        x.d[HSM2_DVBS] *= c.dvbs;
    else if (c.state < 0)
        x.v = HSM2extension(x, c);
}

void HSM2clampZone(HSM2dual& x, const HSM2clamp& c)
{
    // Rebuilding x from its value is what drops the partials. State +1 passes through unscaled,
    // here and in HSM2clampFirstZone, unlike in HSM2clampChain.
    if (c.state < 0 && x.v * HSM2extension(x, c) < 0.0)
        x = HSM2dual(x.v);
}

void HSM2clampFirstZone(HSM2dual& x, const HSM2clamp& c)
{
    if (c.state >= 0)
        return;
    const double extended = HSM2extension(x, c);
    if (x.v * extended >= 0.0) {
        x.v = extended;
        return;
    }
    // The product was negative, so both values are non-zero with opposite signs: the divisor
    // cannot be 0 and the scale lies between 0 and 1. For example x.v = 2 and extended = −1 give
    // 2/3.
    const double scale = x.v / (x.v - extended);
    x.v = 0.0;
    for (double& d : x.d)
        d *= scale;
}

bool HSM2negativeConductance(
    std::FILE* out, int info, int type, int mode, double vbse, double vdse, double vgse, const HSM2dual& ids)
{
    if (info < 1)
        return false;
    const double gmbs = ids.d[HSM2_DVBS];
    const double gm = ids.d[HSM2_DVGS];
    // In reverse mode the oriented source is the physical drain, so the output conductance is
    // minus the source partial, which is this sum.
    const double gds = mode > 0 ? ids.d[HSM2_DVDS] : ids.d[HSM2_DVDS] + gm + gmbs;
    // Comparisons with NaN are false, so a NaN partial does not trigger this warning by itself;
    // HSM2checkOutputs is the test that catches such values.
    if (!(gmbs < 0.0 || gm < 0.0 || gds < 0.0))
        return false;
    std::fprintf(out, "*** warning(HiSIM): Negative Conductance\n");
    std::fprintf(out, " type = %d  mode = %d\n", type, mode);
    std::fprintf(out, " Vbse = %12.5e Vdse = %12.5e Vgse = %12.5e\n", vbse, vdse, vgse);
    // These are the partials by the oriented biases, so in reverse mode Ids_dVdse is not the gds
    // that was tested above.
    std::fprintf(out, " Ids_dVbse   = %12.5e\n", ids.d[HSM2_DVBS]);
    std::fprintf(out, " Ids_dVdse   = %12.5e\n", ids.d[HSM2_DVDS]);
    std::fprintf(out, " Ids_dVgse   = %12.5e\n", ids.d[HSM2_DVGS]);
    return true;
}

HSM2overlapTotals HSM2overlapTotal(const HSM2overlapCharges& q, double vgs, double vds)
{
    // The fringing parts cancel over the three charges: cf = 1, vgs = 2 and vds = 1 give 3 on the
    // gate, −1 on the drain and −2 on the source.
    const double cf = q.cf;
    return { q.qovs + q.qovd + q.qovb - q.a1 - q.a2 + HSM2linearCharge(2.0 * cf, -cf, vgs, vds),
        -q.qovd + q.b2 - HSM2linearCharge(cf, -cf, vgs, vds), -q.qovs + q.b1 - HSM2linearCharge(cf, 0.0, vgs, vds) };
}

void HSM2overlapOutputs(HSM2outputs& o, double m, const HSM2overlapCharges& q, double vgs, double vds)
{
    const HSM2overlapTotals t = HSM2overlapTotal(q, vgs, vds);
    // Qovb enters the gate row's bulk column only.
    const HSM2dual gate = t.gate - q.qovb;
    o.HSM2_cgdo = m * gate.d[HSM2_DVDS];
    o.HSM2_cgso = m * HSM2sourcePartial(gate);
    o.HSM2_cgbo = m * t.gate.d[HSM2_DVBS];
    o.HSM2_cddo = m * t.drain.d[HSM2_DVDS];
    o.HSM2_cdgo = m * t.drain.d[HSM2_DVGS];
    o.HSM2_cdso = m * HSM2sourcePartial(t.drain);
    o.HSM2_csdo = m * t.source.d[HSM2_DVDS];
    o.HSM2_csgo = m * t.source.d[HSM2_DVGS];
    o.HSM2_csso = m * HSM2sourcePartial(t.source);
}

void HSM2chargeOutputs(HSM2outputs& o, double m, const HSM2chargeSet& q)
{
    HSM2dual gate, drain, source, bulk;
    // In both branches gate, drain, source and bulk add up to zero, so charge is conserved; a
    // change to one expression has to be balanced in another.
    if (q.nqs) {
        gate = -(q.qiNqs + q.qbNqs);
        drain = q.ratio * q.qiNqs;
        source = (1.0 - q.ratio) * q.qiNqs;
        bulk = q.qbNqs;
    } else {
        gate = -(q.qb + q.qi);
        drain = q.qd;
        source = q.qi - q.qd;
        bulk = q.qb;
    }
    // Cleared first, so that values of an earlier call do not survive when coqy is off.
    o.HSM2_cqyd = o.HSM2_cqyg = o.HSM2_cqyb = 0.0;
    // Qy is added to the gate and removed from the two ends, which keeps the sum at zero: with
    // qyrat = 0.4 the drain gives up 0.4 Qy and the source 0.6 Qy. The cqy fields hold the drain's
    // share with a positive sign.
    if (q.coqy) {
        gate += q.qy;
        drain -= q.qyrat * q.qy;
        source -= (1.0 - q.qyrat) * q.qy;
        o.HSM2_cqyd = m * q.qyrat * q.qy.d[HSM2_DVDS];
        o.HSM2_cqyg = m * q.qyrat * q.qy.d[HSM2_DVGS];
        o.HSM2_cqyb = m * q.qyrat * q.qy.d[HSM2_DVBS];
    }
    o.HSM2_qg = m * gate.v;
    o.HSM2_qd = m * drain.v;
    o.HSM2_qs = m * source.v;
    o.HSM2_cggb = m * gate.d[HSM2_DVGS];
    o.HSM2_cgdb = m * gate.d[HSM2_DVDS];
    o.HSM2_cgsb = m * HSM2sourcePartial(gate);
    o.HSM2_cdgb = m * drain.d[HSM2_DVGS];
    o.HSM2_cddb = m * drain.d[HSM2_DVDS];
    o.HSM2_cdsb = m * HSM2sourcePartial(drain);
    o.HSM2_cbgb = m * bulk.d[HSM2_DVGS];
    o.HSM2_cbdb = m * bulk.d[HSM2_DVDS];
    o.HSM2_cbsb = m * HSM2sourcePartial(bulk);
    // This block adds to the fields assigned above, so it has to follow them. The overlap
    // capacitances it reads already contain m and are not scaled again, while the totals and
    // bulkShare are still per unit and are.
    if (q.coadov) {
        const HSM2overlapCharges& ov = q.overlap;
        const HSM2overlapTotals t = HSM2overlapTotal(ov, q.vgs, q.vds);
        o.HSM2_qg += m * t.gate.v;
        o.HSM2_qd += m * t.drain.v;
        o.HSM2_qs += m * t.source.v;
        // HSM2overlapOutputs stores no gate-by-gate value, so this one comes from the recomputed
        // total.
        o.HSM2_cggb += m * t.gate.d[HSM2_DVGS];
        o.HSM2_cgdb += o.HSM2_cgdo;
        o.HSM2_cgsb += o.HSM2_cgso;
        o.HSM2_cdgb += o.HSM2_cdgo;
        o.HSM2_cddb += o.HSM2_cddo;
        o.HSM2_cdsb += o.HSM2_cdso;
        // This is exactly minus the sum of the gate, drain and source totals, fringing included,
        // so the bulk row balances the other three.
        const HSM2dual bulkShare = (ov.a1 - ov.b1) + (ov.a2 - ov.b2) - ov.qovb;
        o.HSM2_cbgb += m * bulkShare.d[HSM2_DVGS];
        o.HSM2_cbdb += m * bulkShare.d[HSM2_DVDS];
        o.HSM2_cbsb += m * HSM2sourcePartial(bulkShare);
    }
}

HSM2terminalFields HSM2terminals(const HSM2dual& i, int mode)
{
    const double g = i.d[HSM2_DVGS];
    const double d = i.d[HSM2_DVDS];
    const double b = i.d[HSM2_DVBS];
    // The partial by the oriented source. With g = 3, d = 2 and b = 1 it is −6; normal mode
    // returns d = 2, s = −6 and reverse mode d = −6, s = 2. The sign of the current itself is not
    // changed.
    const double rest = -(g + d + b);
    if (mode > 0)
        return { i.v, g, d, b, rest };
    return { i.v, g, rest, b, d };
}

void HSM2leakageOutputs(HSM2outputs& o, double m, int mode, const HSM2leakageSet& c)
{
    o.HSM2_isub = m * c.isub.v;
    o.HSM2_gbgs = m * c.isub.d[HSM2_DVGS];
    o.HSM2_gbds = m * c.isub.d[HSM2_DVDS];
    o.HSM2_gbbs = m * c.isub.d[HSM2_DVBS];

    // The gate-bulk current is negated before the split, so value and fields carry the same sign.
    const HSM2terminalFields gb = HSM2terminals(-m * c.igb, mode);
    o.HSM2_igb = gb.v;
    o.HSM2_gigbg = gb.g;
    o.HSM2_gigbd = gb.d;
    o.HSM2_gigbb = gb.b;
    o.HSM2_gigbs = gb.s;

    // Half the channel gate current goes to each end; the tunnelling
    // current of the physical drain (source) is that of the oriented drain
    // (source) in normal mode, of the other end in reverse mode.
    const HSM2dual half = 0.5 * c.igate;
    // In normal mode igate = 2 and igd = 0.3 leave 1 − 0.3 = 0.7 at the drain.
    const HSM2terminalFields gd = HSM2terminals(m * (half - (mode > 0 ? c.igd : c.igs)), mode);
    const HSM2terminalFields gs = HSM2terminals(m * (half - (mode > 0 ? c.igs : c.igd)), mode);
    o.HSM2_igd = gd.v;
    o.HSM2_gigdg = gd.g;
    o.HSM2_gigdd = gd.d;
    o.HSM2_gigdb = gd.b;
    o.HSM2_gigds = gd.s;
    o.HSM2_igs = gs.v;
    o.HSM2_gigsg = gs.g;
    o.HSM2_gigsd = gs.d;
    o.HSM2_gigsb = gs.b;
    o.HSM2_gigss = gs.s;

    // The drain-side current is read by the physical Vgs, Vds, Vbs; the
    // source-side one by Vgd, Vsd, Vbd. The oriented biases are the first
    // set in normal mode and the second in reverse mode.
    const HSM2dual drainSide = m * (mode > 0 ? c.igidl : c.igisl);
    const HSM2dual sourceSide = m * (mode > 0 ? c.igisl : c.igidl);
    const HSM2terminalFields dr = HSM2terminals(drainSide, mode);
    o.HSM2_igidl = dr.v;
    o.HSM2_gigidlgs = dr.g;
    o.HSM2_gigidlds = dr.d;
    o.HSM2_gigidlbs = dr.b;
    // The mode is negated because this side is read by the opposite set of biases. In normal mode
    // Vgs = Vgd − Vsd, Vds = −Vsd and Vbs = Vbd − Vsd, so the partial by Vsd is −(g + d + b),
    // which HSM2terminals puts in d for reverse mode.
    const HSM2terminalFields sr = HSM2terminals(sourceSide, -mode);
    o.HSM2_igisl = sr.v;
    o.HSM2_gigislgd = sr.g;
    o.HSM2_gigislsd = sr.d;
    o.HSM2_gigislbd = sr.b;
}

unsigned HSM2checkOutputs(const HSM2outputs& o, double overlapSum, double qbs, double qbd)
{
    // A NaN or infinity in a term survives the addition, and infinities of opposite sign give NaN,
    // so one test covers a whole group. The sums have no physical meaning.
    const double sums[4] = {
        o.HSM2_ids + o.HSM2_gmbs + o.HSM2_gds + o.HSM2_gm + o.HSM2_qd + o.HSM2_cdsb,
        o.HSM2_isub + o.HSM2_gbbs + o.HSM2_gbds + o.HSM2_gbgs,
        o.HSM2_cgbo + overlapSum,
        o.HSM2_ibd + o.HSM2_ibs + o.HSM2_gbs + o.HSM2_gbd + qbs + qbd + o.HSM2_capbs + o.HSM2_capbd,
    };
    // PART-1 and PART-3 failing together give 1 + 4 = 5.
    unsigned failed = 0;
    for (int k = 0; k < 4; k++)
        if (!std::isfinite(sums[k]))
            failed |= 1u << k;
    return failed;
}

void HSM2biasDump(std::FILE* err, bool entry, const HSM2dumpValues& v)
{
    if (entry)
        std::fprintf(err, "*** warning(HiSIM): Unacceptable Bias(es).\n");
    std::fprintf(err, "----- bias information (HiSIM)\n");
    std::fprintf(err, "name: %s\n", v.name);
    std::fprintf(err, entry ? "states: %d\n" : "stetes: %d\n", v.stateBase);
    std::fprintf(err, "vds= %12.5e vgs=%12.5e vbs=%12.5e\n", v.vds, v.vgs, v.vbs);
    std::fprintf(err, "vbs_jct= %12.5e vbd_jct= %12.5e\n", v.vbsJct, v.vbdJct);
    std::fprintf(err, "vd= %12.5e vg= %12.5e vb= %12.5e vs= %12.5e\n", v.vd, v.vg, v.vb, v.vs);
    if (v.called >= 1)
        std::fprintf(err, "vdsc_prv= %12.5e vgsc_prv=%12.5e vbsc_prv=%12.5e\n", v.vdscPrv, v.vgscPrv, v.vbscPrv);
    std::fprintf(err, "----- bias information (end)\n");
}

void HSM2reportFailure(
    std::FILE* err, std::FILE* out, int info, unsigned failed, const HSM2outputs& o, const HSM2dumpValues& v)
{
    for (int k = 0; k < 4; k++) {
        if (!(failed & (1u << k)))
            continue;
        std::fprintf(err, "*** warning(HiSIM): FP-exception (PART-%d)\n", k + 1);
        // info silences the lines to `out`, not the warning to `err` above. The bias dump follows
        // once after the loop, however many parts failed.
        if (info < 1)
            continue;
        std::fprintf(out, "*** warning(HiSIM): FP-exception\n");
        if (k == 0) {
            std::fprintf(out, "here->HSM2_ids   = %12.5e\n", o.HSM2_ids);
            std::fprintf(out, "here->HSM2_gmbs  = %12.5e\n", o.HSM2_gmbs);
            std::fprintf(out, "here->HSM2_gds   = %12.5e\n", o.HSM2_gds);
            std::fprintf(out, "here->HSM2_gm    = %12.5e\n", o.HSM2_gm);
            std::fprintf(out, "here->HSM2_qd    = %12.5e\n", o.HSM2_qd);
            std::fprintf(out, "here->HSM2_cdsb  = %12.5e\n", o.HSM2_cdsb);
        }
    }
    HSM2biasDump(err, false, v);
}
