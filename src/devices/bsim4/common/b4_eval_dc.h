// The channel stage of a BSIM4 evaluation: effective body bias,
// threshold voltage, poly depletion, gate overdrive, width, series
// resistance, bulk charge factor, mobility, saturation and effective drain
// voltages, output resistance, the drain and substrate currents. Every
// quantity is a DevDual in the mode-frame Vgs, Vds, Vbs, so that gm, gds
// and gmbs are the exact derivatives of the formulas as written; the
// places where the model fixes another slope say so.
#pragma once

#include "devices/bsim4/common/b4_eval.h"

#include "devices/bsim4/common/b4_depletion.h"
#include "devices/bsim4/common/b4_tables.h"
#include "devices/common/dev_param.h"

#include <cmath>


// x < -0.5 smoothly bounded: 1 + x above, (1 + 3x) / (3 + 8x) below.
inline DevDual B4lowerBound(const DevDual& x)
{
    // The branches meet at x = -0.5 with value 0.5 and slope 1, and the lower one flattens towards
    // 3/8: x = -1 gives -2 / -5 = 0.4. The result therefore stays positive, which matters because
    // B4threshold divides by lt1 and ltw and B4overdrive divides by n.
    return x.v >= -0.5 ? 1.0 + x : (1.0 + 3.0 * x) / (3.0 + 8.0 * x);
}

// exp(T1) / ((exp(T1) - 1)^2 + 2 exp(T1) MIN_EXP), its large-argument
// constant above 34.
inline DevDual B4theta(const DevDual& t0)
{
    if (t0.v < B4_EXP_THRESHOLD) {
        const DevDual t1 = DEVdualExp(t0);
        const DevDual t2 = t1 - 1.0;
        // The B4_MIN_EXP term keeps the denominator above 0 at t0 = 0, where t2 vanishes; the
        // result is then 1 / (2 B4_MIN_EXP), large but finite.
        return t1 / (t2 * t2 + 2.0 * t1 * B4_MIN_EXP);
    }
    return DevDual(1.0 / (B4_MAX_EXP - 2.0));
}

// Steps 2 and 3 of a 4.2 card (bodyBias42): the first smoothing, Vbseff
// at least Vbs, and Phis = phi^2 / (phi + Vbseff) with sqrt(Phis) =
// phi^1.5 / (phi + Vbseff / 2) above 0, phi - Vbseff below.
template <class K>
void B4bodyBias42(B4eval<K>& e)
{
    const auto* s = e.s;
    const auto* h = e.here;
    const DevDual Vbs = DevDual::variable(e.Vbs, 2);
    // A smooth maximum of Vbs and the negative bound vbsc, built so that zero bias is kept: with
    // vbsc = -3 and Vbs = 0, T0 = 2.999, T1 = sqrt(8.994001 + 0.012) = 3.001, and Vbseff = -3 + 3
    // = 0. A positive vbsc could make the radicand negative.
    const DevDual T0 = Vbs - h->vbsc - 0.001;
    const DevDual T1 = DEVdualSqrt(T0 * T0 - 0.004 * h->vbsc);
    // Both forms are algebraically equal. The second replaces T0 + T1 by -0.004 vbsc / (T1 - T0),
    // because for a strongly negative T0 the sum would cancel to a few digits.
    DevDual Vbseff = T0.v >= 0.0 ? h->vbsc + 0.5 * (T0 + T1) : h->vbsc * (1.0 - 0.002 / (T1 - T0));
    // For positive Vbs the smoothing ends slightly low: vbsc = -3 and Vbs = 1 give 0.99975.
    // Assigning the whole dual also sets the slope to that of Vbs, so value and derivative stay
    // consistent.
    if (Vbseff.v < Vbs.v)
        Vbseff = Vbs;
    e.Vbseff = Vbseff;
    e.dVbseff_dVbs = Vbseff.b;
    // The two forms of Phis meet at phi with slope -1 at Vbseff = 0. The quotient form keeps Phis
    // and its root positive under forward body bias, where phi - Vbseff could reach 0 and make the
    // root and its slope fail.
    if (Vbseff.v > 0.0) {
        e.Phis = s->phi * s->phi / (s->phi + Vbseff);
        e.sqrtPhis = s->phiSqrtPhi / (s->phi + 0.5 * Vbseff);
    } else {
        e.Phis = s->phi - Vbseff;
        e.sqrtPhis = DEVdualSqrt(e.Phis);
    }
    e.Xdep = s->xdep0 * e.sqrtPhis / s->sqrtPhi;
}

// Steps 1 to 3: material, effective body bias and depletion.
template <class K>
void B4bodyBias(B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    const auto* h = e.here;
    e.epsrox = m->epsrox;
    e.toxe = m->toxe;
    e.epssub = B4_EPSSI;
    if constexpr (K::eval.materialSelector) {
        if (m->mtrlmod) {
            e.epsrox = 3.9;
            e.toxe = m->eot;
            e.epssub = m->epsrsub * B4_EPS0;
        }
    }
    if constexpr (K::eval.bodyBias42) {
        // The older path fills Vbseff, its slope, Phis, sqrtPhis and Xdep itself, so it must
        // return here; falling through would replace them with the twice-smoothed values.
        if (m->versionCode < 430) {
            B4bodyBias42(e);
            return;
        }
    }
    const DevDual Vbs = DevDual::variable(e.Vbs, 2);
    DevDual T0 = Vbs - h->vbsc - 0.001;
    DevDual T1 = DEVdualSqrt(T0 * T0 - 0.004 * h->vbsc);
    DevDual Vbseff = T0.v >= 0.0 ? h->vbsc + 0.5 * (T0 + T1) : h->vbsc * (1.0 - 0.002 / (T1 - T0));
    const double T9 = 0.95 * s->phi;
    // The second smoothing caps Vbseff below 0.95 phi, so Phis stays above 0.05 phi and both its
    // square root and the later divisions by Xdep are defined. Zero is again kept: phi = 0.8 gives
    // T9 = 0.76, T0 = 0.759, T1 = 0.761 and Vbseff = 0.76 - 0.76 = 0.
    T0 = T9 - Vbseff - 0.001;
    T1 = DEVdualSqrt(T0 * T0 + 0.004 * T9);
    e.Vbseff = T9 - 0.5 * (T0 + T1);
    e.dVbseff_dVbs = e.Vbseff.b;
    e.Phis = s->phi - e.Vbseff;
    e.sqrtPhis = DEVdualSqrt(e.Phis);
    e.Xdep = s->xdep0 * e.sqrtPhis / s->sqrtPhi;
}

// Step 4: the threshold voltage and the subthreshold swing.
template <class K>
void B4threshold(B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    const DevDual Vds = DevDual::variable(e.Vds, 1);
    const DevDual& Vbseff = e.Vbseff;
    const DevDual T3x = DEVdualSqrt(e.Xdep);
    const double V0 = s->vbi - s->phi;

    const DevDual lt1 = m->factor1 * T3x * B4lowerBound(s->dvt2 * Vbseff);
    const DevDual ltw = m->factor1 * T3x * B4lowerBound(s->dvt2w * Vbseff);
    // Theta0 is kept apart from dvt0 because it serves twice: scaled by dvt0 it gives the
    // short-channel shift of Vth, and unscaled it weights the cdsc terms of the swing factor n
    // below.
    const DevDual Theta0 = B4theta(s->dvt1 * s->leff / lt1);
    const DevDual thetavth = s->dvt0 * Theta0;
    h->thetavth = thetavth.v;
    const DevDual Delt_vth = thetavth * V0;
    const DevDual T5 = B4theta(s->dvt1w * s->weff * s->leff / ltw);
    const DevDual T2 = s->dvt0w * T5 * V0;

    // The ratio is 0 when the circuit runs at tnom, so the kt1, kt1l and kt2 terms of T1 vanish
    // there.
    const double TempRatio = e.circuit->temp / m->tnom - 1.0;
    const DevDual T1 = s->k1ox * (std::sqrt(1.0 + s->lpe0 / s->leff) - 1.0) * s->sqrtPhi
        + (s->kt1 + s->kt1l / s->leff + s->kt2 * Vbseff) * TempRatio;
    e.Vth_NarrowW = e.toxe * s->phi / (s->weff + s->w0);

    DevDual T3 = h->eta0 + s->etab * Vbseff;
    // Keeps the drain-induced lowering coefficient positive. Both forms give 1e-4 with slope 1 at
    // the limit, and the lower one levels off at 5e-5: a coefficient of 0 becomes 2e-4 / 3 =
    // 6.7e-5.
    if (T3.v < 1.0e-4)
        T3 = (2.0e-4 - T3) / (3.0 - 2.0e4 * T3);
    const DevDual DIBL_Sft = T3 * s->theta0vb0 * Vds;
    e.Lpe_Vb = std::sqrt(1.0 + s->lpeb / s->leff);

    DevDual Vth = e.type * h->vth0 + (s->k1ox * e.sqrtPhis - s->k1 * s->sqrtPhi) * e.Lpe_Vb - h->k2ox * Vbseff
        - Delt_vth - T2 + (s->k3 + s->k3b * Vbseff) * e.Vth_NarrowW + T1 - DIBL_Sft;

    const DevDual tmp1 = e.epssub / e.Xdep;
    h->nstar = (m->vtm / B4_CHARGE * (m->coxe + tmp1 + s->cit)).v;
    const DevDual tmp4 = (s->nfactor * tmp1 + (s->cdsc + s->cdscb * Vbseff + s->cdscd * Vds) * Theta0 + s->cit) / m->coxe;
    // n has to be ready before the dvtp0 shift below, which scales with it, and it is reused by
    // B4overdrive.
    e.n = B4lowerBound(tmp4);

    if (s->dvtp0 > 0.0) {
        const DevDual T0 = -s->dvtp1 * Vds;
        const DevDual T2p = T0.v < -B4_EXP_THRESHOLD ? DevDual(B4_MIN_EXP) : DEVdualExp(T0);
        // T3p exceeds leff, so the logarithm is negative and subtracting n T4 raises Vth. For
        // positive dvtp1 the rise shrinks with Vds: leff = 100 and dvtp0 = 10 in the same unit
        // give vt ln 1.2 = 0.182 vt at Vds = 0, falling towards vt ln 1.1 = 0.095 vt.
        const DevDual T3p = s->leff + s->dvtp0 * (1.0 + T2p);
        const double vt = m->tempmod >= 2 ? m->vtm0 : m->vtm;
        const DevDual T4 = vt * DEVdualLog(s->leff / T3p);
        Vth = Vth - e.n * T4;
    }
    if constexpr (K::eval.dvtp2Shift) {
        // The second drain-induced shift: dvtp2factor (T0 - 1) / (T0 + 1)
        // with T0 = DEXP(2 dvtp4 Vds), dvtp2factor tanh(dvtp4 Vds).
        if (s->dvtp4 != 0.0 && s->dvtp2factor != 0.0) {
            const DevDual x = 2.0 * s->dvtp4 * Vds;
            DevDual T0;
            if (x.v > B4_EXP_THRESHOLD)
                T0 = B4_MAX_EXP * (x - (B4_EXP_THRESHOLD - 1.0));
            else if (x.v < -B4_EXP_THRESHOLD)
                T0 = DevDual(B4_MIN_EXP);
            else
                T0 = DEVdualExp(x);
            Vth = Vth - s->dvtp2factor * (T0 - 1.0) / (T0 + 1.0);
        }
    }
    e.Vth = Vth;
    h->vth = Vth.v;
}

// Step 5: poly depletion of the gate (terminal frame, both ends), the
// mode-frame Vgs_eff and Vgst.
template <class K>
void B4polyDepletion(B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    // Both ends are computed whatever the mode, because B4gateInducedLeakage later reads vgsEff
    // and vgdEff with their slopes. The mode matters just for which of the two becomes the
    // mode-frame VgsEff.
    const double phiArg = h->vfb + s->phi;
    if constexpr (K::eval.materialSelector) {
        const double epsgate = m->mtrlmod ? m->epsrgate * B4_EPS0 : B4_EPSSI;
        BSIM4gateDepletion(&h->dvgsEffDvg, &h->vgsEff, phiArg, s->ngate, epsgate, m->coxe, e.vgs);
        BSIM4gateDepletion(&h->dvgdEffDvg, &h->vgdEff, phiArg, s->ngate, epsgate, m->coxe, e.vgd);
    } else {
        BSIM4v4gateDepletion(&h->dvgsEffDvg, &h->vgsEff, phiArg, s->ngate, m->coxe, e.vgs);
        BSIM4v4gateDepletion(&h->dvgdEffDvg, &h->vgdEff, phiArg, s->ngate, m->coxe, e.vgd);
    }
    // The gate slot is the one nonzero slope here; the dependence of Vgst on Vds and Vbs enters
    // through Vth in the next line.
    e.VgsEff = h->modeSign > 0 ? DevDual(h->vgsEff, h->dvgsEffDvg, 0.0, 0.0) : DevDual(h->vgdEff, h->dvgdEffDvg, 0.0, 0.0);
    e.Vgst = e.VgsEff - e.Vth;
}

// Step 6: the effective gate overdrive, smooth from subthreshold to strong
// inversion.
template <class K>
void B4overdrive(B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    e.Vtm = m->vtm;
    const DevDual T0 = e.n * e.Vtm;
    DevDual T2 = s->mstar * e.Vgst / T0;
    DevDual T10;
    // T10 is n Vtm ln(1 + exp(T2)). Above the threshold it is replaced by its asymptote, which
    // avoids overflow; below it the logarithm is held at a constant, so Vgst stops contributing a
    // slope while n still does.
    if (T2.v > B4_EXP_THRESHOLD)
        T10 = s->mstar * e.Vgst;
    else if (T2.v < -B4_EXP_THRESHOLD)
        T10 = e.n * e.Vtm * std::log(1.0 + B4_MIN_EXP);
    else
        T10 = e.n * e.Vtm * DEVdualLog(1.0 + DEVdualExp(T2));
    // The exponent in T9 carries the share 1 - mstar of Vgst that T10 leaves out. Far below
    // threshold T10 / T9 thus varies as exp((Vgst - voffcbn) / (n Vtm)), independent of mstar; far
    // above it T9 tends to mstar, which cancels the one in T10 and leaves Vgsteff = Vgst.
    const DevDual T1 = s->voffcbn - (1.0 - s->mstar) * e.Vgst;
    T2 = T1 / T0;
    DevDual T9;
    if (T2.v < -B4_EXP_THRESHOLD)
        T9 = s->mstar + e.n * (m->coxe * B4_MIN_EXP / s->cdep0);
    else if (T2.v > B4_EXP_THRESHOLD)
        T9 = s->mstar + e.n * (m->coxe * B4_MAX_EXP / s->cdep0);
    else
        T9 = s->mstar + e.n * (m->coxe / s->cdep0) * DEVdualExp(T2);
    e.Vgsteff = T10 / T9;
    e.here->vgsteff = e.Vgsteff.v;
}

// Steps 7 to 9: effective width, channel series resistance and the bulk
// charge factor.
template <class K>
void B4widthAndBulk(B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    DevDual Weff = s->weff - 2.0 * (s->dwg * e.Vgsteff + s->dwb * (e.sqrtPhis - s->sqrtPhi));
    // Keeps the width positive for the divisions that follow. The forms meet at 2e-8 with slope 1,
    // and the lower one tends to 1e-8: a computed width of 0 becomes 2e-8 * 4 / 6 = 1.33e-8.
    if (Weff.v < 2.0e-8)
        Weff = 2.0e-8 * (4.0e-8 - Weff) / (6.0e-8 - 2.0 * Weff);
    e.Weff = Weff;

    if (m->rdsmod == 1) {
        // With rdsmod 1 the resistance is left to the terminal conductances of
        // B4seriesConductances. The exact 0 is also tested in B4saturationStage to choose the
        // simple Vdsat formula.
        e.Rds = DevDual(0.0);
    } else {
        const DevDual T0 = 1.0 + s->prwg * e.Vgsteff;
        const DevDual T1 = s->prwb * (e.sqrtPhis - s->sqrtPhi);
        const DevDual T2 = 1.0 / T0 + T1;
        // Half of T3 is a smooth, strictly positive version of T2, so bias cannot turn the
        // resistance term negative. With Vgsteff = 0 and no body shift T2 is 1 and the factor is
        // 0.5 (1 + sqrt(1.01)) = 1.0025.
        const DevDual T3 = T2 + DEVdualSqrt(T2 * T2 + 0.01);
        e.Rds = s->rdswmin0 + 0.5 * s->rds0 * T3;
        if constexpr (K::eval.grdswPerFinger)
            h->grdsw = e.Rds.v > 0.0 ? h->nf / e.Rds.v : 0.0;
        else
            h->grdsw = e.Rds.v > 0.0 ? 1.0 / e.Rds.v : 0.0;
        if constexpr (K::eval.grdswPerFinger43) {
            if (m->versionCode == 430)
                h->grdsw *= h->nf;
        }
    }

    const DevDual T9a = 0.5 * s->k1ox * e.Lpe_Vb / e.sqrtPhis;
    const DevDual T1 = T9a + h->k2ox - s->k3b * e.Vth_NarrowW;
    const DevDual T9 = DEVdualSqrt(s->xj * e.Xdep);
    const DevDual tmp1 = s->leff + 2.0 * T9;
    const DevDual T5 = s->leff / tmp1;
    const DevDual tmp2 = s->a0 * T5;
    const DevDual T2 = tmp2 + s->b0 / (s->weff + s->b1);
    DevDual Abulk0 = 1.0 + T1 * T2;
    // Abulk must be taken from Abulk0 before the floor below changes it, since the two are floored
    // separately. That floor joins at 0.1 with slope 1 and tends to 0.05, so 0 becomes 0.2 / 3 =
    // 0.067.
    DevDual Abulk = Abulk0 - T1 * s->ags * s->a0 * T5 * T5 * T5 * e.Vgsteff;
    if (Abulk0.v < 0.1)
        Abulk0 = (0.2 - Abulk0) / (3.0 - 20.0 * Abulk0);
    if (Abulk.v < 0.1)
        Abulk = (0.2 - Abulk) / (3.0 - 20.0 * Abulk);
    // Stored before the keta factor T0 is applied, so h->abulk differs from e.Abulk whenever keta
    // Vbseff is not 0.
    h->abulk = Abulk.v;
    const DevDual T2k = s->keta * e.Vbseff;
    // The factor 1 / (1 + x) would blow up at x = -1. At x = -0.9 both forms give 10 with slope
    // -100, and the second one then approaches 20 instead.
    const DevDual T0 = T2k.v >= -0.9 ? 1.0 / (1.0 + T2k) : (17.0 + 20.0 * T2k) / (0.8 + T2k);
    e.Abulk = Abulk * T0;
    e.Abulk0 = Abulk0 * T0;
}

// Step 10 in the 4.5 forms: T0 = Vgsteff + 2 Vth and T3 = T0 / toxe with
// no smoothing of Vth and no offset T14, and no mobmod 3. The derivatives
// are the model's own: the Vth^2 factor of the ud term is held constant
// (its slope through Vds and Vbs is left out), and in mobmod 2 the slope
// of the ud term in Vgsteff is -2 T4 / T0 with T0 divided by toxe once.
template <class K>
void B4mobility45(B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    const DevDual& Vth = e.Vth;
    const DevDual& Vgsteff = e.Vgsteff;
    const double vth2 = Vth.v * Vth.v;
    DevDual Denomi0;
    if (m->mobmod == 0) {
        const DevDual T0 = Vgsteff + 2.0 * Vth;
        const DevDual T2 = s->ua + s->uc * e.Vbseff;
        const DevDual T3 = T0 / e.toxe;
        const DevDual T6 = s->ud * vth2 / (T3 * T3);
        Denomi0 = T3 * (T2 + s->ub * T3) + T6;
    } else if (m->mobmod == 1) {
        const DevDual T0 = Vgsteff + 2.0 * Vth;
        const DevDual T2 = 1.0 + s->uc * e.Vbseff;
        const DevDual T3 = T0 / e.toxe;
        const DevDual T4 = T3 * (s->ua + s->ub * T3);
        const DevDual T11 = s->ud * vth2 / (T3 * T3);
        Denomi0 = T4 * T2 + T11;
    } else {
        // D = T1 T2 + T4: dD/dVgsteff = T2 T1 eu / (T0 toxe) - 2 T4 / T0,
        // dD/dVbseff = uc T1, nothing through Vds.
        const double T0 = (Vgsteff.v + h->vtfbphi1) / e.toxe;
        const double T1 = std::exp(s->eu * std::log(T0));
        const double T2 = s->ua + s->uc * e.Vbseff.v;
        const double T3 = T0 / e.toxe;
        const double T4 = s->ud * vth2 / (T3 * T3);
        const double dDdVgsteff = T2 * T1 * s->eu / (T0 * e.toxe) - 2.0 * T4 / T0;
        const double dDdVbseff = s->uc * T1;
        // This branch works on plain values, so the dual is assembled by the chain rule from the
        // two partial slopes and the slopes of Vgsteff and Vbseff.
        Denomi0 = DevDual(T1 * T2 + T4, dDdVgsteff * Vgsteff.g + dDdVbseff * e.Vbseff.g,
            dDdVgsteff * Vgsteff.d + dDdVbseff * e.Vbseff.d, dDdVgsteff * Vgsteff.b + dDdVbseff * e.Vbseff.b);
    }
    // Both forms give 0.2 with slope 1 at Denomi0 = -0.8, and the lower one tends to 0.1. The
    // mobility therefore stays finite and below ten times u0temp however negative the fitted terms
    // become.
    const DevDual Denomi = Denomi0.v >= -0.8 ? 1.0 + Denomi0 : (0.6 + Denomi0) / (7.0 + 10.0 * Denomi0);
    e.ueff = h->u0temp / Denomi;
    h->ueff = e.ueff.v;
}

// Step 10: the effective mobility by mobmod.
template <class K>
void B4mobility(B4eval<K>& e)
{
    if constexpr (!K::eval.mobility46) {
        B4mobility45(e);
        return;
    } else {
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    double T14 = m->mtrlmod ? 2.0 * e.type * (m->phig - m->easub - 0.5 * m->eg0 + 0.45) : 0.0;
    if constexpr (K::eval.mobilityOffsetCompat) {
        if (m->mtrlcompatmod != 0)
            T14 = 0.0;
    }
    const DevDual& Vth = e.Vth;
    const DevDual& Vgsteff = e.Vgsteff;
    DevDual Denomi0;
    if (m->mobmod == 3) {
        const DevDual T0 = (Vgsteff + h->vtfbphi1) * 1.0e-8 / e.toxe / 6.0;
        const DevDual T1 = DEVdualExp(s->eu * DEVdualLog(T0));
        // The base is 1 when Vgsteff equals vgsteffVth, so the ud term has its full weight there;
        // for positive ucs it fades as the overdrive grows.
        const DevDual T10 = DEVdualExp(s->ucs * DEVdualLog(0.5 + 0.5 * Vgsteff / s->vgsteffVth));
        Denomi0 = T1 * (s->ua + s->uc * e.Vbseff) + s->ud / T10;
    } else {
        // T12 is a smooth magnitude of Vth, at least 0.01, so Vgsteff + 2 T12 cannot reach 0 when
        // Vth is zero or negative. The ud term multiplies by Vth twice, hence it vanishes at Vth =
        // 0.
        const DevDual T12 = DEVdualSqrt(Vth * Vth + 0.0001);
        const DevDual T9 = 1.0 / (Vgsteff + 2.0 * T12);
        const DevDual T10 = T9 * e.toxe;
        const DevDual T8 = s->ud * T10 * T10 * Vth;
        const DevDual T6 = T8 * Vth;
        if (m->mobmod == 0) {
            const DevDual T3 = (Vgsteff + 2.0 * Vth - T14) / e.toxe;
            Denomi0 = T3 * (s->ua + s->uc * e.Vbseff + s->ub * T3) + T6;
        } else if (m->mobmod == 1) {
            const DevDual T3 = (Vgsteff + 2.0 * Vth - T14) / e.toxe;
            Denomi0 = T3 * (s->ua + s->ub * T3) * (1.0 + s->uc * e.Vbseff) + T6;
        } else {
            const DevDual T0 = (Vgsteff + h->vtfbphi1) / e.toxe;
            Denomi0 = DEVdualExp(s->eu * DEVdualLog(T0)) * (s->ua + s->uc * e.Vbseff) + T6;
        }
    }
    const DevDual Denomi = Denomi0.v >= -0.8 ? 1.0 + Denomi0 : (0.6 + Denomi0) / (7.0 + 10.0 * Denomi0);
    e.ueff = h->u0temp / Denomi;
    h->ueff = e.ueff.v;
    }
}

// What steps 11 to 15 pass on to the current.
struct B4saturation {
    DevDual Esat, EsatL, WVCoxRds, Lambda, Vgst2Vtm, Vasat;
};

// Steps 11 to 15: saturation field and voltage, effective drain voltage,
// velocity overshoot and Vasat.
template <class K>
B4saturation B4saturationStage(B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    B4saturation r;
    r.Esat = 2.0 * h->vsattemp / e.ueff;
    r.EsatL = r.Esat * s->leff;
    h->esatL = r.EsatL.v;
    const DevDual WVCox = e.Weff * h->vsattemp * m->coxe;
    r.WVCoxRds = WVCox * e.Rds;
    if (s->a1 == 0.0) {
        r.Lambda = DevDual(s->a2);
    } else if (s->a1 > 0.0) {
        const double T0 = 1.0 - s->a2;
        // Lambda equals a2 at Vgsteff = 0 and is smoothly held below 1 as it rises. With a2 = 0.8,
        // T0 = 0.2, T1 = 0.1999 and T2 = 0.2001, so Lambda = 1 - 0.2 = 0.8.
        const DevDual T1 = T0 - s->a1 * e.Vgsteff - 0.0001;
        const DevDual T2 = DEVdualSqrt(T1 * T1 + 0.0004 * T0);
        r.Lambda = s->a2 + T0 - 0.5 * (T1 + T2);
    } else {
        // The mirrored case: Lambda starts from a2 and falls with the overdrive, but stays above 0
        // for positive a2, as the divisions by Lambda below require.
        const DevDual T1 = s->a2 + s->a1 * e.Vgsteff - 0.0001;
        const DevDual T2 = DEVdualSqrt(T1 * T1 + 0.0004 * s->a2);
        r.Lambda = 0.5 * (T1 + T2);
    }
    r.Vgst2Vtm = e.Vgsteff + 2.0 * e.Vtm;
    const DevDual& Abulk = e.Abulk;
    // In this case T9 is 0 and T0 of the general form is 2 Abulk (0 - 1 + 1) = 0, so the quadratic
    // root would divide 0 by 0. The direct form gives 0.5 when EsatL, Vgst2Vtm and Abulk are 1.
    if (e.Rds.v == 0.0 && r.Lambda.v == 1.0) {
        e.Vdsat = r.EsatL * r.Vgst2Vtm / (Abulk * r.EsatL + r.Vgst2Vtm);
    } else {
        const DevDual T9 = Abulk * r.WVCoxRds;
        const DevDual T0 = 2.0 * Abulk * (T9 - 1.0 + 1.0 / r.Lambda);
        const DevDual T1 = r.Vgst2Vtm * (2.0 / r.Lambda - 1.0) + Abulk * r.EsatL + 3.0 * r.Vgst2Vtm * T9;
        const DevDual T2 = r.Vgst2Vtm * (r.EsatL + 2.0 * r.Vgst2Vtm * r.WVCoxRds);
        const DevDual T3 = DEVdualSqrt(T1 * T1 - 2.0 * T0 * T2);
        e.Vdsat = (T1 - T3) / T0;
    }
    h->vdsat = e.Vdsat.v;

    // Step 13. At Vds = 0 the value and its gate and bulk slopes are 0 (the
    // drain slope keeps the formula's); above Vds the value is clamped with
    // the formula's slopes.
    const DevDual Vds = DevDual::variable(e.Vds, 1);
    // A smooth minimum of Vds and Vdsat with rounding width delta. For Vdsat = 0.5, Vds = 1 and
    // delta = 0.01, T1 = -0.51, T2 = 0.529 and the second form gives 0.5 (1 - 0.02 / 1.039) =
    // 0.490.
    const DevDual T1 = e.Vdsat - Vds - s->delta;
    const DevDual T2 = DEVdualSqrt(T1 * T1 + 4.0 * s->delta * e.Vdsat);
    DevDual Vdseff = T1.v >= 0.0 ? e.Vdsat - 0.5 * (T1 + T2) : e.Vdsat * (1.0 - 2.0 * s->delta / (T2 - T1));
    if (e.Vds == 0.0) {
        Vdseff.v = 0.0;
        Vdseff.g = 0.0;
        Vdseff.b = 0.0;
    }
    if (Vdseff.v > e.Vds)
        Vdseff.v = e.Vds;
    e.Vdseff = Vdseff;
    // The clamp above makes this difference nonnegative, which the output-resistance terms and the
    // substrate current rely on when they compare it with small limits before dividing by it.
    e.diffVds = Vds - Vdseff;
    h->vdseff = Vdseff.v;

    // Step 14: velocity overshoot; at T10 = 1 exactly its slopes are 0.
    if (B4given<K, &B4model::lambda>(m) && s->lambda > 0.0) {
        const DevDual T1l = s->leff * e.ueff;
        const DevDual T2l = s->lambda / T1l;
        const DevDual T5 = 1.0 / (r.Esat * s->litl);
        // At diffVds = 0, T6 and T7 are 1 and T10 is 1, so there is no overshoot. With diffVds T5
        // = 1, T6 = 2, T7 = 0.4 and T8 = 0.6, which raises EsatL by 0.6 T2l. Vdsat is already
        // fixed; Vasat and the current see the raised value.
        const DevDual T6 = 1.0 + e.diffVds * T5;
        const DevDual T7 = 2.0 / (T6 * T6 + 1.0);
        const DevDual T8 = 1.0 - T7;
        DevDual T10 = 1.0 + T2l * T8;
        if (T10.v == 1.0)
            T10 = DevDual(1.0);
        r.EsatL = r.EsatL * T10;
        if constexpr (K::eval.esatAfterOvershoot)
            r.Esat = r.EsatL / s->leff;
        h->esatL = r.EsatL.v;
    }

    const DevDual tmp4 = 1.0 - 0.5 * Abulk * e.Vdsat / r.Vgst2Vtm;
    const DevDual T9 = r.WVCoxRds * e.Vgsteff;
    const DevDual T0 = r.EsatL + e.Vdsat + 2.0 * T9 * tmp4;
    const DevDual T1v = 2.0 / r.Lambda - 1.0 + r.WVCoxRds * Abulk;
    r.Vasat = T0 / T1v;
    return r;
}

// Step 12.112/4: the impact-ionisation substrate current from Idsa.
template <class K>
void B4substrateCurrent(B4eval<K>& e)
{
    const auto* s = e.s;
    auto* h = e.here;
    const double tmp = s->alpha0 + s->alpha1 * s->leff;
    if (tmp <= 0.0 || s->beta0 <= 0.0) {
        h->isub = h->gIsubB = h->gIsubG = h->gIsubD = 0.0;
        return;
    }
    const double T2 = tmp / s->leff;
    // Below beta0 / B4_EXP_THRESHOLD the exponential is frozen at B4_MIN_EXP, which also avoids
    // the division by a zero diffVds.
    const DevDual T1 = e.diffVds.v > s->beta0 / B4_EXP_THRESHOLD ? T2 * e.diffVds * DEVdualExp(-s->beta0 / e.diffVds)
                                                                  : T2 * B4_MIN_EXP * e.diffVds;
    const DevDual isub = T1 * e.Idsa * e.Vdseff;
    h->isub = isub.v;
    h->gIsubG = isub.g;
    h->gIsubD = isub.d;
    h->gIsubB = isub.b;
}

// Steps 16 to 20: linear-region current, output resistance, the drain
// current and the source-end velocity limit.
template <class K>
void B4drainCurrent(B4eval<K>& e, B4saturation& r)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    const DevDual& Vgsteff = e.Vgsteff;
    const DevDual& Abulk = e.Abulk;

    const DevDual T0c = (Vgsteff + h->vtfbphi2) / (2.0e8 * m->toxp);
    DevDual Tcen;
    if constexpr (K::eval.centroidAdosBdos)
        Tcen = 1.9e-9 * m->ados / (1.0 + DEVdualExp(0.7 * m->bdos * DEVdualLog(T0c)));
    else
        Tcen = 1.9e-9 / (1.0 + DEVdualExp(0.7 * DEVdualLog(T0c)));
    // The oxide capacitance coxp in series with epssub / Tcen, the layer between the interface and
    // the charge centroid. Tcen shrinks as the overdrive grows, which moves Coxeff towards coxp.
    e.Coxeff = e.epssub * m->coxp / (e.epssub + m->coxp * Tcen);
    const DevDual CoxeffWovL = e.Coxeff * e.Weff / s->leff;
    e.beta = e.ueff * CoxeffWovL;
    h->abovVgst2Vtm = (Abulk / r.Vgst2Vtm).v;
    const DevDual fgche1 = Vgsteff * (1.0 - 0.5 * e.Vdseff * Abulk / r.Vgst2Vtm);
    const DevDual fgche2 = 1.0 + e.Vdseff / r.EsatL;
    const DevDual gche = e.beta * fgche1 / fgche2;
    // Idl, Idsa and Ids are currents divided by Vdseff; the multiplication comes at cdrain. Series
    // resistance enters here in closed form: gche = 0.01 and Rds = 100 halve the value to 0.005.
    const DevDual Idl = gche / (1.0 + gche * e.Rds);
    if constexpr (K::v47) {
        if (m->tnoimod == 2) { // the channel conductance of the 4.7 noise
            h->centroidCox = e.Coxeff.v;
            h->noiseChannelConductance = h->nf * e.beta.v * Vgsteff.v / (1.0 + gche.v * e.Rds.v);
        }
    }

    const DevDual FP = s->fprout <= 0.0 ? DevDual(1.0) : 1.0 / (1.0 + s->fprout * std::sqrt(s->leff) / r.Vgst2Vtm);
    const DevDual T8p = s->pvag / r.EsatL;
    const DevDual T9p = T8p * Vgsteff;
    // Both forms give 0.1 at T9p = -0.9, and the second tends to 0.05, so a negative pvag cannot
    // reverse the sign of the Early voltages.
    const DevDual PvagTerm = T9p.v > -0.9 ? 1.0 + T9p : (0.8 + T9p) / (17.0 + 20.0 * T9p);

    // The parameters below which a term is off.
    double vaFloor = B4_MIN_EXP;
    if constexpr (K::eval.outputFloor42) {
        if (m->versionCode < 430)
            vaFloor = 0.0;
    }
    // B4_MAX_EXP stands for an absent effect: these voltages are used as divisors, so a term that
    // is off leaves its current factor practically at 1.
    DevDual Cclm(B4_MAX_EXP);
    DevDual VACLM(B4_MAX_EXP);
    if (s->pclm > vaFloor && e.diffVds.v > 1.0e-10) {
        const DevDual T0 = 1.0 + e.Rds * Idl;
        const DevDual T1 = s->leff + e.Vdsat / r.Esat;
        Cclm = FP * PvagTerm * T0 * T1 / (s->pclm * s->litl);
        VACLM = Cclm * e.diffVds;
    }
    DevDual VADIBL(B4_MAX_EXP);
    if (s->thetaRout > vaFloor) {
        const DevDual T8 = Abulk * e.Vdsat;
        VADIBL = (r.Vgst2Vtm - r.Vgst2Vtm * T8 / (r.Vgst2Vtm + T8)) / s->thetaRout;
        const DevDual T7 = s->pdiblcb * e.Vbseff;
        VADIBL = T7.v >= -0.9 ? VADIBL / (1.0 + T7) : VADIBL * ((17.0 + 20.0 * T7) / (0.8 + T7));
        VADIBL = VADIBL * PvagTerm;
    }
    const DevDual Va = r.Vasat + VACLM;
    const DevDual Vds = DevDual::variable(e.Vds, 1);
    const DevDual T0d = s->pditsd * Vds;
    const DevDual T1d = T0d.v > B4_EXP_THRESHOLD ? DevDual(B4_MAX_EXP) : DEVdualExp(T0d);
    const DevDual VADITS
        = s->pdits > vaFloor ? FP * (1.0 + (1.0 + m->pditsl * s->leff) * T1d) / s->pdits : DevDual(B4_MAX_EXP);
    DevDual VASCBE(B4_MAX_EXP);
    if (s->pscbe2 > 0.0 && (!K::eval.vascbeNeedsPscbe1 || s->pscbe1 >= 0.0)) {
        if (e.diffVds.v > s->pscbe1 * s->litl / B4_EXP_THRESHOLD)
            VASCBE = s->leff * DEVdualExp(s->pscbe1 * s->litl / e.diffVds) / s->pscbe2;
        else
            VASCBE = DevDual(B4_MAX_EXP * s->leff / s->pscbe2);
    }

    DevDual Idsa = Idl * (1.0 + e.diffVds / VADIBL);
    Idsa = Idsa * (1.0 + e.diffVds / VADITS);
    Idsa = Idsa * (1.0 + DEVdualLog(Va / r.Vasat) / Cclm);
    e.Idsa = Idsa;
    // Must follow the assignment of e.Idsa and precede the VASCBE factor, because the substrate
    // current is formed from the current without that factor.
    B4substrateCurrent(e);
    e.Ids = Idsa * (1.0 + e.diffVds / VASCBE);
    DevDual cdrain = e.Ids * e.Vdseff;

    if (B4given<K, &B4model::vtl>(m) && s->vtl > 0.0) {
        const DevDual T11 = 1.0 / (s->leff * CoxeffWovL * Vgsteff);
        const DevDual vs = cdrain * T11;
        const DevDual T1 = vs / (s->vtl * s->tfactor);
        if (T1.v > 0.0) {
            // The limit is (1 + T1^6)^(-1/6), with T1 the ratio of carrier velocity to its
            // ceiling: T1 = 1 gives 0.891 and T1 = 2 gives 0.499, so the velocity saturates at the
            // ceiling. The T1 > 0 test keeps zero current out of the logarithm.
            const DevDual T2 = 1.0 + DEVdualExp(6.0 * DEVdualLog(T1));
            const DevDual Fsevl = 1.0 / DEVdualExp(DEVdualLog(T2) / 6.0);
            cdrain = cdrain * Fsevl;
        }
    }
    e.cdrain = cdrain;
    h->gds = cdrain.d;
    h->gm = cdrain.g;
    h->gmbs = cdrain.b;
    h->idovVds = e.Ids.v <= 1.0e-9 ? 1.0e-9 : e.Ids.v;
    if constexpr (K::eval.idovVdsFloor44) {
        if (m->versionCode != 440)
            h->idovVds = e.Ids.v;
    }
}


// Runs the stages in dependency order: depletion feeds Vth, Vth feeds the overdrive, which feeds
// width, mobility and saturation. Results are per finger and are multiplied later by
// B4fingerScaling, so this must run before B4leakageCurrents.
template <class K>
void B4channelCurrent(B4eval<K>& e)
{
    B4bodyBias(e);
    B4threshold(e);
    B4polyDepletion(e);
    B4overdrive(e);
    B4widthAndBulk(e);
    B4mobility(e);
    B4saturation r = B4saturationStage(e);
    B4drainCurrent(e, r);
}

// Computes the channel charge for tnoimod 0 with a Vdseff of its own, from the capacitance bulk
// factor. It needs Vgsteff, Abulk0 and Coxeff from B4channelCurrent, and includes nf already.
template <class K>
void B4inversionCharge(B4eval<K>& e)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* h = e.here;
    if (m->tnoimod != 0)
        return;
    const double Vgsteff = e.Vgsteff.v;
    const double Abulk = e.Abulk0.v * s->abulkCvFactor;
    const double Vdsat = Vgsteff / Abulk;
    const double T0 = Vdsat - e.Vds - 0.02;
    const double T1 = std::sqrt(T0 * T0 + 0.08 * Vdsat);
    double Vdseff = T0 >= 0.0 ? Vdsat - 0.5 * (T0 + T1) : Vdsat * (1.0 - 0.04 / (T1 - T0));
    if (e.Vds == 0.0)
        Vdseff = 0.0;
    const double T0q = Abulk * Vdseff;
    // At Vds = 0 the bracket is Vgsteff. Deep in saturation T0q approaches Vgsteff and the bracket
    // becomes 1/2 + 1/6 = 2/3 of it. The 1e-20 prevents a division by zero.
    h->qinv = e.Coxeff.v * s->weffCV * h->nf * s->leffCV
        * (Vgsteff - 0.5 * T0q + Abulk * T0q * Vdseff / (12.0 * (Vgsteff - 0.5 * T0q + 1.0e-20)));
}
