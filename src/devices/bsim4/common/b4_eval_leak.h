// The currents of a BSIM4 evaluation besides the channel's: the junction
// diodes with breakdown and trap-assisted tunnelling (terminal frame, from
// vbsJct and vbdJct), the gate charge resistance, the bias-dependent series
// conductances, the gate-induced drain and source leakages, the gate
// tunnelling currents and the finger scaling.
#pragma once

#include "devices/bsim4/common/b4_eval.h"
#include "devices/bsim4/common/b4_tables.h"

#include "devices/common/dev_param.h"

#include <cmath>


// One junction diode's parameters (source or drain side).
struct B4diode {
    // The names ending in Fwd and Rev describe where the exponential gives way to a straight line:
    // the voltage, the current there and the slope. B4junctionCurrents fills the struct by
    // position, so reordering the fields would silently mix up the parameters.
    double Nvtm, isat, bv, xjbv, xExpBV, vjmFwd, vjmRev, ivjmFwd, ivjmRev, slpFwd, slpRev;
};

// Steps 1 and 2: the diode current and conductance by diomod.
inline void B4diodeCurrent(int diomod, const B4diode& d, double v, double gmin, double* current, double* conductance)
{
    const double Isat = d.isat;
    // A junction without saturation current is reduced to the gmin conductance, which keeps its
    // node connected and skips the divisions by Nvtm.
    if (Isat <= 0.0) {
        *conductance = gmin;
        *current = gmin * v;
        return;
    }
    if (diomod == 0) {
        const double evb = std::exp(v / d.Nvtm);
        // The breakdown exponential, which grows as v falls below -bv. The current is 0 at v = 0
        // provided that xExpBV equals xjbv exp(-bv / Nvtm), since that constant then cancels T1.
        const double T1 = d.xjbv * std::exp(-(d.bv + v) / d.Nvtm);
        *conductance = Isat * (evb + T1) / d.Nvtm + gmin;
        *current = Isat * (evb + d.xExpBV - T1 - 1.0) + gmin * v;
    } else if (diomod == 1) {
        if (v / d.Nvtm < -B4_EXP_THRESHOLD) {
            *conductance = gmin;
            *current = Isat * (B4_MIN_EXP - 1.0) + gmin * v;
        } else if (v <= d.vjmFwd) {
            const double evb = std::exp(v / d.Nvtm);
            *conductance = Isat * evb / d.Nvtm + gmin;
            *current = Isat * (evb - 1.0) + gmin * v;
        } else {
            // Beyond vjmFwd the curve continues along its tangent, which prevents overflow. For it
            // to join up, ivjmFwd must here be Isat exp(vjmFwd / Nvtm), as Isat is subtracted
            // separately; the forward line of the last branch subtracts nothing and expects the
            // complete current.
            const double T0 = d.ivjmFwd / d.Nvtm;
            *conductance = T0 + gmin;
            *current = d.ivjmFwd - Isat + T0 * (v - d.vjmFwd) + gmin * v;
        }
    } else {
        double evb = B4_MIN_EXP;
        double devb = 0.0;
        if (v / d.Nvtm >= -B4_EXP_THRESHOLD) {
            evb = std::exp(v / d.Nvtm);
            devb = evb / d.Nvtm;
        }
        if (v < d.vjmRev) {
            // In deep reverse bias T1 is close to -1, so the current is nearly minus the breakdown
            // line T2. The conductance is the product rule applied to T1 T2.
            const double T1 = evb - 1.0;
            const double T2 = d.ivjmRev + d.slpRev * (v - d.vjmRev);
            *conductance = devb * T2 + T1 * d.slpRev + gmin;
            *current = T1 * T2 + gmin * v;
        } else if (v <= d.vjmFwd) {
            // The breakdown exponential is floored at B4_MIN_EXP with zero slope once v is far
            // enough above -bv. T3 is the slope of T2 and is negative, so subtracting it adds to
            // the conductance.
            const double T1 = (d.bv + v) / d.Nvtm;
            double T2 = B4_MIN_EXP;
            double T3 = 0.0;
            if (T1 <= B4_EXP_THRESHOLD) {
                T2 = std::exp(-T1);
                T3 = -T2 / d.Nvtm;
            }
            *conductance = Isat * (devb - d.xjbv * T3) + gmin;
            *current = Isat * (evb + d.xExpBV - 1.0 - d.xjbv * T2) + gmin * v;
        } else {
            *conductance = d.slpFwd + gmin;
            *current = d.ivjmFwd + d.slpFwd * (v - d.vjmFwd) + gmin * v;
        }
    }
}

// The limited exponential of the tunnelling currents: value and slope.
inline void B4limitedExp(double x, double* value, double* slope)
{
    // Above the threshold the function goes on as a tangent, value B4_MAX_EXP (1 + x - 34), so x =
    // 36 gives 3 B4_MAX_EXP. Unlike B4clampedExp it keeps a slope there, which leaves Newton
    // iterations a direction to follow.
    if (x > B4_EXP_THRESHOLD) {
        *value = B4_MAX_EXP * (1.0 + x - B4_EXP_THRESHOLD);
        *slope = B4_MAX_EXP;
    } else if (x < -B4_EXP_THRESHOLD) {
        *value = B4_MIN_EXP;
        *slope = 0.0;
    } else {
        *value = std::exp(x);
        *slope = *value;
    }
}

// Step 3: one trap-assisted tunnelling factor and its slope in v.
inline void B4tatFactor(double v, double Vts, double N, double* Tk, double* dTk)
{
    double e;
    // The exponent is -v / N times Vts / (Vts - v), which has a pole at v = Vts. The test freezes
    // that ratio at 1000, the value it has when Vts - v = 0.001 Vts, so the exponent is continuous
    // across the branch.
    if (Vts - v < 0.001 * Vts) {
        B4limitedExp(-1000.0 * v / N, Tk, &e);
        *dTk = e * 1000.0 / N;
    } else {
        const double T9 = 1.0 / (Vts - v);
        // dTk is minus the derivative of Tk in v, in both branches. The callers count on this
        // sign: they subtract Tk - 1 from the junction current and add dTk to its conductance. At
        // v = 0 Tk is 1 and the current term vanishes.
        B4limitedExp(-v * Vts * T9 / N, Tk, &e);
        *dTk = e * (Vts / N) * (T9 + v * T9 * T9);
    }
}

// The clamped exponential of the tunnelling exponents (zero slope beyond
// +-34).
inline DevDual B4clampedExp(const DevDual& x)
{
    if (x.v > B4_EXP_THRESHOLD)
        return DevDual(B4_MAX_EXP);
    if (x.v < -B4_EXP_THRESHOLD)
        return DevDual(B4_MIN_EXP);
    return DEVdualExp(x);
}

// T0 ln(1 + exp(x / T0)), x above 34 T0, the floor below -34 T0.
inline DevDual B4softPlus(const DevDual& x, double T0)
{
    const DevDual r = x / T0;
    if (r.v > B4_EXP_THRESHOLD)
        return x;
    if (r.v < -B4_EXP_THRESHOLD)
        return DevDual(T0 * std::log(1.0 + B4_MIN_EXP));
    return T0 * DEVdualLog(1.0 + DEVdualExp(r));
}

// Step 5: the gate charge-resistance conductance.
template <class K>
void B4gateResistance(B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    // In this case the gcrg fields keep whatever they held before, as nothing here clears them.
    if (h->rgatemod < 2 && !h->trnqsmod && !h->acnqsmod)
        return;
    // Uses beta and Ids from the channel stage, so that stage must have run. The multiplication by
    // nf happens right below, because B4fingerScaling does not touch the gcrg fields.
    const DevDual T0 = s->xrcrg2 * m->vtm * e.beta;
    DevDual gcrg = s->xrcrg1 * (T0 + e.Ids);
    if (h->nf != 1.0)
        gcrg = gcrg * h->nf;
    h->gcrg = gcrg.v;
    h->gcrgG = gcrg.g;
    h->gcrgD = gcrg.d;
    h->gcrgB = gcrg.b;
    if (h->rgatemod == 2) {
        // Puts the electrode conductance in series with the channel one. The slopes take the
        // factor a^2 / (a + b)^2: for grgeltd = 3 and gcrg = 1 the result is 0.75 and f is 9/16.
        // T11 and f must be formed before gcrg is overwritten.
        const double T11 = h->grgeltd + h->gcrg;
        const double f = h->grgeltd * h->grgeltd / (T11 * T11);
        h->gcrg = h->grgeltd * h->gcrg / T11;
        h->gcrgG *= f;
        h->gcrgD *= f;
        h->gcrgB *= f;
    }
    // Closing the sum to zero makes the conductance depend on voltage differences alone: shifting
    // the four terminals together changes nothing.
    h->gcrgS = -(h->gcrgD + h->gcrgG + h->gcrgB);
}

// Step 6 for one side: the series resistance in vg (slot g) and vb (slot
// b), and the conductance.
template <class S>
DevDual B4seriesConductance(const S* s, double vg, double vb, double r0, double rmin, double g0)
{
    const DevDual T0 = DevDual::variable(vg, 0) - s->vfbsd;
    // A smooth version of max(vg - vfbsd, 0), equal to 0.005 when the difference is 0. It keeps a
    // gate voltage below flat band from driving the prwg term down.
    const DevDual vgsEffRs = 0.5 * (T0 + DEVdualSqrt(T0 * T0 + 1.0e-4));
    const DevDual T1 = 1.0 + s->prwg * vgsEffRs;
    const DevDual T2 = 1.0 / T1 - s->prwb * DevDual::variable(vb, 2);
    const DevDual T3 = T2 + DEVdualSqrt(T2 * T2 + 0.01);
    const DevDual R = rmin + 0.5 * r0 * T3;
    // The fixed conductance g0 in series with the bias-dependent R. Written this way it needs no 1
    // / g0, so g0 = 0 gives 0; g0 = 0.1 and R = 10 give 0.05.
    return g0 / (1.0 + g0 * R);
}

// Fills the source and drain series conductances and their terminal slopes, or zeroes them for
// rdsmod 0, where the resistance sits inside the channel current as Rds.
template <class K>
void B4seriesConductances(B4eval<K>& e)
{
    auto* h = e.here;
    if (e.model->rdsmod == 0) {
        h->gstot = h->gstotD = h->gstotG = h->gstotS = h->gstotB = 0.0;
        h->gdtot = h->gdtotD = h->gdtotG = h->gdtotS = h->gdtotB = 0.0;
        return;
    }
    const auto* s = e.s;
    const DevDual gs = B4seriesConductance(s, e.vgs, e.vbs, s->rs0, s->rswmin0, h->sourceConductance);
    h->gstot = gs.v;
    h->gstotD = 0.0;
    // The slopes are stored already multiplied by the voltage vses, as current derivatives. The
    // resistance depends on vgs and vbs, so the source slope is minus the gate and body ones and
    // the drain slope is 0; the drain side below is the mirror image.
    h->gstotG = e.vses * gs.g;
    h->gstotB = e.vses * gs.b;
    h->gstotS = -e.vses * (gs.g + gs.b);
    const DevDual gd = B4seriesConductance(s, e.vgd, e.vbd, s->rd0, s->rdwmin0, h->drainConductance);
    const double T2 = e.vdes - e.vds;
    h->gdtot = gd.v;
    h->gdtotG = T2 * gd.g;
    h->gdtotB = T2 * gd.b;
    h->gdtotS = 0.0;
    h->gdtotD = -T2 * (gd.g + gd.b);
}

// Step 7 for one end: the leakage I and its slopes in the end's own
// voltage (dT1 1/T0), the gate and the body voltage vb.
inline void B4gidl(double A, double B, double C, double E, double weffCJ, double vend, double vgEff, double dvgEff,
    double vb, double offset, double T0, double* I, double* gEnd, double* gG, double* gB)
{
    const double T1 = (vend - vgEff - E + offset) / T0;
    // T1 is the field that drives the leakage, so a nonpositive one means no current. Excluding vb
    // > 0 as well keeps T6 = C - vb^3 positive, so the division below is defined.
    if (A <= 0.0 || B <= 0.0 || T1 <= 0.0 || C <= 0.0 || vb > 0.0) {
        *I = *gEnd = *gG = *gB = 0.0;
        return;
    }
    const double dT1dVd = 1.0 / T0;
    const double dT1dVg = -dvgEff / T0;
    const double T2 = B / T1;
    double Igidl, Gd, Gg;
    // From T2 = 100 on, the exponential is frozen at exp(-100) = 3.72e-44 and the current becomes
    // linear in T1. This bounds the exponent as T1 approaches 0.
    if (T2 < 100.0) {
        Igidl = A * weffCJ * T1 * std::exp(-T2);
        // The derivative of T1 exp(-B / T1) is exp(-B / T1) (1 + B / T1), written through the
        // current itself to reuse the exponential.
        const double T3 = Igidl * (1.0 + T2) / T1;
        Gd = T3 * dT1dVd;
        Gg = T3 * dT1dVg;
    } else {
        Igidl = A * weffCJ * 3.720075976e-44 * T1;
        Gd = A * weffCJ * 3.720075976e-44 * dT1dVd;
        Gg = A * weffCJ * 3.720075976e-44 * dT1dVg;
    }
    const double T4 = vb * vb;
    const double T5 = -vb * T4;
    const double T6 = C + T5;
    // The body factor T7 is -vb^3 / (C - vb^3): 0 at vb = 0 and rising towards 1 with reverse
    // bias, for example 1 / 1.5 = 0.667 at C = 0.5 and vb = -1. T8 is minus its slope in vb, hence
    // the opposite signs in gEnd and gB.
    const double T7 = T5 / T6;
    const double T8 = 3.0 * C * T4 / (T6 * T6);
    *gEnd = Gd * T7 + Igidl * T8;
    *gG = Gg * T7;
    *gB = -Igidl * T8;
    *I = Igidl * T7;
}

// Step 7 for one end in the 4.7 gidlmod form: T1 = (vend - R vg - E +
// offset) / T0; no current when A, B or T1 is not positive or C is
// negative; the body factor exp(Kb / (vb - F)), MAX_EXPL (and no body
// slope) at or above the argument 100 or when vb = F.
inline void B4gidlNewForm(const double (&p)[7], double weffCJ, double vend, double vgEff, double dvgEff, double vb,
    double offset, double T0, double* I, double* gEnd, double* gG, double* gB)
{
    const double A = p[0], B = p[1], C = p[2], E = p[3], R = p[4], Kb = p[5], F = p[6];
    const double T1 = (vend - R * vgEff - E + offset) / T0;
    if (A <= 0.0 || B <= 0.0 || T1 <= 0.0 || C < 0.0) {
        *I = *gEnd = *gG = *gB = 0.0;
        return;
    }
    const double dT1dVd = 1.0 / T0;
    const double dT1dVg = -R * dvgEff / T0;
    const double T2 = B / T1;
    double I0, dI0;
    if (T2 < 100.0) {
        I0 = A * weffCJ * T1 * std::exp(-T2);
        dI0 = I0 * (1.0 + T2) / T1;
    } else {
        I0 = A * weffCJ * 3.720075976e-44 * T1;
        dI0 = A * weffCJ * 3.720075976e-44;
    }
    const double x = vb - F;
    // An x of 0 is sent to the capped branch by choosing 100 as the argument, which avoids the
    // division. The cap 2.688e43 is exp(100).
    const double arg = x == 0.0 ? 100.0 : Kb / x;
    double T6, dT6;
    if (arg < 100.0) {
        T6 = std::exp(arg);
        // The derivative of exp(Kb / x) in x. With Kb = 1 and x = -2, T6 is exp(-0.5) = 0.607 and
        // dT6 is -0.152. The body slope gB has to be stored before gEnd, which subtracts it.
        dT6 = -T6 * Kb / (x * x);
    } else {
        T6 = 2.688117142e+43;
        dT6 = 0.0;
    }
    *I = I0 * T6;
    *gG = dI0 * dT1dVg * T6;
    *gB = I0 * dT6;
    // vb is measured from this end: its slope enters the end's with -1.
    *gEnd = dI0 * dT1dVd * T6 - *gB;
}

// Evaluates the leakage at both ends, with the effective gate voltages and slopes left in the
// instance by B4polyDepletion. The results are per finger and are scaled in B4fingerScaling.
template <class K>
void B4gateInducedLeakage(B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    double T0 = 3.0 * e.toxe;
    double offset = 0.0;
    if constexpr (K::eval.materialSelector) {
        // T0 is the oxide thickness times the ratio of substrate to oxide permittivity. The fixed
        // factor 3 takes the place of that ratio when no other material is selected.
        T0 = m->mtrlmod ? m->epsrsub * e.toxe / e.epsrox : 3.0 * e.toxe;
        offset = m->mtrlmod ? s->vfbsd : 0.0;
    }
    if constexpr (K::eval.gidlNewForm) {
        if (m->gidlmod != 0) {
            const double gisl[7] = { s->agisl, s->bgisl, s->cgisl, s->egisl, s->rgisl, s->kgisl, s->fgisl };
            const double gidl[7] = { s->agidl, s->bgidl, s->cgidl, s->egidl, s->rgidl, s->kgidl, s->fgidl };
            // The source end is paired with -vds and the gate-drain voltage on purpose: without
            // depletion, -vds - vgd equals -vgs, the gate voltage seen from the source. The drain
            // call likewise combines vds and vgs into -vgd.
            B4gidlNewForm(gisl, s->weffCJ, -e.vds, h->vgdEff, h->dvgdEffDvg, e.vbs, offset, T0, &h->igisl,
                &h->gIgislS, &h->gIgislG, &h->gIgislB);
            B4gidlNewForm(gidl, s->weffCJ, e.vds, h->vgsEff, h->dvgsEffDvg, e.vbd, offset, T0, &h->igidl,
                &h->gIgidlD, &h->gIgidlG, &h->gIgidlB);
            // Leaving here is necessary, as the older formula below would otherwise overwrite the
            // results of both ends.
            return;
        }
    }
    B4gidl(s->agidl, s->bgidl, s->cgidl, s->egidl, s->weffCJ, e.vds, h->vgsEff, h->dvgsEffDvg, e.vbd, offset, T0,
        &h->igidl, &h->gIgidlD, &h->gIgidlG, &h->gIgidlB);
    // Where separate source parameters do not exist, the source end is computed with the drain's
    // agidl set, so the two ends then differ in bias alone.
    if constexpr (K::eval.gislParameters)
        B4gidl(s->agisl, s->bgisl, s->cgisl, s->egisl, s->weffCJ, -e.vds, h->vgdEff, h->dvgdEffDvg, e.vbs, offset,
            T0, &h->igisl, &h->gIgislS, &h->gIgislG, &h->gIgislB);
    else
        B4gidl(s->agidl, s->bgidl, s->cgidl, s->egidl, s->weffCJ, -e.vds, h->vgdEff, h->dvgdEffDvg, e.vbs, offset,
            T0, &h->igisl, &h->gIgislS, &h->gIgislG, &h->gIgislB);
}

// Step 8: flat-band and oxide voltages of the tunnelling currents.
struct B4oxide {
    DevDual Voxacc, Voxdepinv;
    double vt;
};

// Splits the gate voltage drop into an accumulation part and a depletion plus inversion part for
// the tunnelling exponents. It reads VgsEff, Vbseff and Vgsteff, so the channel stage must come
// first.
template <class K>
B4oxide B4oxideVoltages(const B4eval<K>& e)
{
    const auto* s = e.s;
    B4oxide o;
    const double Vfb = e.here->vfbzb;
    const DevDual V3 = Vfb - e.VgsEff + e.Vbseff - 0.02;
    // The sign is chosen by that of Vfb, so the radicand is V3^2 + 0.08 |Vfb| and cannot become
    // negative.
    const DevDual T0 = Vfb <= 0.0 ? DEVdualSqrt(V3 * V3 - 0.08 * Vfb) : DEVdualSqrt(V3 * V3 + 0.08 * Vfb);
    const DevDual Vfbeff = Vfb - 0.5 * (V3 + T0);
    o.Voxacc = Vfb - Vfbeff;
    // In exact arithmetic Voxacc is 0.5 (V3 + T0) and not below 0; the test removes a negative
    // rounding residue together with its slopes.
    if (o.Voxacc.v < 0.0)
        o.Voxacc = DevDual(0.0);
    // What remains of the gate voltage for the depletion layer. The last branch below is the root
    // of y = k1ox sqrt(T3 - y): with k1ox = 0.5 and T3 = 0.5 it gives 0.5 (0.75 - 0.25) = 0.25,
    // and 0.5 sqrt(0.25) is also 0.25.
    const DevDual T3 = e.VgsEff - Vfbeff - e.Vbseff - e.Vgsteff;
    if (s->k1ox == 0.0)
        o.Voxdepinv = DevDual(0.0);
    else if (T3.v < 0.0)
        o.Voxdepinv = -T3;
    else
        o.Voxdepinv = s->k1ox * (DEVdualSqrt(0.25 * s->k1ox * s->k1ox + T3) - 0.5 * s->k1ox);
    o.Voxdepinv += e.Vgsteff;
    o.vt = e.model->tempmod >= 2 ? e.model->vtm0 : e.model->vtm;
    return o;
}

// igcs (drain = false) or igcd (true) from Igc and T7 = -Pigcd Vdseff; the
// bulk slope takes the T7 part times dVbseff/dVbs once more.
inline void B4channelSplit(const DevDual& Igc, const DevDual& T7, double dVbseff, bool drain, double* I, double* gG,
    double* gD, double* gB)
{
    const double t7 = T7.v;
    // The added 2e-4, with 1e-4 in the numerators, removes the 0 / 0 at t7 = 0: both shares are
    // then exactly 0.5. As t7 falls the source takes more: t7 = -1 gives about 0.368 for the
    // source and 0.264 for the drain.
    const double T8 = t7 * t7 + 2.0e-4;
    double T9 = std::exp(t7);
    double dT9 = T9;
    // Outside the limits the exponential is held constant, and its slope must be zeroed with it so
    // that df matches the value used.
    if (t7 > B4_EXP_THRESHOLD) {
        T9 = B4_MAX_EXP;
        dT9 = 0.0;
    } else if (t7 < -B4_EXP_THRESHOLD) {
        T9 = B4_MIN_EXP;
        dT9 = 0.0;
    }
    double f, df;
    if (!drain) {
        const double num = T9 - 1.0 + 1.0e-4 - t7;
        f = num / T8;
        df = ((dT9 - 1.0) * T8 - num * 2.0 * t7) / (T8 * T8);
    } else {
        const double num = t7 * T9 - (T9 - 1.0 - 1.0e-4);
        f = num / T8;
        df = ((T9 + t7 * dT9 - dT9) * T8 - num * 2.0 * t7) / (T8 * T8);
    }
    *I = Igc.v * f;
    *gG = Igc.g * f + Igc.v * df * T7.g;
    *gD = Igc.d * f + Igc.v * df * T7.d;
    *gB = Igc.b * f + Igc.v * df * T7.b * dVbseff;
}

// One overlap tunnelling current in the end's gate voltage vg, its flat
// band vfb given.
template <class S>
void B4overlapTunnelAt(const S* s, double vfb, double vg, double A, double B, double C, double aechvb, double* I,
    double* gG)
{
    const DevDual vgD = DevDual::variable(vg, 0);
    const DevDual T0 = vgD - vfb;
    // A smooth magnitude of the voltage beyond flat band, never below 0.01. The polynomial that
    // follows is (A - B V)(1 + C V) multiplied out.
    const DevDual vgsEffOv = DEVdualSqrt(T0 * T0 + 1.0e-4);
    const DevDual T5 = s->bechvbEdge * (A + (A * C - B) * vgsEffOv - B * C * vgsEffOv * vgsEffOv);
    const DevDual Ig = aechvb * (vgD * vgsEffOv) * B4clampedExp(T5);
    *I = Ig.v;
    *gG = Ig.g;
}

// One overlap tunnelling current in the end's gate voltage vg.
template <class S>
void B4overlapTunnel(const S* s, double vg, double A, double B, double C, double aechvb,
    double* I, double* gG)
{
    const DevDual vgD = DevDual::variable(vg, 0);
    const DevDual T0 = vgD - (s->vfbsd + s->vfbsdoff);
    const DevDual vgsEffOv = DEVdualSqrt(T0 * T0 + 1.0e-4);
    const DevDual T2 = vgD * vgsEffOv;
    const double T3 = A * C - B;
    const double T4 = B * C;
    const DevDual T5 = s->bechvbEdge * (A + T3 * vgsEffOv - T4 * vgsEffOv * vgsEffOv);
    // T2 carries the sign of vg, so the current changes direction with the gate voltage and is 0
    // at vg = 0. The exponent depends on the magnitude vgsEffOv instead.
    const DevDual Ig = aechvb * T2 * B4clampedExp(T5);
    *I = Ig.v;
    *gG = Ig.g;
}

// Step 9: gate-to-channel and overlap tunnelling.
template <class K>
void B4gateChannelTunnel(B4eval<K>& e, const B4oxide& o)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    // igcmod switches the overlap currents igs and igd as well as the channel ones. They must be
    // zeroed here, or values from an earlier evaluation would remain.
    if (!m->igcmod) {
        h->igcs = h->gIgcsG = h->gIgcsD = h->gIgcsB = 0.0;
        h->igcd = h->gIgcdG = h->gIgcdD = h->gIgcdB = 0.0;
        h->igs = h->gIgsG = h->gIgsS = 0.0;
        h->igd = h->gIgdG = h->gIgdD = 0.0;
        return;
    }
    const double T0 = o.vt * s->nigc;
    // With igcmod 1 the reference is the bias-independent vth0; with other nonzero values it is
    // the full Vth, which depends on the drain and body voltages.
    const DevDual x = m->igcmod == 1 ? e.VgsEff - e.type * h->vth0 : e.VgsEff - e.Vth;
    const double VxNVt = x.v / T0;
    DevDual Vaux;
    if (VxNVt > B4_EXP_THRESHOLD) {
        Vaux = x;
    } else if (VxNVt < -B4_EXP_THRESHOLD) {
        Vaux = DevDual(T0 * std::log(1.0 + B4_MIN_EXP));
    } else {
        // The logistic factor enters the gate slope only; with igcmod 2 the
        // drain and bulk slopes take the gate voltage's slope instead.
        const double ex = std::exp(VxNVt);
        Vaux.v = T0 * std::log(1.0 + ex);
        Vaux.g = e.VgsEff.g * ex / (1.0 + ex);
        Vaux.d = m->igcmod == 2 ? -e.VgsEff.g * e.Vth.d : 0.0;
        Vaux.b = m->igcmod == 2 ? -e.VgsEff.g * e.Vth.b : 0.0;
    }
    const DevDual T2 = e.VgsEff * Vaux;
    const double T3 = s->aigc * s->cigc - s->bigc;
    const double T4 = s->bigc * s->cigc;
    const DevDual T5 = s->bechvb * (s->aigc + T3 * o.Voxdepinv - T4 * o.Voxdepinv * o.Voxdepinv);
    const DevDual Igc = s->aechvb * T2 * B4clampedExp(T5);

    DevDual Pigcd;
    if (B4given<K, &B4model::pigcd>(m)) {
        Pigcd = DevDual(s->pigcd);
    } else {
        // The 1e-20 prevents a division by zero if Vgsteff is 0. When pigcd is given it is used as
        // a constant, and the split then depends on bias through Vdseff alone.
        const DevDual T12 = e.Vgsteff + 1.0e-20;
        Pigcd = s->bechvb * e.toxe / (T12 * T12) * (1.0 - 0.5 * e.Vdseff / T12);
    }
    DevDual T7 = -Pigcd * e.Vdseff;
    if constexpr (K::eval.igcSplitOnVds42) {
        if (m->versionCode < 430)
            T7 = -Pigcd * DevDual::variable(e.Vds, 1);
    }
    // Both calls must receive the same Igc and T7, so that the two shares belong to one partition
    // of the channel tunnelling current.
    B4channelSplit(Igc, T7, e.dVbseff_dVbs, false, &h->igcs, &h->gIgcsG, &h->gIgcsD, &h->gIgcsB);
    B4channelSplit(Igc, T7, e.dVbseff_dVbs, true, &h->igcd, &h->gIgcdG, &h->gIgcdD, &h->gIgcdB);

    if constexpr (K::eval.overlapTunnelSides) {
        B4overlapTunnel(s, e.vgs, s->aigs, s->bigs, s->cigs, s->aechvbEdgeS, &h->igs, &h->gIgsG);
        // The current depends on vgs alone, so its source slope is exactly minus the gate slope;
        // the drain end does the same with vgd.
        h->gIgsS = -h->gIgsG;
        B4overlapTunnel(s, e.vgd, s->aigd, s->bigd, s->cigd, s->aechvbEdgeD, &h->igd, &h->gIgdG);
        h->gIgdD = -h->gIgdG;
    } else {
        B4overlapTunnel(s, e.vgs, s->aigsd, s->bigsd, s->cigsd, s->aechvbEdge, &h->igs, &h->gIgsG);
        h->gIgsS = -h->gIgsG;
        B4overlapTunnel(s, e.vgd, s->aigsd, s->bigsd, s->cigsd, s->aechvbEdge, &h->igd, &h->gIgdG);
        h->gIgdD = -h->gIgdG;
    }
    // This replaces the igd and gate slope computed just above, so it has to stay after them, and
    // gIgdD must be derived again.
    if constexpr (K::eval.overlapTunnelDrain44) {
        // The 4.4 drain end has no vfbsdoff (0 on earlier cards anyway).
        B4overlapTunnelAt(s, s->vfbsd, e.vgd, s->aigsd, s->bigsd, s->cigsd, s->aechvbEdge, &h->igd, &h->gIgdG);
        h->gIgdD = -h->gIgdG;
    }
}

// Step 10: gate-to-body tunnelling.
template <class K>
void B4gateBodyTunnel(B4eval<K>& e, const B4oxide& o)
{
    const auto* s = e.s;
    auto* h = e.here;
    if (!e.model->igbmod) {
        h->igb = h->gIgbG = h->gIgbD = h->gIgbS = h->gIgbB = 0.0;
        return;
    }
    const double Vfb = h->vfbzb;
    const DevDual Vgb = e.VgsEff - e.Vbseff;
    const double T11 = 4.97232e-7 * s->weff * s->leff * s->toxRatio;
    const double T12 = -7.45669e11 * e.toxe;

    // The auxiliary voltage of the accumulation part: it follows Vfb - Vgb when the gate is well
    // below flat band and fades to a small floor otherwise. VauxInv does the same for the
    // inversion part once Voxdepinv exceeds eigbinv.
    const DevDual VauxAcc = B4softPlus(-e.VgsEff + e.Vbseff + Vfb, o.vt * s->nigbacc);
    const DevDual T5a
        = T12 * (s->aigbacc + (s->aigbacc * s->cigbacc - s->bigbacc) * o.Voxacc - s->bigbacc * s->cigbacc * o.Voxacc * o.Voxacc);
    const DevDual Igbacc = T11 * (Vgb * VauxAcc) * B4clampedExp(T5a);

    const DevDual VauxInv = B4softPlus(o.Voxdepinv - s->eigbinv, o.vt * s->nigbinv);
    const DevDual T5i = 1.31724 * T12
        * (s->aigbinv + (s->aigbinv * s->cigbinv - s->bigbinv) * o.Voxdepinv
            - s->bigbinv * s->cigbinv * o.Voxdepinv * o.Voxdepinv);
    const DevDual Igbinv = 0.7561 * T11 * (Vgb * VauxInv) * B4clampedExp(T5i);

    const DevDual Igb = Igbinv + Igbacc;
    h->igb = Igb.v;
    h->gIgbG = Igb.g;
    // The accumulation part is built from VgsEff, Vbseff and Voxacc, none of which has a drain
    // slope, so the inversion part supplies the whole one.
    h->gIgbD = Igbinv.d;
    h->gIgbB = Igb.b;
}

// Step 11: the finger multiplication and the remaining terminal slopes.
template <class K>
void B4fingerScaling(B4eval<K>& e)
{
    auto* h = e.here;
    double cdrain = e.cdrain.v;
    const double nf = h->nf;
    if (nf != 1.0) {
        cdrain *= nf;
        // Quantities computed per finger are multiplied here. The gcrg fields are absent because
        // B4gateResistance applied nf itself. A second call on the same results would multiply
        // them again.
        for (double* x : { &h->gds, &h->gm, &h->gmbs, &h->idovVds, &h->gIsubB, &h->gIsubG, &h->gIsubD, &h->isub,
                 &h->igidl, &h->gIgidlD, &h->gIgidlG, &h->gIgidlB, &h->igisl, &h->gIgislS, &h->gIgislG, &h->gIgislB,
                 &h->igcs, &h->gIgcsG, &h->gIgcsD, &h->gIgcsB, &h->igcd, &h->gIgcdG, &h->gIgcdD, &h->gIgcdB, &h->igs,
                 &h->gIgsG, &h->gIgsS, &h->igd, &h->gIgdG, &h->gIgdD, &h->igb, &h->gIgbG, &h->gIgbD, &h->gIgbB })
            *x *= nf;
    }
    // The remaining slopes close each sum to zero. They are taken after the multiplication, so
    // they already include nf and must not be added to the list above.
    h->gIgidlS = -(h->gIgidlD + h->gIgidlG + h->gIgidlB);
    h->gIgislD = -(h->gIgislS + h->gIgislG + h->gIgislB);
    h->gIgbS = -(h->gIgbD + h->gIgbG + h->gIgbB);
    h->gIgcsS = -(h->gIgcsD + h->gIgcsG + h->gIgcsB);
    h->gIgcdS = -(h->gIgcdG + h->gIgcdD + h->gIgcdB);
    h->id = cdrain;
    // The dual keeps just its value from here on; the slopes of the drain current live in h->gm,
    // h->gds and h->gmbs.
    e.cdrain = DevDual(cdrain);
}


// The trap-assisted tunnelling of a 4.4 card: the form of B4tatFactor but
// the near-trap branch on Vt - V < 0.001, the emission factors the
// source's.
inline void B4tatFactor44(double v, double Vts, double N, double* Tk, double* dTk)
{
    double e;
    if (Vts - v < 0.001) {
        B4limitedExp(-1000.0 * v / N, Tk, &e);
        *dTk = e * 1000.0 / N;
    } else {
        const double T9 = 1.0 / (Vts - v);
        B4limitedExp(-v * Vts * T9 / N, Tk, &e);
        *dTk = e * (Vts / N) * (T9 + v * T9 * T9);
    }
}

// Adds the bottom, sidewall and gate-edge tunnelling terms to both junctions. It accumulates into
// ibs, gbs, ibd and gbd, so B4diodeCurrent must have set them first.
template <class K>
void B4trapAssisted44(B4eval<K>& e)
{
    const auto* m = e.model;
    auto* h = e.here;
    const double v0 = m->vtm0;
    const struct {
        double v, vts, n, i0;
        bool source;
    } parts[] = {
        { e.vbsJct, m->vtss, v0 * m->njtsTemp, h->sjctTempRevSatCur, true },
        { e.vbdJct, m->vtsd, v0 * m->njtsTemp, h->djctTempRevSatCur, false },
        { e.vbsJct, m->vtssws, v0 * m->njtsswTemp, h->sswTempRevSatCur, true },
        { e.vbdJct, m->vtsswd, v0 * m->njtsswTemp, h->dswTempRevSatCur, false },
        { e.vbsJct, m->vtsswgs, v0 * m->njtsswgTemp, h->sswgTempRevSatCur, true },
        { e.vbdJct, m->vtsswgd, v0 * m->njtsswgTemp, h->dswgTempRevSatCur, false },
    };
    for (const auto& p : parts) {
        double T = 0.0, dT = 0.0;
        B4tatFactor44(p.v, p.vts, p.n, &T, &dT);
        (p.source ? h->gbs : h->gbd) += p.i0 * dT;
        (p.source ? h->ibs : h->ibd) -= p.i0 * (T - 1.0);
    }
}

// Computes both junction diodes from the terminal-frame voltages, then adds the tunnelling terms.
// The areas, perimeters and nf are already in the saturation currents, so B4fingerScaling leaves
// these results alone.
template <class K>
void B4junctionCurrents(B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    const double gmin = e.circuit->gmin;
    B4diode src { m->vtm * m->njs, 0.0, m->bvs, m->xjbvs, h->xExpBVS, h->vjsmFwd, h->vjsmRev, h->ivjsmFwd,
        h->ivjsmRev, h->sslpFwd, h->sslpRev };
    // An empty junction gets 1e-14 where the trait asks for it. Otherwise isat stays at its
    // initial 0 and B4diodeCurrent returns the gmin part alone.
    if (K::eval.emptyJunctionIsat && h->aseff <= 0.0 && h->pseff <= 0.0)
        src.isat = 1.0e-14;
    else if (h->aseff > 0.0 || h->pseff > 0.0)
        src.isat = h->aseff * m->sJctTempSatCurDensity + h->pseff * m->sJctSidewallTempSatCurDensity
            + s->weffCJ * h->nf * m->sJctGateSidewallTempSatCurDensity;
    B4diode drn { m->vtm * m->njd, 0.0, m->bvd, m->xjbvd, h->xExpBVD, h->vjdmFwd, h->vjdmRev, h->ivjdmFwd,
        h->ivjdmRev, h->dslpFwd, h->dslpRev };
    if (K::eval.emptyJunctionIsat && h->adeff <= 0.0 && h->pdeff <= 0.0)
        drn.isat = 1.0e-14;
    else if (h->adeff > 0.0 || h->pdeff > 0.0)
        drn.isat = h->adeff * m->dJctTempSatCurDensity + h->pdeff * m->dJctSidewallTempSatCurDensity
            + s->weffCJ * h->nf * m->dJctGateSidewallTempSatCurDensity;
    if constexpr (K::eval.drainBreakdown44) {
        // Before 4.4 the drain of diomod 2 takes the source's breakdown term.
        if (m->versionCode < 440 && m->diomod == 2)
            drn.xExpBV = h->xExpBVS;
    }
    B4diodeCurrent(m->diomod, src, e.vbsJct, gmin, &h->ibs, &h->gbs);
    B4diodeCurrent(m->diomod, drn, e.vbdJct, gmin, &h->ibd, &h->gbd);
    if constexpr (K::eval.trapAssisted44) {
        if (m->versionCode == 440)
            B4trapAssisted44(e);
        return; // none before 4.4
    }

    double T1, T2, T3, T4, T5, T6, dT1, dT2, dT3, dT4, dT5, dT6;
    B4tatFactor(e.vbsJct, m->vtss, m->vtm0 * m->njtsTemp, &T1, &dT1);
    // The drain starts with the source's emission coefficients and switches to its own set where
    // the model variant has one.
    double njtsd = m->njtsTemp, njtsswd = m->njtsswTemp, njtsswgd = m->njtsswgTemp;
    if constexpr (K::eval.drainTatCoefficients) {
        njtsd = m->njtsdTemp;
        njtsswd = m->njtsswdTemp;
        njtsswgd = m->njtsswgdTemp;
    }
    B4tatFactor(e.vbdJct, m->vtsd, m->vtm0 * njtsd, &T2, &dT2);
    B4tatFactor(e.vbsJct, m->vtssws, m->vtm0 * m->njtsswTemp, &T3, &dT3);
    B4tatFactor(e.vbdJct, m->vtsswd, m->vtm0 * njtsswd, &T4, &dT4);
    B4tatFactor(e.vbsJct, m->vtsswgs, m->vtm0 * m->njtsswgTemp, &T5, &dT5);
    B4tatFactor(e.vbdJct, m->vtsswgd, m->vtm0 * njtsswgd, &T6, &dT6);
    h->gbs += h->sjctTempRevSatCur * dT1 + h->sswTempRevSatCur * dT3 + h->sswgTempRevSatCur * dT5;
    // Subtracting T - 1 makes the contribution 0 at zero bias. Under reverse bias T exceeds 1, so
    // the term adds to the negative junction current.
    h->ibs -= h->sjctTempRevSatCur * (T1 - 1.0) + h->sswTempRevSatCur * (T3 - 1.0) + h->sswgTempRevSatCur * (T5 - 1.0);
    h->gbd += h->djctTempRevSatCur * dT2 + h->dswTempRevSatCur * dT4 + h->dswgTempRevSatCur * dT6;
    h->ibd -= h->djctTempRevSatCur * (T2 - 1.0) + h->dswTempRevSatCur * (T4 - 1.0) + h->dswgTempRevSatCur * (T6 - 1.0);
}

// Runs after the channel stage and ends with the finger scaling, which must come last because it
// multiplies the currents the earlier calls have stored.
template <class K>
void B4leakageCurrents(B4eval<K>& e)
{
    B4gateResistance(e);
    B4seriesConductances(e);
    B4gateInducedLeakage(e);
    if (e.model->igcmod || e.model->igbmod) {
        const B4oxide o = B4oxideVoltages(e);
        B4gateChannelTunnel(e, o);
        B4gateBodyTunnel(e, o);
    } else {
        // With both switches off the two functions return after zeroing their outputs, so the
        // empty oxide voltages are not read; the calls are still needed to clear old values.
        B4oxide none {};
        B4gateChannelTunnel(e, none);
        B4gateBodyTunnel(e, none);
    }
    B4fingerScaling(e);
}
