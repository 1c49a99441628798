// The intrinsic charges of the B4SOI evaluation (b4soi_intrinsic.h).
#include "devices/soi/b4soi/b4soi_intrinsic.h"

#include "devices/soi/common/soi_dual.h"

#include <cmath>

namespace {

using D = B4SOIdual;
using M = B4SOImodel;
using S = B4SOIsizeParams;

// The capacitance overdrive of the channel and of the body-contact gate
// region; vgstcvmod 0 outside its window keeps the current model's
// overdrive and drops the body-contact region (bodyContact false).
struct B4SOIoverdriveCV {
    // Vgsteff2 stays 0 and bodyContact false when the caller passes region2 false, so Vgsteff2
    // means something just where bodyContact is true.
    D Vgsteff, Vgsteff2;
    bool bodyContact;
};

// Modes 0 and 1 use nVtm log(1 + e), which decays as nVtm e for small e and grows as nVtm log(e)
// for large e. Other modes use the quotient in `form`. nVtm already holds noff.
B4SOIoverdriveCV B4SOIcapacitanceOverdrive(
    const M* m, const S* s, const B4SOIdeviceTemp& t, const B4SOIcore& c, const D& nVtm, bool region2)
{
    B4SOIoverdriveCV o { c.Vgsteff, D(0.0), region2 };
    const D nVtmI = c.n * t.vtm; // the current model's
    if (m->vgstcvmod == 0 || m->vgstcvmod == 1) {
        const D vgstNVt = s->mstar * c.Vgst / nVtmI;
        D e;
        if (m->vgstcvmod == 0) {
            // The negated window also catches a NaN. Leaving here gives up the second region even
            // when region2 is true, and the caller then drops its charges.
            if (!(vgstNVt.v > -100.0 && vgstNVt.v < 100.0)) {
                o.bodyContact = false;
                return o;
            }
            const D e0 = DEVdualExp(vgstNVt);
            e = e0 * e0 * DEVdualExp(-s->delvt / nVtm);
        } else {
            // mstar cancels and nVtm is noff times nVtmI, so e is exp((Vgst - delvt) / nVtm).
            e = DEVdualExp(-s->delvt / nVtm) * DEVdualExp(vgstNVt / (s->noff * s->mstar));
        }
        o.Vgsteff = nVtm * DEVdualLog(1.0 + e);
        // A threshold 1.12 V higher multiplies e by exp(-1.12 / nVtm), so e need not be formed
        // again.
        if (region2)
            o.Vgsteff2 = nVtm * DEVdualLog(1.0 + e * DEVdualExp(-1.12 / nVtm));
        return o;
    }
    // The two early returns are the limits of the last quotient and keep its exponentials from
    // overflowing. For large x the log gives mstarcv v, and dividing by mstarcv leaves v. For
    // large y the quotient tends to cdep0 vtm / cox times exp(x - y), and x - y is (v - voffcv) /
    // nVtm.
    auto form = [&](const D& v) {
        const D x = s->mstarcv * v / nVtm;
        const D y = (s->voffcv - (1.0 - s->mstarcv) * v) / nVtm;
        if (x.v > 100.0)
            return v;
        if (y.v > 100.0)
            return t.cdep0 * t.vtm / m->cox * DEVdualExp((v - s->voffcv) / nVtm);
        return nVtm * DEVdualLog(1.0 + DEVdualExp(x)) / (s->mstarcv + nVtm * (m->cox / (t.cdep0 * t.vtm)) * DEVdualExp(y));
    };
    const D v = c.Vgst - s->delvt;
    o.Vgsteff = form(v);
    if (region2)
        o.Vgsteff2 = form(v - 1.12);
    return o;
}

// sqrt(v^2 + k vfb) for vfb > 0, else sqrt(v^2 - k vfb).
D B4SOIflatRoot(const D& v, const D& vfb, double k)
{
    // Either branch adds k |vfb|, so for the positive k passed here the argument cannot go
    // negative.
    return DEVdualSqrt(vfb.v > 0.0 ? v * v + k * vfb : v * v - k * vfb);
}

// The effective flat band: vfb - 0.5 (V3 + root), V3 = vfb - vg + vb - d.
D B4SOIflatBand(const D& vfb, const D& vg, const D& vb, double d, double k)
{
    // A smooth minimum of vfb and about vg - vb. With vfb -0.9, vg - vb 1, d 0.02 and k 0.08, v3
    // is -1.92, the root 1.9387 and the result -0.909, close to vfb. Far below flat band the root
    // nears v3 and the result follows vg - vb + d.
    const D v3 = vfb - vg + vb - d;
    return vfb - 0.5 * (v3 + B4SOIflatRoot(v3, vfb, k));
}

// The depletion charge factor K (T1 - K/2) of the overdrive left after
// the flat band.
D B4SOIdepletion(double k, const D& t3)
{
    // For positive k the linear branch meets the root at t3 = 0 in value (k/2) and slope (1/k),
    // and the returned factor is then t3 itself. With k 0.5 and t3 0.5, t1 is 0.75 and the result
    // 0.25. k must not be 0, which the callers test first.
    const D t1 = t3.v < 0.0 ? 0.5 * k + t3 / k : DEVdualSqrt(0.25 * k * k + t3);
    return k * (t1 - 0.5 * k);
}

// The bulk, inversion and source charges of one channel region at the
// overdrive vg (Vgsteff, or Vgsteff - DeltaPhi with capmod 3).
struct B4SOIchannelCharges {
    D qbulk, qinv, qsrc;
};

// The drain voltage is first limited to saturation, and bulk, inversion and source charges all use
// that limited value. The drain charge is not formed here; the caller gets it from neutrality.
B4SOIchannelCharges B4SOIregionCharges(
    const M* m, const D& vg, const D& abulkCV, const D& vds, const D& coxWL, const D& coxWLb, bool bulk)
{
    B4SOIchannelCharges q;
    const D vdsatCV = vg / abulkCV;
    const D v4 = vdsatCV - vds - 0.02;
    // A smooth minimum of vds and vdsatCV. The 0.02 and 0.08 belong together: at vds 0 the root is
    // vdsatCV + 0.02, so the result is exactly 0 and no charge is skewed at zero drain bias.
    const D vdseffCV = vdsatCV - 0.5 * (v4 + DEVdualSqrt(v4 * v4 + 0.08 * vdsatCV));
    const D t0 = abulkCV * vdseffCV;
    // The 1e-20 keeps the divisor off zero at vg = 0, where t0 is 0 too and the quotients come out
    // as 0.
    const D t1 = 12.0 * (vg - 0.5 * t0 + 1e-20);
    q.qbulk = bulk ? coxWLb * (1.0 - abulkCV) * (0.5 * vdseffCV - t0 * vdseffCV / t1) : D(0.0);
    q.qinv = coxWL * (vg - 0.5 * t0 + t0 * t0 / t1);
    // In saturation t0 equals vg and qinv is 2/3 coxWL vg. The source then holds all of it for
    // xpart above 0.5, and 0.4 coxWL vg, or 60 percent, below 0.5. At exactly 0.5 source and drain
    // share inversion and bulk charge equally.
    if (m->xpart > 0.5) {
        q.qsrc = -coxWL * (0.5 * vg + 0.25 * t0 - t0 * t0 / (2.0 * t1));
    } else if (m->xpart < 0.5) {
        const D t1s = t1 / 12.0;
        q.qsrc = -(0.5 * coxWL / (t1s * t1s))
            * (vg * (2.0 * t0 * t0 / 3.0 + vg * (vg - 4.0 * t0 / 3.0)) - 2.0 * t0 * t0 * t0 / 15.0);
    } else {
        q.qsrc = -0.5 * (q.qinv + q.qbulk);
    }
    return q;
}

// The centroid's oxide factor Coxeff / Coxp at the centroid depth tcen.
D B4SOIcentroidFactor(const D& tcen, double epsSi, double coxp)
{
    // The centroid layer acts as a capacitor in series with the oxide: ccen four times coxp gives
    // a factor of 0.8.
    const D ccen = epsSi / tcen;
    return ccen / (ccen + coxp);
}

// The accumulation centroid at x = acde (Vgs - Vbseff - Vfb) / Tox.
D B4SOIaccumulationCentroid(const S* s, const D& x, double toxp)
{
    D tcen;
    if (x.v > -100.0 && x.v < 100.0)
        tcen = s->ldeb * DEVdualExp(x);
    else
        tcen = D(s->ldeb * (x.v <= -100.0 ? SOI_EXP_MIN : SOI_EXP_MAX));
    const D t2 = s->ldeb - tcen - 0.001 * toxp;
    // Limits the depth smoothly to below ldeb. A depth near 0 comes back near 0, so the floor on
    // the next line is needed to keep epsSi / tcen finite.
    tcen = s->ldeb - 0.5 * (t2 + DEVdualSqrt(t2 * t2 + 4.0 * 0.001 * toxp * s->ldeb));
    return tcen.v < 1e-15 ? D(1e-15) : tcen;
}

// The surface-potential drop of the inversion charge (capmod 3).
D B4SOIdeltaPhi(const S* s, const B4SOIdeviceTemp& t, const D& vg)
{
    // Without a positive k1ox the value 0.5 takes its place in both terms (0.25 is its square),
    // which keeps the divisor d from vanishing with k1ox.
    D t0k, d;
    if (s->k1ox > 0.0) {
        t0k = s->k1ox * t.sqrtPhi;
        d = s->moin * t.vtm * s->k1ox * s->k1ox;
    } else {
        t0k = 0.5 * t.sqrtPhi;
        d = 0.25 * s->moin * t.vtm;
    }
    return t.vtm * DEVdualLog(1.0 + vg * (vg + 2.0 * t0k) / d);
}

// Given value-initialized charges this writes zeros, which is how the early return clears the
// capacitances. Drain and source are those of the evaluation, not yet of the terminals.
void B4SOIstoreCapacitances(const M* m, B4SOIinstance* h, const B4SOIintrinsic& q)
{
    // The source slope closes each charge (a common shift of all voltages
    // changes nothing).
    auto source = [](const D& x) { return -(x.d[B4SOI_VAR_G] + x.d[B4SOI_VAR_D] + x.d[B4SOI_VAR_B] + x.d[B4SOI_VAR_E]); };
    h->cgg = q.qgate.d[B4SOI_VAR_G], h->cgd = q.qgate.d[B4SOI_VAR_D], h->cgs = source(q.qgate);
    h->cgT = q.qgate.d[B4SOI_VAR_T];
    h->cbg = q.qbody.d[B4SOI_VAR_G], h->cbd = q.qbody.d[B4SOI_VAR_D], h->cbs = source(q.qbody);
    h->cbe = q.qbody.d[B4SOI_VAR_E], h->cbT = q.qbody.d[B4SOI_VAR_T];
    h->cdg = q.qdrn.d[B4SOI_VAR_G], h->cdd = q.qdrn.d[B4SOI_VAR_D], h->cds = source(q.qdrn);
    h->cde = m->capmod == 3 ? q.qdrn.d[B4SOI_VAR_E] : 0.0;
    h->cdT = q.qdrn.d[B4SOI_VAR_T];
    h->cee = q.qsub.d[B4SOI_VAR_E], h->ceT = q.qsub.d[B4SOI_VAR_T];
    h->debugValues[B4SOI_DBG_QBF] = -(q.Qsub0.v + q.Qac0.v);
    h->debugValues[B4SOI_DBG_CBG] = q.qbody.d[B4SOI_VAR_G];
    h->debugValues[B4SOI_DBG_CBB] = q.qbody.d[B4SOI_VAR_B];
    h->debugValues[B4SOI_DBG_CBD] = q.qbody.d[B4SOI_VAR_D];
}

} // namespace

B4SOIintrinsic B4SOIintrinsicCharges(const M* m, B4SOIinstance* h, const B4SOIdeviceTemp& t, const B4SOIcore& c,
    const B4SOIintrinsicInputs& in)
{
    const S* s = h->sizeParams;
    B4SOIintrinsic q {};
    if (m->xpart < 0.0 || !in.chargeNeeded || (m->capmod != 2 && m->capmod != 3)) {
        // This path leaves h->qinv as it was and q.computed false.
        B4SOIstoreCapacitances(m, h, q);
        if (in.chargeNeeded && m->xpart >= 0.0)
            h->qg = h->qd = h->qb = h->qs = 0.0;
        return q;
    }
    q.computed = true;
    const bool film = h->soimod != 2;
    const bool region2 = h->agbcp2 > 0.0;
    // region2 alone yields just an overdrive; the second region's charges also need film and a
    // nonzero bodyMod.
    const bool contact = film && h->bodyMod != 0 && region2; // the body-contact gate region's charges
    const double w = s->weffCV * h->nf / h->nseg;
    const bool cap3 = m->capmod == 3;
    const double toxp = m->toxp;
    // Capmod 3 refers the oxide capacitance to toxp: a thickness of 2e-9 with toxp 1.6e-9 scales
    // it by 1.25.
    const double scale = cap3 ? (m->mtrlmod == 0 ? m->tox : m->eot) / toxp : 1.0;
    const double scaleB = cap3 ? m->tox / toxp : 1.0;
    const double coxWL = m->cox * (s->leffCV * w + h->agbcp) * scale;
    const double coxWLb = m->fbody * m->cox * (s->leffCVb * w + h->agbcp) * scaleB;
    const double coxWL2 = m->cox * h->agbcp2 * scaleB;
    const double coxWLb2 = m->fbody * m->cox * h->agbcp2 * scaleB;
    const D nVtm = s->noff * c.n * t.vtm;
    const B4SOIoverdriveCV o = B4SOIcapacitanceOverdrive(m, s, t, c, nVtm, region2);
    const bool with2 = contact && o.bodyContact;
    const D& vgsEff = c.Vgs_eff;
    // Flat band and the centroid factors.
    const double coxp = m->mtrlmod == 0 ? 3.453133e-11 / toxp : 3.9 * 8.85418e-12 / toxp;
    // Scaled so that volts over tox is a field in MV/cm: toxp 2e-9 m gives 0.2, and 1 V gives 5.
    const double tox = 1e8 * toxp;
    const double epsSi = m->mtrlmod == 0 ? 1.03594e-10 : m->epsrsub * 8.85418e-12;
    // Capmod 2 takes the threshold back to flat band at the present body bias. Capmod 3 uses the
    // zero-bias threshold, and without self-heating a plain number that carries no slopes.
    D vfb;
    if (!cap3)
        vfb = c.Vth - t.phi - s->k1eff * c.sqrtPhis + s->delvt;
    else
        vfb = in.selfheat ? c.vth0CV - t.phi - s->k1eff * t.sqrtPhi + s->delvt : D(h->vfbzb + s->delvt);
    const D vfb2 = vfb + 1.12;
    const double d3 = cap3 ? 0.02 : 0.08;
    const D vfbeff = B4SOIflatBand(vfb, vgsEff, c.Vbseff, d3, cap3 ? 0.08 : 0.32);
    const D vfbeff2 = B4SOIflatBand(vfb2, in.Vgs_eff2, c.Vbseff, d3, cap3 ? 2.0 : 8.0);
    D bcen(1.0), bcen2(1.0); // CoxWLbcen / CoxWLb
    if (cap3) {
        bcen = B4SOIcentroidFactor(B4SOIaccumulationCentroid(s, s->acde * (vgsEff - c.Vbseff - vfb) / tox, toxp),
            epsSi, coxp);
        if (with2)
            bcen2 = B4SOIcentroidFactor(
                B4SOIaccumulationCentroid(s, s->acde * (in.Vgs_eff2 - c.Vbseff - vfb2) / tox, toxp), epsSi, coxp);
    }
    if (film) {
        // Near zero above flat band and negative below it, since vfbeff falls under vfb there.
        q.Qac0 = coxWLb * bcen * (vfbeff - vfb);
        if (s->k1ox != 0.0)
            q.Qsub0 = coxWLb * bcen * B4SOIdepletion(s->k1ox, vgsEff - vfbeff - c.Vbseff - o.Vgsteff);
        if (with2) {
            q.Qac0 = q.Qac0 + coxWLb2 * bcen2 * (vfbeff2 - vfb2);
            if (s->k1ox != 0.0)
                q.Qsub0 = q.Qsub0
                    + coxWLb2 * bcen2 * B4SOIdepletion(s->k1ox, in.Vgs_eff2 - vfbeff2 - c.Vbseff - o.Vgsteff2);
        }
    }
    // The channel's charges.
    const D abulkCV = c.Abulk0 * s->abulkCVfactor;
    D vg = o.Vgsteff, vg2 = o.Vgsteff2;
    D cen(1.0), cen2(1.0); // CoxWLcen / CoxWL
    if (cap3) {
        // A smooth maximum of t3 and 0 (0.005 at t3 = 0), so that the base of the power 0.7 below
        // stays positive.
        const D t3 = 4.0 * (c.Vth - vfb - t.phi);
        const D vtfbphi2 = 0.5 * (t3 + DEVdualSqrt(t3 * t3 + 0.0001));
        auto inversion = [&](const D& v) {
            const D tcen = 1.9e-9 / (1.0 + SOIdualPow((v + vtfbphi2) / (2.0 * tox), 0.7));
            return B4SOIcentroidFactor(tcen, epsSi, coxp);
        };
        // The centroid takes the full overdrive; DeltaPhi is subtracted just for the charge
        // formulas.
        cen = inversion(o.Vgsteff);
        vg = o.Vgsteff - B4SOIdeltaPhi(s, t, o.Vgsteff);
        if (with2) {
            cen2 = inversion(o.Vgsteff2);
            vg2 = o.Vgsteff2 - B4SOIdeltaPhi(s, t, o.Vgsteff2);
        }
    }
    B4SOIchannelCharges ch = B4SOIregionCharges(m, vg, abulkCV, in.Vds, coxWL * cen, coxWLb * bcen, film);
    if (with2) {
        const B4SOIchannelCharges c2
            = B4SOIregionCharges(m, vg2, abulkCV, in.Vds, coxWL2 * cen2, coxWLb2 * bcen2, film);
        ch.qbulk = ch.qbulk + c2.qbulk;
        ch.qinv = ch.qinv + c2.qinv;
        ch.qsrc = m->xpart == 0.5 ? -0.5 * (ch.qinv + ch.qbulk) : ch.qsrc + c2.qsrc;
    }
    h->qinv = -ch.qinv.v;
    // The backgate and the totals.
    D qe1(0.0);
    if (film)
        qe1 = s->kb1 * m->fbody * m->cbox * (w * s->leffCVbg + h->aebcp) * (c.Vesfb - c.Vbs);
    q.qgate = ch.qinv + q.Qac0 + q.Qsub0;
    q.qbody = ch.qbulk - q.Qac0 - q.Qsub0 - qe1;
    q.qsub = qe1;
    q.qsrc = ch.qsrc;
    // Qac0, Qsub0 and qe1 each enter two terminals with opposite signs and cancel, so the drain
    // gets -(qinv + qbulk + qsrc). The five charges sum to zero, in values and in slopes.
    q.qdrn = -(q.qgate + q.qbody + q.qsrc + q.qsub);
    B4SOIstoreCapacitances(m, h, q);
    h->qg = q.qgate.v, h->qd = q.qdrn.v, h->qb = q.qbody.v, h->qs = q.qsrc.v;
    return q;
}
