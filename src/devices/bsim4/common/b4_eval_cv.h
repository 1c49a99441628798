// The charges of a BSIM4 evaluation: the intrinsic channel charges of
// capmod 0, 1 and 2 (their capacitances the exact derivatives, through
// DevDual in the mode-frame Vgs, Vds, Vbs), the junction depletion charges
// and the bias-dependent overlap charges with the terminal assignment.
#pragma once

#include "devices/bsim4/common/b4_eval.h"

#include <cmath>


// The effective drain voltage of the charge models (DELTA_4 = 0.02); at
// Vds = 0 the value and its gate and bulk slopes are 0.
inline DevDual B4vdseffCV(const DevDual& VdsatCV, const DevDual& Vds)
{
    // Smoothly limits Vds to VdsatCV. Both forms below are algebraically equal, because T1 * T1 -
    // T0 * T0 is 0.08 * VdsatCV; the second avoids subtracting nearly equal numbers when T0 is
    // negative. For VdsatCV = 1 and Vds = 3, T0 is -2.02, T1 about 2.04 and the result about
    // 0.990.
    const DevDual T0 = VdsatCV - Vds - 0.02;
    const DevDual T1 = DEVdualSqrt(T0 * T0 + 0.08 * VdsatCV);
    DevDual r = T0.v >= 0.0 ? VdsatCV - 0.5 * (T0 + T1) : VdsatCV * (1.0 - 0.04 / (T1 - T0));
    // At Vds = 0, T1 equals VdsatCV + 0.02 and the formula gives 0 except for rounding. That
    // residue is cleared from the value and the two slopes, while the drain slope is kept.
    if (Vds.v == 0.0) {
        r.v = 0.0;
        r.g = 0.0;
        r.b = 0.0;
    }
    return r;
}

// Vfbeff with the flat-band smoothing DELTA_3 = 0.02.
inline DevDual B4vfbeff(double Vfb, const DevDual& VgsEff, const DevDual& VbseffCV)
{
    // A smooth minimum of Vfb and Vgs - Vbs. The sign in front of 0.08 follows that of Vfb so that
    // the root's argument cannot go negative. With Vfb = -1 and Vgs - Vbs = 1, V3 is -2.02 and the
    // result about -1.01, close to Vfb.
    const DevDual V3 = Vfb - VgsEff + VbseffCV - 0.02;
    const DevDual T0 = Vfb <= 0.0 ? DEVdualSqrt(V3 * V3 - 0.08 * Vfb) : DEVdualSqrt(V3 * V3 + 0.08 * Vfb);
    return Vfb - 0.5 * (V3 + T0);
}

// The depletion charge per CoxWL of capmod 1 and 2.
inline DevDual B4depletion(double k1ox, const DevDual& T3)
{
    // For negative T3 the root is replaced by its tangent at T3 = 0, where both branches give T1 =
    // T0 and slope 1 / k1ox, so value and slope stay continuous. A zero k1ox is caught first
    // because the tangent divides by it. With k1ox = 0.5 and T3 = 0.5, T1 is 0.75 and the result
    // 0.25.
    const double T0 = 0.5 * k1ox;
    DevDual T1;
    if (k1ox == 0.0)
        T1 = DevDual(0.0);
    else if (T3.v < 0.0)
        T1 = T0 + T3 / k1ox;
    else
        T1 = DEVdualSqrt(T0 * T0 + T3);
    return k1ox * (T1 - T0);
}

// Gate, bulk and drain charge in the mode frame, each carrying its derivatives. The source charge
// is left to neutrality. The capmod functions return brace lists, so the member order matters.
struct B4charges {
    DevDual qg, qb, qd;
};

// capmod 0: the piecewise charge model with its own threshold.
template <class K>
B4charges B4capmod0(const B4eval<K>& e, double CoxWL)
{
    const auto* s = e.s;
    const double xpart = e.model->xpart;
    const DevDual Vds = DevDual::variable(e.Vds, 1);
    // Under forward body bias the voltage is replaced by phi - Phis. The index given to
    // DevDual::variable selects the derivative: 1 for Vds, 2 for Vbs.
    DevDual VbseffCV = e.Vbseff.v < 0.0 ? DevDual::variable(e.Vbs, 2) : s->phi - e.Phis;
    DevDual sqrtPhis = e.sqrtPhis;
    DevDual Abulk0 = e.Abulk0;
    if constexpr (!K::eval.capmod0BulkChain) {
        // The bulk slopes: dVbseffCV/dVbs = 1 in both cases, and the
        // threshold and AbulkCV take their Vbseff slopes unscaled.
        VbseffCV.b = 1.0;
        sqrtPhis.b = -0.5 / e.sqrtPhis.v;
        if (e.dVbseff_dVbs != 0.0)
            Abulk0.b /= e.dVbseff_dVbs;
    }
    const double Vfb = s->vfbcv;
    const DevDual Vth = Vfb + s->phi + s->k1ox * sqrtPhis;
    const DevDual Vgst = e.VgsEff - Vth;
    const DevDual Arg1 = e.VgsEff - VbseffCV - Vfb;
    B4charges c;
    // Accumulation: the gate charge is mirrored entirely by the bulk and there is no channel
    // charge.
    if (Arg1.v <= 0.0) {
        c.qg = CoxWL * Arg1;
        c.qb = -c.qg;
        c.qd = DevDual(0.0);
        return c;
    }
    // Depletion below threshold: the bulk still mirrors the gate. At Arg1 = 0 the root equals T1,
    // so the charge starts from 0 and joins the accumulation branch without a step.
    if (Vgst.v <= 0.0) {
        const double T1 = 0.5 * s->k1ox;
        const DevDual T2 = DEVdualSqrt(T1 * T1 + Arg1);
        c.qg = CoxWL * s->k1ox * (T2 - T1);
        c.qb = -c.qg;
        c.qd = DevDual(0.0);
        return c;
    }
    const DevDual AbulkCV = Abulk0 * s->abulkCvFactor;
    const DevDual Vdsat = Vgst / AbulkCV;
    // Saturation: the charges no longer depend on Vds. T2s is the whole channel charge, -(2/3) *
    // CoxWL * Vgst, and xpart gives the drain none, 40 percent or half of it.
    if (e.Vds >= Vdsat.v) {
        const DevDual T1s = Vdsat / 3.0;
        c.qg = CoxWL * (e.VgsEff - Vfb - s->phi - T1s);
        const DevDual T2s = -(2.0 / 3.0) * CoxWL * Vgst;
        c.qb = -(c.qg + T2s);
        c.qd = xpart > 0.5 ? DevDual(0.0) : xpart < 0.5 ? 0.4 * T2s : 0.5 * T2s;
        return c;
    }
    const DevDual Alphaz = Vgst / Vdsat;
    // Vds is below Vdsat here, so T1 stays positive and the divisions by it are defined. The
    // branch meets saturation: at Vds = Vdsat = 0.6, T1 is 0.6, T2 is 1/3, T3 is 0.2, and 0.5 *
    // (Vds - T3) gives 0.2, which is Vdsat / 3.
    const DevDual T1 = 2.0 * Vdsat - Vds;
    const DevDual T2 = Vds / (3.0 * T1);
    const DevDual T3 = T2 * Vds;
    const double T9 = 0.25 * CoxWL;
    const DevDual T4 = T9 * Alphaz;
    c.qg = CoxWL * (e.VgsEff - Vfb - s->phi - 0.5 * (Vds - T3));
    if (xpart > 0.5) {
        // At Vds = Vdsat the bracket is 2 - 1 - 1 in units of Vdsat, so the drain charge falls to
        // 0, as in the saturation branch for this xpart.
        c.qd = T4 * (2.0 * Vds - T1 - 3.0 * T3);
        c.qb = -(c.qg + c.qd + T4 * (T3 - T1 - 2.0 * Vds));
    } else if (xpart < 0.5) {
        const DevDual T6 = 8.0 * Vdsat * Vdsat - 6.0 * Vdsat * Vds + 1.2 * Vds * Vds;
        c.qd = T4 * (Vds - T1 - (T2 / T1) * T6);
        c.qb = -(c.qg - T4 * 2.0 * (T1 + T3));
    } else {
        c.qd = -T4 * (T1 + T3);
        c.qb = -(c.qg + 2.0 * c.qd);
    }
    return c;
}

// The capacitance overdrive of cvchargemod 1 (the mstarcv form).
template <class K>
DevDual B4vgsteffCVcharge(const B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    const DevDual T0 = e.n * e.Vtm;
    DevDual T2 = s->mstarcv * e.Vgst / T0;
    DevDual T10;
    // The numerator is n * Vtm * ln(1 + exp(T2)). Beyond the threshold the logarithm is replaced
    // by T2 itself, which reduces the product to mstarcv * Vgst and avoids overflow; far below it
    // a small positive floor remains.
    if (T2.v > B4_EXP_THRESHOLD)
        T10 = s->mstarcv * e.Vgst;
    else if (T2.v < -B4_EXP_THRESHOLD)
        T10 = e.Vtm * std::log(1.0 + B4_MIN_EXP) * e.n;
    else
        T10 = e.n * e.Vtm * DEVdualLog(1.0 + DEVdualExp(T2));
    // T2 is reused here as the exponent of the denominator, whose second term dominates in weak
    // inversion and fades as Vgst grows. It is clamped at both ends like the numerator.
    T2 = (s->voffcbncv - (1.0 - s->mstarcv) * e.Vgst) / T0;
    DevDual T9;
    if (T2.v < -B4_EXP_THRESHOLD)
        T9 = s->mstarcv + e.n * (m->coxe * B4_MIN_EXP / s->cdep0);
    else if (T2.v > B4_EXP_THRESHOLD)
        T9 = s->mstarcv + e.n * (m->coxe * B4_MAX_EXP / s->cdep0);
    else
        T9 = s->mstarcv + e.n * (m->coxe / s->cdep0) * DEVdualExp(T2);
    return T10 / T9;
}

// The capacitance overdrive of capmod 1 and 2, by cvchargemod (the kinds
// without the selector always take its form 0, noff and voffcv).
template <class K>
DevDual B4vgsteffCV(const B4eval<K>& e)
{
    if constexpr (K::eval.cvchargemod) {
        if (e.model->cvchargemod != 0)
            return B4vgsteffCVcharge(e);
    }
    const auto* s = e.s;
    const DevDual T0 = e.Vtm * (e.n * s->noff);
    const DevDual x = e.Vgst - s->voffcv;
    const DevDual VgstNVt = x / T0;
    // For large arguments ln(1 + exp(x / T0)) is x / T0, so the overdrive is x itself. At the
    // other end a tiny positive value is kept, and at x = 0 the smooth form gives about 0.693 *
    // T0.
    if (VgstNVt.v > B4_EXP_THRESHOLD)
        return x;
    if (VgstNVt.v < -B4_EXP_THRESHOLD)
        return T0 * std::log(1.0000000000000018);
    return T0 * DEVdualLog(1.0 + DEVdualExp(VgstNVt));
}

// The source charge by xpart of capmod 1 and 2 (scale is CoxWL or
// CoxWLcen, T1 the 12 (Vgst - T0/2) denominator, Vg the overdrive).
inline DevDual B4sourceCharge(double xpart, const DevDual& scale, const DevDual& Vg, const DevDual& T0, const DevDual& T1,
    const DevDual& qg, const DevDual& qb, bool capmod2)
{
    if (xpart > 0.5)
        return capmod2 ? -scale * (Vg / 2.0 + T0 / 4.0 - 0.5 * T0 * T0 / T1)
                       : -scale * (0.5 * Vg + 0.25 * T0 - T0 * T0 / (2.0 * T1));
    if (xpart < 0.5) {
        // Dividing by 12 recovers the overdrive minus T0 / 2, which this 40/60 form squares. With
        // T0 = 0 the expression reduces to -0.5 * scale * Vg, the same equal split that the branch
        // above gives without drain bias.
        const DevDual T1p = T1 / 12.0;
        return -(0.5 * scale / (T1p * T1p))
            * (Vg * (2.0 * T0 * T0 / 3.0 + Vg * (Vg - 4.0 * T0 / 3.0)) - 2.0 * T0 * T0 * T0 / 15.0);
    }
    // The two callers pass different gate charges. In capmod 2 qg is still the inversion part
    // alone, while in capmod 1 it already includes the bulk part, so qb must be added to obtain
    // the channel charge.
    return capmod2 ? -0.5 * qg : -0.5 * (qg + qb);
}

template <class K>
B4charges B4capmod1(const B4eval<K>& e, double CoxWL)
{
    const auto* s = e.s;
    const DevDual Vds = DevDual::variable(e.Vds, 1);
    const DevDual& VbseffCV = e.Vbseff;
    const DevDual VgsteffCV = B4vgsteffCV(e);
    const double Vfb = e.here->vfbzb;
    const DevDual Vfbeff = B4vfbeff(Vfb, e.VgsEff, VbseffCV);
    // Qac0 is the accumulation charge and Qsub0 the depletion charge. Both sit on the gate with
    // their opposite on the bulk, and neither takes part in the drain and source split.
    const DevDual Qac0 = CoxWL * (Vfbeff - Vfb);
    const DevDual Qsub0 = CoxWL * B4depletion(s->k1ox, e.VgsEff - Vfbeff - VbseffCV - VgsteffCV);
    const DevDual AbulkCV = e.Abulk0 * s->abulkCvFactor;
    const DevDual VdseffCV = B4vdseffCV(VgsteffCV / AbulkCV, Vds);
    const DevDual T0 = AbulkCV * VdseffCV;
    // The 1.0e-20 keeps the denominator from being exactly zero when overdrive and drain term
    // vanish together.
    const DevDual T1 = 12.0 * (VgsteffCV - 0.5 * T0 + 1.0e-20);
    DevDual qg = CoxWL * (VgsteffCV - 0.5 * VdseffCV + T0 * VdseffCV / T1);
    DevDual qb = CoxWL * (1.0 - AbulkCV) * (0.5 * VdseffCV - T0 * VdseffCV / T1);
    if constexpr (K::eval.capmod1Charge43) {
        // For version code 430 the gate and bulk charges use T0 * T0 / T1 in place of T0 *
        // VdseffCV / T1. The denominator and the source charge call are shared.
        if (e.model->versionCode == 430) {
            const DevDual X = T0 * T0 / T1;
            qg = CoxWL * (VgsteffCV - 0.5 * T0 + X);
            qb = CoxWL * (1.0 - AbulkCV) * (0.5 * VdseffCV - X);
        }
    }
    // The split has to be taken before Qac0 and Qsub0 are added, since for equal halves it reads
    // qg and qb. The two additions then cancel in qg + qb and leave the drain charge unaffected.
    const DevDual qs = B4sourceCharge(e.model->xpart, DevDual(CoxWL), VgsteffCV, T0, T1, qg, qb, false);
    qg = qg + Qac0 + Qsub0;
    qb = qb - (Qac0 + Qsub0);
    return { qg, qb, -(qg + qb + qs) };
}

// The charge centroid capacitance of capmod 2, scaled to CoxWL.
template <class K>
DevDual B4centroidScale(const B4eval<K>& e, const DevDual& Tcen, double CoxWL)
{
    const double Cox = e.model->coxp;
    // The centroid layer acts as a capacitor in series with the oxide: if Ccen equals Cox, Coxeff
    // is half of Cox. Dividing by coxe rescales CoxWL, which was built from coxe.
    const DevDual Ccen = e.epssub / Tcen;
    const DevDual Coxeff = Cox * Ccen / (Cox + Ccen);
    return CoxWL * Coxeff / e.model->coxe;
}

template <class K>
B4charges B4capmod2(const B4eval<K>& e, double CoxWL)
{
    const auto* m = e.model;
    const auto* s = e.s;
    const DevDual Vds = DevDual::variable(e.Vds, 1);
    const DevDual& VbseffCV = e.Vbseff;
    const DevDual VgsteffCV = B4vgsteffCV(e);
    const double vfbzb = e.here->vfbzb;
    const DevDual Vfbeff = B4vfbeff(vfbzb, e.VgsEff, VbseffCV);

    // The factor makes voltage over Tox a field in MV/cm: toxp = 2e-9 m gives 0.2, and 1 V across
    // it gives 5.
    double Tox = 1.0e8 * m->toxp;
    const DevDual T0a = (e.VgsEff - VbseffCV - vfbzb) / Tox;
    const DevDual tmp = T0a * s->acde;
    DevDual Tcen;
    if (tmp.v > -B4_EXP_THRESHOLD && tmp.v < B4_EXP_THRESHOLD)
        Tcen = s->ldeb * DEVdualExp(tmp);
    else if (tmp.v <= -B4_EXP_THRESHOLD)
        Tcen = DevDual(s->ldeb * B4_MIN_EXP);
    else
        Tcen = DevDual(s->ldeb * B4_MAX_EXP);
    const double LINK = 1.0e-3 * m->toxp;
    // Smoothly limits the centroid to ldeb. V4 exceeds the magnitude of V3, so the result stays
    // below ldeb for large Tcen, while small values pass nearly unchanged. LINK sets how rounded
    // the corner is.
    const DevDual V3 = s->ldeb - Tcen - LINK;
    const DevDual V4 = DEVdualSqrt(V3 * V3 + 4.0 * LINK * s->ldeb);
    Tcen = s->ldeb - 0.5 * (V3 + V4);
    // This scale holds for accumulation and depletion only. Qac0 and Qsub0 must be formed before
    // CoxWLcen is overwritten with the inversion centroid further down.
    DevDual CoxWLcen = B4centroidScale(e, Tcen, CoxWL);
    const DevDual Qac0 = CoxWLcen * (Vfbeff - vfbzb);
    const DevDual Qsub0 = CoxWLcen * B4depletion(s->k1ox, e.VgsEff - Vfbeff - VbseffCV - VgsteffCV);

    double Denomi, T0d;
    // A k1ox of zero or less would make the regular denominator zero or change the sign of T0d, so
    // a form without k1ox is used.
    if (s->k1ox <= 0.0) {
        Denomi = 0.25 * s->moin * e.Vtm;
        T0d = 0.5 * s->sqrtPhi;
    } else {
        Denomi = s->moin * e.Vtm * s->k1ox * s->k1ox;
        T0d = s->k1ox * s->sqrtPhi;
    }
    // DeltaPhi is the rise of the surface potential in inversion, subtracted from the overdrive.
    // VgDP smooths the difference so it cannot go negative: at zero overdrive T0p is -0.001, the
    // root is 0.001 and VgDP is 0.
    const DevDual DeltaPhi = e.Vtm * DEVdualLog(1.0 + (2.0 * T0d + VgsteffCV) * VgsteffCV / Denomi);
    const DevDual T0p = VgsteffCV - DeltaPhi - 0.001;
    const DevDual VgDP = 0.5 * (T0p + DEVdualSqrt(T0p * T0p + 0.004 * VgsteffCV));

    // The inversion centroid uses twice the earlier Tox. T0c must be positive for the logarithm;
    // the exponential is T0c raised to a power, so T0c = 1 gives half the numerator, 9.5e-10
    // without the ados factor.
    Tox *= 2.0;
    const DevDual T0c = (VgsteffCV + e.here->vtfbphi2) / Tox;
    if constexpr (K::eval.centroidAdosBdos)
        Tcen = m->ados * 1.9e-9 / (1.0 + DEVdualExp(0.7 * m->bdos * DEVdualLog(T0c)));
    else
        Tcen = 1.9e-9 / (1.0 + DEVdualExp(0.7 * DEVdualLog(T0c)));
    CoxWLcen = B4centroidScale(e, Tcen, CoxWL);

    const DevDual AbulkCV = e.Abulk0 * s->abulkCvFactor;
    const DevDual VdseffCV = B4vdseffCV(VgDP / AbulkCV, Vds);
    const DevDual T0 = AbulkCV * VdseffCV;
    const DevDual& T1 = VgDP;
    const DevDual T2 = 12.0 * (T1 - 0.5 * T0 + 1.0e-20);
    const DevDual T3 = T0 / T2;
    DevDual qg = CoxWLcen * (T1 - T0 * (0.5 - T3));
    DevDual qb = CoxWLcen * (1.0 - AbulkCV) * (0.5 * VdseffCV - T0 * VdseffCV / T2);
    const DevDual qs = B4sourceCharge(m->xpart, CoxWLcen, T1, T0, T2, qg, qb, true);
    // Up to here qg held only the inversion charge, which the source split relied on. Subtracting
    // qb now adds the gate's counterpart of the bulk charge, and the drain charge still reduces to
    // the inversion charge less the source's share.
    qg = qg + Qac0 + Qsub0 - qb;
    qb = qb - (Qac0 + Qsub0);
    return { qg, qb, -(qg + qb + qs) };
}

// The nine capacitances of one charge: its row (gate, drain, source).
inline void B4row(const DevDual& q, double* cg, double* cd, double* cs)
{
    *cg = q.g;
    *cd = q.d;
    *cs = -(q.g + q.d + q.b);
}

// One junction's depletion charge and capacitance (bottom, sidewall, gate
// edge).
inline void B4junctionCharge(double v, const double (&cz)[3], const double (&phi)[3], const double (&mj)[3], double* q,
    double* cap)
{
    // Both formulas below tend to these values at zero bias, so the shortcut introduces no step.
    if (v == 0.0) {
        *q = 0.0;
        *cap = cz[0] + cz[1] + cz[2];
        return;
    }
    if (v < 0.0) {
        *q = 0.0;
        *cap = 0.0;
        for (int k = 0; k < 3; k++) {
            if (cz[k] <= 0.0)
                continue;
            // Reverse bias makes arg larger than 1 for a positive phi, so the logarithm and root
            // are defined. With phi = 0.8, mj = 0.5 and v = -2.4, arg is 4 and sarg 0.5: the
            // capacitance is half of cz and the charge -1.6 * cz.
            const double arg = 1.0 - v / phi[k];
            const double sarg = mj[k] == 0.5 ? 1.0 / std::sqrt(arg) : std::exp(-mj[k] * std::log(arg));
            *q += phi[k] * cz[k] * (1.0 - arg * sarg) / (1.0 - mj[k]);
            *cap += cz[k] * sarg;
        }
        return;
    }
    // In forward bias the power law would diverge at v = phi, so its linear expansion about zero
    // is used instead. Capacitance and slope agree with the reverse branch at v = 0, and the
    // charge is the integral of that line.
    const double T0 = cz[0] + cz[1] + cz[2];
    const double T1 = v * (cz[0] * mj[0] / phi[0] + cz[1] * mj[1] / phi[1] + cz[2] * mj[2] / phi[2]);
    *q = v * (T0 + 0.5 * T1);
    *cap = T0 + T1;
}

// One side's overlap capacitance and charge (capmod non-zero).
inline void B4overlap(double vgx, double cgxoTotal, double cgxl, double ckappa, double weffCV, double* cap, double* q)
{
    // T2 is a smooth minimum of vgx + 0.02 and 0, always negative, which keeps the root T4 above 1
    // for a positive ckappa. For large positive vgx the capacitance tends to cgxoTotal + T3; for
    // negative vgx the T3 part shrinks by 1 / T4. The capacitance is the exact derivative of the
    // charge.
    const double T0 = vgx + 0.02;
    const double T1 = std::sqrt(T0 * T0 + 0.08);
    const double T2 = 0.5 * (T0 - T1);
    const double T3 = weffCV * cgxl;
    const double T4 = std::sqrt(1.0 - 4.0 * T2 / ckappa);
    *cap = cgxoTotal + T3 - T3 * (1.0 - 1.0 / T4) * (0.5 - 0.5 * T0 / T1);
    *q = (cgxoTotal + T3) * vgx - T3 * (T2 + 0.5 * ckappa * (T4 - 1.0));
}


// Runs the selected capacitance model and spreads its charges and derivatives over the instance.
// B4nqsCharge, B4partition and the conductance code all read these results, so this has to come
// before them.
template <class K>
void B4intrinsicCharges(B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    // The flag is set only at the end, after a model has run, and B4nqsCharge does nothing while
    // it is false.
    e.chargeModel = false;
    e.qgate = e.qbulk = e.qdrn = 0.0;
    if (m->xpart < 0.0 || !e.chargeNeeded || m->capmod < 0 || m->capmod > 2) {
        if (m->xpart < 0.0 || !e.chargeNeeded) {
            h->cgg = h->cgd = h->cgs = h->cgb = h->cbg = h->cbd = h->cbs = h->cbb = 0.0;
            h->cdg = h->cdd = h->cds = h->cdb = h->csg = h->csd = h->css = h->csb = 0.0;
            h->cqgb = h->cqdb = h->cqsb = h->cqbb = 0.0;
            h->gtau = 0.0;
        }
        return;
    }
    const double CoxWL = m->coxe * s->weffCV * s->leffCV * h->nf;
    B4charges c = m->capmod == 0 ? B4capmod0(e, CoxWL)
        : m->capmod == 1              ? B4capmod1(e, CoxWL)
                                      : B4capmod2(e, CoxWL);
    const DevDual qs = -(c.qg + c.qb + c.qd);
    B4row(c.qg, &h->cgg, &h->cgd, &h->cgs);
    B4row(c.qb, &h->cbg, &h->cbd, &h->cbs);
    B4row(c.qd, &h->cdg, &h->cdd, &h->cds);
    B4row(qs, &h->csg, &h->csd, &h->css);
    // Bulk derivatives follow from each row summing to zero, and csb from the bulk column summing
    // to zero, so the stored matrix conserves charge.
    h->cgb = -(h->cgd + h->cgg + h->cgs);
    h->cdb = -(h->cdd + h->cdg + h->cds);
    h->cbb = -(h->cbg + h->cbd + h->cbs);
    h->csb = -(h->cgb + h->cdb + h->cbb);
    // The instance copies outlast this evaluation: B4chargeTerms reloads qg, qb and qd from them
    // when the device is bypassed.
    h->qg = c.qg.v;
    h->qb = c.qb.v;
    h->qd = c.qd.v;
    h->qs = qs.v;
    e.qgate = c.qg.v;
    e.qbulk = c.qb.v;
    e.qdrn = c.qd.v;
    e.chargeModel = true;
}

// Fills the QBS and QBD state slots as well as capbs and capbd. B4storeCharges subtracts these
// slots from the terminal charges, so they must be current by then.
template <class K>
void B4junctionCharges(B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    // Only the gate-edge width is multiplied by nf here; the areas and perimeters are used as they
    // stand on the instance.
    const double gate = s->weffCJ * h->nf;
    const double czs[3] = { m->sUnitAreaTempJctCap * h->aseff, m->sUnitLengthSidewallTempJctCap * h->pseff,
        m->sUnitLengthGateSidewallTempJctCap * gate };
    const double czd[3] = { m->dUnitAreaTempJctCap * h->adeff, m->dUnitLengthSidewallTempJctCap * h->pdeff,
        m->dUnitLengthGateSidewallTempJctCap * gate };
    const double phs[3] = { m->phiBS, m->phiBSWS, m->phiBSWGS };
    const double phd[3] = { m->phiBD, m->phiBSWD, m->phiBSWGD };
    const double mjs[3] = { m->mjs, m->mjsws, m->mjswgs };
    const double mjd[3] = { m->mjd, m->mjswd, m->mjswgd };
    B4junctionCharge(e.vbsJct, czs, phs, mjs, &e.state0[B4_STATE_QBS], &h->capbs);
    B4junctionCharge(e.vbdJct, czd, phd, mjd, &e.state0[B4_STATE_QBD], &h->capbd);
}

template <class K>
void B4overlapCharges(B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    // The overlap charge follows the node it is attached to, so with a mid gate the voltages are
    // taken from there. Kinds with overlapMidGate44 do so only for version code 440 and otherwise
    // use the gate voltages.
    bool midGate = h->rgatemod == 3;
    if constexpr (K::eval.overlapMidGate44)
        midGate = midGate && m->versionCode == 440;
    const double vgdx = midGate ? e.vgmd : e.vgd;
    const double vgsx = midGate ? e.vgms : e.vgs;
    // For capmod 0 the overlap capacitance is constant and the charge is linear in the voltage;
    // the other models use the bias-dependent form for each side.
    if (m->capmod == 0) {
        h->cgdoEff = s->cgdoTotal;
        h->qgdoEff = s->cgdoTotal * vgdx;
        h->cgsoEff = s->cgsoTotal;
        h->qgsoEff = s->cgsoTotal * vgsx;
    } else {
        B4overlap(vgdx, s->cgdoTotal, s->cgdl, s->ckappad, s->weffCV, &h->cgdoEff, &h->qgdoEff);
        B4overlap(vgsx, s->cgsoTotal, s->cgsl, s->ckappas, s->weffCV, &h->cgsoEff, &h->qgsoEff);
    }
    // Capacitance and charge are scaled together, so that each capacitance remains the derivative
    // of its charge; for a single finger the multiplication is skipped.
    if (h->nf != 1.0) {
        h->cgdoEff *= h->nf;
        h->qgdoEff *= h->nf;
        h->cgsoEff *= h->nf;
        h->qgsoEff *= h->nf;
    }
}
