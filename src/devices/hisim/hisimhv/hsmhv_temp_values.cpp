// The values of HiSIMHV's temperature pass (SI units): the geometry, the
// length of diffusion, the doping, mobility and resistance values, and the
// values at the device temperature. Called by HSMHVtemp (hsmhv_temp.cpp).
#include "devices/hisim/hisimhv/hsmhv_temp.h"

#include "devices/hisim/common/hsm_const.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The smooth lower bound of x by a: tends to max(x, a), never below a.
double HSMHVsmoothAbove(double x, double a, double b)
{
    // The root term keeps the bound smooth and differentiable. With a 0.005 and b 0.01, x = 0
    // gives y = -0.015 and a result of about 0.0078, above a. At x = 1 the result is about 0.990,
    // since far above a it runs close to x - b.
    const double y = x - a - b;
    return 0.5 * (y + std::sqrt(y * y + 4.0 * a * b)) + a;
}

// The correction by the length of diffusion of a value whose STI
// parameters are p1 (distance), p2 and p3 (exponent); 1 without a length.
double HSMHVstress(double lod, double lodRef, double p1, double p2, double p3)
{
    // Written as a negated comparison so that a NaN also returns 1. The zero from
    // HSMHVlengthOfDiffusion must stop here, because p1 is divided by lod below.
    if (!(lod > 0.0))
        return 1.0;
    const double d = 1.0 / (1.0 + p2);
    // Dividing by the same expression at the reference length makes the factor exactly 1 when lod
    // equals lodRef.
    return (1.0 + std::pow(p1 / lod, p3) * d) / (1.0 + std::pow(p1 / lodRef, p3) * d);
}

} // namespace

// Takes the harmonic mean, over the fingers and both sides, of the distance from mid-gate to the
// diffusion edge. One finger with l = 1e-6 and sa = sb = 0.5e-6 sums 2 / 1e-6 and returns 1e-6.
double HSMHVlengthOfDiffusion(const HSMHVinstance* here)
{
    const double l = here->l, nf = here->nf;
    // The spacing sd matters from the second finger on, as k is 0 for the first, so a single
    // finger may leave it at 0.
    if (!(here->sa > 0.0 && here->sb > 0.0 && (nf == 1.0 || (nf > 1.0 && here->sd > 0.0))))
        return 0.0;
    double sum = 0.0;
    for (int k = 0; k < nf; k++) {
        sum += 1.0 / (0.5 * l + here->sa + k * (here->sd + l)) + 1.0 / (0.5 * l + here->sb + k * (here->sd + l));
    }
    return 2.0 * nf / sum;
}

// Fills the binned and temperature values that HSMHVsecondHalf starts from. The steps are ordered:
// the density correction precedes mobility and doping, and the effective width precedes all that
// scales with it. On a fatal size it returns at once and the later fields are not written.
ErrorCode HSMHVfirstHalf(const HSMHVmodel* model, HSMHVinstance* here)
{
    const HSMHVmodel& m = *model;
    HSMHVbinned& b = here->bin;
    HSMHVtempValues& t = here->tv;
    // Steps 3 and 5 change these three in place. Without the restore a second pass would apply the
    // corrections on top of the earlier ones.
    b.mueph1 = here->setupMueph1;
    b.nsubp = here->setupNsubp;
    b.nsubc = here->setupNsubc;
    const double tn = m.HSMHV_tnom_kelvin;
    // The width is per finger here, drawn width over nf plus the offset, and both dimensions are
    // in metres.
    const double lg = here->l + m.HSMHV_xl, wg = here->w / here->nf + m.HSMHV_xw;
    // The same dimensions in microns, the unit most power-law fits below take: lg = 2e-6 gives lu
    // = 2.
    const double lu = 1e6 * lg, wu = 1e6 * wg, lwu = lu * wu;
    // 1. Geometry.
    t.gateLength = lg;
    t.gateWidthMicron = wu;
    t.bandGapTnom = b.eg0 - tn * (9.025e-5 + 1e-7 * tn);
    t.oxidePermittivity = m.HSMHV_kappa * HSM_EPS_0_SI;
    t.instScp22 = m.HSMHV_scp22;
    t.pgd1Active = b.pgd1 != 0.0 ? 1 : 0;
    t.clmLengthFactor = 1.0 + m.HSMHV_clm6 * std::pow(lu, m.HSMHV_clm5);
    // 2. Length of diffusion.
    const double lodRef = 2.0 / (1.0 / (0.5 * here->l + m.HSMHV_saref) + 1.0 / (0.5 * here->l + m.HSMHV_sbref));
    const double lod = HSMHVlengthOfDiffusion(here);
    t.lod = lod;
    // 3. Density correction for manufacturing variation.
    double npext = b.npext;
    if (m.HSMHV_codfm == 1 && DEVisGiven<HSMHVinstanceTable, &HSMHVinstance::nsubcdfm>(here)) {
        // The range is tested on the value as given, while the arithmetic below uses its scaled
        // counterpart.
        HSMHVrangeWarning("NSUBCDFM", here->nsubcdfm, 1e16, 1e19);
        const double n = here->nsubcdfm_scaled;
        // The mobility follows the logarithm of new over old density, and nsubp and npext move by
        // the same difference. All three need the old nsubc, so it is replaced last.
        b.mueph1 *= m.HSMHV_mphdfm * (std::log(n) - std::log(b.nsubc)) + 1.0;
        b.nsubp += n - b.nsubc;
        npext += n - b.nsubc;
        b.nsubc = n;
    }
    // 4. Mobility.
    t.muephFactor = b.mueph1 * (1.0 + m.HSMHV_muephw / std::pow(wu, m.HSMHV_muepwp))
        * (1.0 + m.HSMHV_muephl / std::pow(lu, m.HSMHV_mueplp))
        * (1.0 + m.HSMHV_muephs / std::pow(lwu, m.HSMHV_muepsp));
    // A larger factor means a smaller phononMobilityTemp, since HSMHVsecondHalf divides by it.
    t.muephFactor *= HSMHVstress(lod, lodRef, b.muesti1, b.muesti2, b.muesti3);
    t.muesrFactor = m.HSMHV_muesr0 * (1.0 + m.HSMHV_muesrl / std::pow(lu, m.HSMHV_mueslp))
        * (1.0 + m.HSMHV_muesrw / std::pow(wu, m.HSMHV_mueswp));
    const double ndepL = std::pow(lu, m.HSMHV_ndeplp);
    t.ndepEff = b.ndep * ndepL / (ndepL + m.HSMHV_ndepl) / HSM_EPS_SI_SI;
    t.ninvEff = b.ninv / HSM_EPS_SI_SI;
    t.ninvdWidth = m.HSMHV_ninvd * (1.0 + m.HSMHV_ninvdw / std::pow(wu, m.HSMHV_ninvdwp));
    // 5. Effective dimensions.
    const double dl = m.scaled.ll / std::pow(lg + m.HSMHV_lld, m.HSMHV_lln);
    t.effLength = lg - m.HSMHV_xld - m.HSMHV_xldld - 2.0 * dl;
    // Tested before the remaining geometry and doping steps, so those run with a length above
    // zero.
    if (t.effLength <= 0.0)
        return HSMHVfatal(here, "HiSIM_HV: MOSFET(%s) MODEL(%s): effective channel length is negative or 0");
    t.wl1Length = lg + m.HSMHV_wl1 / std::pow(lwu, m.HSMHV_wl1p);
    t.wl2Eff = b.wl2 / std::pow(lwu, m.HSMHV_wl2p);
    t.wstiEff = b.wsti * (1.0 + m.HSMHV_wstil / std::pow(1e6 * t.wl1Length, m.HSMHV_wstilp))
        * (1.0 + m.HSMHV_wstiw / std::pow(wu, m.HSMHV_wstiwp));
    const double dw = m.scaled.wl / std::pow(wg + m.HSMHV_wld, m.HSMHV_wln);
    t.effWidth = wg - 2.0 * (dw + m.HSMHV_xwd);
    t.effWidthLD = wg - 2.0 * (dw + m.HSMHV_xwdld);
    t.effWidthCV = wg - 2.0 * (dw + m.HSMHV_xwdc);
    if (t.effWidth <= 0.0)
        return HSMHVfatal(here, "HiSIM_HV: MOSFET(%s) MODEL(%s): effective channel width is negative or 0");
    // effWidth is the width of one finger; the Nf values cover all fingers but not the multiplier
    // m.
    t.effWidthNf = t.effWidth * here->nf;
    t.effWidthCVNf = t.effWidthCV * here->nf;
    // A local copy takes the width and stress factors. b.nsubp keeps just the density shift, and
    // that is the value bodyCoefficientP reads in the second half.
    double nsubp = b.nsubp * (1.0 + m.HSMHV_nsubp0 / std::pow(wu, m.HSMHV_nsubwp));
    nsubp *= HSMHVstress(lod, lodRef, b.nsubpsti1, b.nsubpsti2, b.nsubpsti3);
    // Changed in place, so the average doping, the pocket term and nsubcPotential below all see
    // the width-corrected density.
    b.nsubc *= 1.0 + m.HSMHV_nsubcw / std::pow(wu, m.HSMHV_nsubcwp);
    // 6. Average doping.
    const double lp = m.HSMHV_lp;
    // A gate longer than lp gets the length-weighted mean: lp 1, lg 4, nsubp 8 and nsubc 4 give (8
    // + 12) / 4 = 5. A shorter one rises above nsubp: lg 0.5 gives 8 + 4 * 0.5 = 10. Both forms
    // give nsubp at lg = lp.
    const double n0 = lg > lp ? (lp * nsubp + (lg - lp) * b.nsubc) / lg : nsubp + (nsubp - b.nsubc) * (lp - lg) / lp;
    double e = m.HSMHV_lpext > 0.0 ? 1.0 / (1.0 / (0.5 * lg - lp) + 1.0 / m.HSMHV_lpext) : 0.0;
    // A gate shorter than 2 lp makes the first reciprocal negative and can turn e negative; this
    // clears it, and a NaN too, so that the tail adds nothing.
    if (!(e > 0.0))
        e = 0.0;
    t.nsubEff = n0 + (npext - b.nsubc) * e / lg;
    t.qNsub = HSM_Q * t.nsubEff;
    t.qNsubEps = HSM_Q * t.nsubEff * HSM_EPS_SI_SI;
    t.twoQNsubEps = 2.0 * HSM_Q * t.nsubEff * HSM_EPS_SI_SI;
    // 7. Pocket and STI values.
    t.pocketPotential
        = lg <= 2.0 * lp ? std::log((2.0 * nsubp - lg * (nsubp - b.nsubc) / lp - b.nsubc) / b.nsubc) : 0.0;
    // Holds no temperature; the second half multiplies it by the root of invBeta.
    t.stiCharge = std::sqrt(3.2043836e-19 * b.nsti * HSM_EPS_SI_SI);
    t.invNstiSquared = 1.0 / (b.nsti * b.nsti);
    t.overshootFactor
        = (1.0 + b.vover / std::pow(lu, m.HSMHV_voverp)) * (1.0 + m.HSMHV_vovers / std::pow(lwu, m.HSMHV_voversp));
    t.nsubPotential = 0.051702525384001115 * std::log(t.nsubEff / 1.04e16);
    t.nsubcPotential = 0.051702525384001115 * std::log(b.nsubc / 1.04e16);
    t.pgdEff = b.pgd1 * std::pow(1.0 + 1.0 / lu, m.HSMHV_pgd4);
    // 8. Gate resistance.
    if (here->corg == 1) {
        const double r = ((t.effWidth / (3.0 * here->ngcon) + here->xgw) * m.HSMHV_rshg)
            / ((lg - here->xgl) * here->ngcon * here->nf);
        // At r = 0.001 the quotient m / r is already 1000 m, so the cap joins without a jump. It
        // also catches a zero or negative r, which must not reach the division.
        if (r > 0.001) {
            t.gateConductance = here->m / r;
        } else {
            t.gateConductance = 1000.0 * here->m;
            std::printf("warning(HiSIM_HV): The gate conductance reset to 1.0e3 mho.\n");
        }
    }
    // 9. Series and body resistances and the rest of the first half.
    t.drainSheetResistance = m.HSMHV_rsh > 0.0 ? here->nrd * m.HSMHV_rsh : 0.0;
    t.sourceSheetResistance = m.HSMHV_rsh > 0.0 ? here->nrs * m.HSMHV_rsh : 0.0;
    // Built from the whole drawn width, not the width per finger, times the gate length, in square
    // microns.
    const double wl = 1e6 * here->w * lu;
    if (b.rd > 0.0 || b.rs > 0.0) {
        // Needed when at least one side has a resistance; the series step returns 0 before reading
        // it for a side without one.
        t.rdsFactor = 1.0 + m.HSMHV_rds / std::pow(wl, m.HSMHV_rdsp);
        if (b.rdvd != 0.0) {
            t.rdvdFactor = (1.0 + m.HSMHV_rdvds / std::pow(wl, m.HSMHV_rdvdsp))
                * std::exp(-m.HSMHV_rdvdl * std::pow(lu, m.HSMHV_rdvdlp));
        }
    }
    if (b.rd23 == 0.0) {
        t.rd23Eff = 0.0;
    } else {
        const double x = (1.0 + m.HSMHV_rd23s / std::pow(wl, m.HSMHV_rd23sp)) * b.rd23
            * std::exp(-m.HSMHV_rd23l * std::pow(lu, m.HSMHV_rd23lp));
        // Keeps the value above zero: x = 0 gives 0.5 * 2e-8 = 1e-8.
        t.rd23Eff = 0.5 * (x + std::sqrt(x * x + 4.0000000000000004e-16));
    }
    if (here->corbnet == 1) {
        // A resistance under 0.001, zero included, becomes 1000 per device instead of a division
        // by a tiny number. Otherwise gbmin is added in parallel, and both cases scale with m.
        const auto conductance
            = [&](double r) { return r < 0.001 ? 1000.0 * here->m : (1.0 / r + m.HSMHV_gbmin) * here->m; };
        t.bodyConductanceB = conductance(here->rbpb);
        t.bodyConductanceS = conductance(here->rbps);
        t.bodyConductanceD = conductance(here->rbpd);
    }
    const double x = std::max(m.HSMHV_ddltslp * lu + m.HSMHV_ddltict, 0.0);
    // Rises from 1 and saturates towards 1 + ddltmax: x = 3 with ddltmax = 1 gives 1 + 3 / 4 =
    // 1.75.
    t.ddltFactor = 1.0 + x * m.HSMHV_ddltmax / (x + m.HSMHV_ddltmax);
    const double p = std::pow(t.effWidth, m.HSMHV_svgswp);
    const double svgsw = m.scaled.svgsw;
    t.svgsEff = (1.0 + m.scaled.svgsl / std::pow(lg, m.HSMHV_svgslp)) * b.svgs * p / (svgsw + p);
    t.svbsEff = (1.0 + m.scaled.svbsl / std::pow(lg, m.HSMHV_svbslp)) * b.svbs;
    t.slgEff = (1.0 + m.scaled.slgl / std::pow(lg, m.HSMHV_slglp)) * m.scaled.slg;
    t.sub1Eff = (1.0 + m.scaled.sub1l / std::pow(lg, m.HSMHV_sub1lp)) * b.sub1;
    t.sub2Eff = (1.0 + m.scaled.sub2l / lg) * b.sub2;
    t.polyFringeCap = 2.1983327444149834e-11 * t.effWidthNf * std::log(1.0 + m.HSMHV_tpoly / m.HSMHV_tox);
    t.xqyEff = 1e6 * t.effWidthNf * m.HSMHV_xqy1 / std::pow(lu, m.HSMHV_xqy2);
    // Kept apart from rth0 so that the second half can apply it to the temperature-corrected
    // resistance. Resistance falls with width and m, while the capacitance below grows with them.
    t.thermalResistanceScale = (1.0 / std::pow(here->nf, m.HSMHV_rth0nf)) / (t.effWidthNf * here->m)
        * (1.0 + m.HSMHV_rth0w / std::pow(1e6 * here->w, m.HSMHV_rth0wp));
    // Stands for an instance whose second half this pass skips; HSMHVsecondHalf otherwise replaces
    // it.
    t.thermalResistance = b.rth0 * t.thermalResistanceScale;
    t.thermalCapacitance = t.effWidthNf * here->m * m.scaled.cth0;
    return ERR_OK;
}

// The overlap charges and their terms of a drain or source side with a
// nonzero overlap doping, from the effective substrate doping, the Debye
// charge and the intrinsic density already in the temperature values.
void HSMHVoverlapCharges(const HSMHVmodel* model, HSMHVinstance* here)
{
    const HSMHVbinned& b = here->bin;
    HSMHVtempValues& t = here->tv;
    const double toxOverEps = model->HSMHV_tox / t.oxidePermittivity;
    if (b.nover != 0.0) {
        // debyeCharge carries the root of nsubEff, so the ratio swaps that doping for the overlap
        // doping.
        t.overlapChargeD = std::sqrt(b.nover / t.nsubEff) * t.debyeCharge;
        const double c = t.overlapChargeD * toxOverEps;
        t.overlapTermD = (b.nover / t.intrinsicDensity) * (b.nover / t.intrinsicDensity) / (c * c);
    }
    if (b.novers != 0.0) {
        t.overlapChargeS = std::sqrt(b.novers / t.nsubEff) * t.debyeCharge;
        const double c = t.overlapChargeS * toxOverEps;
        t.overlapTermS = (b.novers / t.intrinsicDensity) * (b.novers / t.intrinsicDensity) / (c * c);
    }
}

// Needs a completed HSMHVfirstHalf. It leaves the binned values alone and derives each result from
// first-half fields or ones set earlier here, so calling it again at another temperature does not
// accumulate.
void HSMHVsecondHalf(const HSMHVmodel* model, HSMHVinstance* here, double temperature)
{
    const HSMHVmodel& m = *model;
    const HSMHVbinned& b = here->bin;
    HSMHVtempValues& t = here->tv;
    const double tn = m.HSMHV_tnom_kelvin, temp = temperature;
    // dt2 is the difference of the squares, not the square of dt: 310 K against 300 K gives dt =
    // 10 and dt2 = 6100. At the nominal temperature both are 0 and r is 1.
    const double dt = temp - tn, dt2 = temp * temp - tn * tn, r = temp / tn;
    // 10. Device temperature values.
    t.bandGap = t.bandGapTnom - dt * b.bgtmp1 - dt2 * b.bgtmp2;
    t.sqrtBandGap = std::sqrt(t.bandGap);
    const double barrier = m.HSMHV_egig + t.bandGapTnom + m.HSMHV_igtemp2 * (1.0 / temp - 1.0 / tn)
        + m.HSMHV_igtemp3 * (1.0 / (temp * temp) - 1.0 / (tn * tn));
    t.tunnelBarrierRoot = std::sqrt(barrier);
    t.tunnelBarrier15 = barrier * std::sqrt(barrier);
    t.beta = HSM_Q / (HSM_K * temp);
    t.invBeta = 1.0 / t.beta;
    t.betaSquared = t.beta * t.beta;
    t.betaTnom = HSM_Q / (HSM_K * tn);
    // Needs bandGap and beta from above. At the nominal temperature the exponent cancels and the
    // density is 1.04e16.
    t.intrinsicDensity
        = 1.04e16 * std::pow(r, 1.5) * std::exp(0.5 * t.betaTnom * t.bandGapTnom - 0.5 * t.beta * t.bandGap);
    t.phononMobilityTemp = std::pow(r, b.muetmp) / t.muephFactor;
    t.phononMobilityTemp0 = t.phononMobilityTemp * m.HSMHV_mueph0;
    // The stored logarithm becomes a voltage here. It is 0 for gates longer than 2 lp and reaches
    // 0 at exactly 2 lp, so there is no step.
    t.pocketPotentialThermal = t.pocketPotential / t.beta;
    // At the nominal temperature the denominator is 1.8 + 0.4 + 0.1 = 2.3.
    t.saturationVelocity = b.vmax * t.overshootFactor / (1.8 + 0.4 * r + 0.1 * r * r - (1.0 - r) * b.vtmp)
        * (1.0 + m.HSMHV_vmaxt1 * dt + m.HSMHV_vmaxt2 * dt2);
    t.ninvdTemp = (1.0 + m.HSMHV_ninvdt1 * dt + m.HSMHV_ninvdt2 * dt2) * t.ninvdWidth;
    t.thermalResistance = (b.rth0 + m.HSMHV_rthtemp1 * dt + m.HSMHV_rthtemp2 * dt2) * t.thermalResistanceScale;
    // Limits the ratio smoothly to the range from 0 up to, but not reaching, 1. An input of 0.05
    // or less gives z = 0.95, whose root is 1.05, hence 0; an input of 0.5 gives z = 0.5 and about
    // 0.415.
    const double y = b.powrat + m.HSMHV_prattemp1 * dt + m.HSMHV_prattemp2 * dt2 - 0.05;
    const double z = 1.0 - 0.5 * (y + std::fabs(y)) - 0.05;
    t.powerRatio = 1.0 - 0.5 * (z + std::sqrt(z * z + 0.2));
    t.twoFermiPotential = (2.0 / t.beta) * std::log(t.nsubEff / t.intrinsicDensity);
    t.bodyCoefficient = std::sqrt(1291908996.1638799 / t.nsubEff);
    t.bodyCoefficientP = std::sqrt(1291908996.1638799 / b.nsubp);
    t.debyeCharge = std::sqrt(3.3163543761348e-29 * t.nsubEff / t.beta);
    t.niOverNsubSquared = (t.intrinsicDensity / t.nsubEff) * (t.intrinsicDensity / t.nsubEff);
    // Must follow debyeCharge and intrinsicDensity, which it reads from the temperature values.
    HSMHVoverlapCharges(model, here);
    // 11. Series resistances at the device temperature.
    const double rdtemp = m.scaled.rdtemp1 * dt + m.scaled.rdtemp2 * dt2;
    const double side2 = 1e6 * here->ldrift2 * m.HSMHV_rdslp2 + m.HSMHV_rdict2;
    const double side2s = 1e6 * here->ldrift2s * m.HSMHV_rdslp2 + m.HSMHV_rdict2;
    const auto series = [&](double base, double ldrift1, double ldrift2Term) {
        // A side without a base resistance gets exactly 0, not the smooth floor.
        if (!(base > 0.0))
            return 0.0;
        const double r0 = (base + rdtemp) * (b.rdslp1 * ldrift1 * 1e6 + b.rdict1) * t.rdsFactor * ldrift2Term;
        // However far the temperature terms pull r0 down, the result stays above half a percent of
        // the base.
        return HSMHVsmoothAbove(r0, 0.005 * base, 0.01 * base);
    };
    t.drainResistance = series(b.rd, here->ldrift1, side2);
    t.sourceResistance = series(b.rs, here->ldrift1s, side2s);
    // 12. Drift-region resistances.
    const auto drift = [&](double ldrift1, double ldrift2, double lover) {
        if (!(b.rdvd > 0.0))
            return 0.0;
        const double r0
            = (ldrift1 * b.rdslp1 * 1e6 + b.rdict1) * t.rdvdFactor * (ldrift2 * m.HSMHV_rdslp2 * 1e6 + m.HSMHV_rdict2);
        // The extra resistance falls linearly with the overlap: rdov11 * r0 at no overlap, 0 when
        // the overlap in microns equals rdov12. The 1e-50 avoids dividing by a zero rdov12.
        const double p = (1.0 + m.HSMHV_rdov11 - 1e6 * lover * m.HSMHV_rdov11 / (m.HSMHV_rdov12 + 1e-50)) * r0 - r0;
        const double y1 = p - 0.01;
        // Smoothly cuts the extra part off at zero; s2 then does the same for the gap up to rmax,
        // so that rmax - s2 stays below rmax before the overlap term is added.
        const double s1 = 0.5 * (y1 + std::sqrt(y1 * y1 + 0.04 * r0));
        const double rmax = (1.0 + m.HSMHV_rdov11) * r0;
        const double y2 = rmax - (s1 + r0) - 5e-5;
        const double s2 = 0.5 * (y2 + std::sqrt(y2 * y2 + 2e-4 * rmax));
        const double q = rmax - s2 + (1.0 - b.rdov13) * 1e6 * lover * r0;
        const double s3 = std::max(q - 5e-5, 0.0);
        const double rdvd = b.rdvd + m.scaled.rdvdtemp1 * dt + m.scaled.rdvdtemp2 * dt2;
        return HSMHVsmoothAbove(s3 * rdvd, 0.005 * b.rdvd, 0.01 * b.rdvd);
    };
    t.driftResistanceD = drift(here->ldrift1, here->ldrift2, here->loverld);
    t.driftResistanceS = drift(here->ldrift1s, here->ldrift2s, here->lovers);
    // 13. Junctions.
    const double lt = std::log(r);
    // Zero at the nominal temperature, as is lt, so there the four densities equal js0 and js0sw.
    const double eg = t.bandGapTnom * t.betaTnom - t.beta * t.bandGap;
    const double js = b.js0 * std::exp((m.HSMHV_xti * lt + eg) / b.nj);
    const double jssw = b.js0sw * std::exp((m.HSMHV_xti * lt + eg) / m.HSMHV_njsw);
    const double js2 = b.js0 * std::exp((m.HSMHV_xti2 * lt + eg) / b.nj);
    const double jssw2 = b.js0sw * std::exp((m.HSMHV_xti2 * lt + eg) / m.HSMHV_njsw);
    // Sidewall density goes with the perimeter and bottom density with the area; the second
    // current differs by its xti2 exponent.
    t.junctionCurrentD = jssw * here->pd + js * here->ad;
    t.junctionCurrentD2 = jssw2 * here->pd + js2 * here->ad;
    t.junctionCurrentS = jssw * here->ps + js * here->as;
    t.junctionCurrentS2 = jssw2 * here->ps + js2 * here->as;
    // The 1e-50 keeps the quotient finite for a junction with no area and perimeter, and the added
    // 1 makes the knee 0 when vdiffj is 0.
    t.junctionKneeD = (b.nj / t.beta) * std::log(b.vdiffj * r * r / (t.junctionCurrentD + 1e-50) + 1.0);
    t.junctionKneeS = (b.nj / t.beta) * std::log(b.vdiffj * r * r / (t.junctionCurrentS + 1e-50) + 1.0);
    t.junctionCapTemp = std::exp((r - 1.0) * m.HSMHV_ctemp);
    t.junctionSlope = t.beta / b.nj;
    // The slope is the inverse of nj / beta, so this recovers the argument of the logarithm above.
    t.junctionKneeExpD = std::exp(t.junctionSlope * t.junctionKneeD);
    t.junctionKneeExpS = std::exp(t.junctionSlope * t.junctionKneeS);
    t.stiChargeThermal = std::sqrt(t.invBeta) * t.stiCharge;
    t.stiChargeThermalSquared = t.stiChargeThermal * t.stiChargeThermal;
    t.stiNiRatio = t.intrinsicDensity * t.intrinsicDensity * t.invNstiSquared;
}
