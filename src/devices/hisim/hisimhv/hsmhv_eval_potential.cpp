// The surface potentials of a HiSIMHV evaluation: Ps0 at the source end and
// Psl at the drain end solve Vgp − ψ − cnst0 Fs(β (ψ − Vbsc)) = 0 by a
// damped Newton iteration (the drain end with the carrier factor lowered
// by e^{−β Vdseff}); below flat band Ps0 is a closed form. The partials of
// a solved potential follow from the converged equation: dψ = −∂F/∂inputs
// over ∂F/∂ψ, the inputs carrying theirs. Starts: the strong-inversion
// estimate, the stored previous solution extrapolated (the reuse level), or
// the analytic weak- and strong-inversion forms.
#include "devices/hisim/common/hsm_const.h"
#include "devices/hisim/common/hsm_potential.h"
#include "devices/hisim/common/hsm_smooth_dual.h"
#include "devices/hisim/hisimhv/hsmhv_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using D = HSMHVdual;

// ln(1e100): beyond it the inversion term is formed from one exponential.
constexpr double HSMHV_EXP_REGROUP = 230.25850929940458;

// Fs and its slope by χ for the carrier factor cnst1 e^a.
struct HSMHVfsScalar {
    double fs, dchi;
};
// This is the plain-number twin of HSMHVchargeFunction, used inside the Newton loop where no
// partials are carried. HSMHVimplicit combines the partials of one with the slope of the other, so
// both must keep the same Fs and the same branch limits.
HSMHVfsScalar HSMHVfsAt(double chi, double a, double cnst1)
{
    if (chi < HSM_FS_EXPONENTIAL_FROM) {
        const HsmFsPolynomials p = HSMfsPolynomials(chi);
        const double c = cnst1 * std::exp(a);
        const double fs = std::sqrt(c * p.p2 * p.p2 + p.p1 * p.p1);
        return { fs, (c * p.p2 * p.p2dx + p.p1 * p.p1dx) / fs };
    }
    // For large χ the exponents are added first: with a = −700 and χ = 720, e^χ alone overflows a
    // double while e^20 is about 4.9e8.
    const double ce = chi < HSMHV_EXP_REGROUP ? cnst1 * std::exp(a) * std::exp(chi) : cnst1 * std::exp(a + chi);
    const double fs = std::sqrt(ce - cnst1 * std::exp(a) + chi - 1.0);
    return { fs, 0.5 * (ce + 1.0) / fs };
}

// The solve of one end: the potential, the passes, whether it converged.
struct HSMHVsolve {
    double psi;
    int evaluations;
    bool converged;
};
HSMHVsolve HSMHVsolvePotential(
    double start, double floor, int steps, double vgp, double vbsc, double beta, double cnst0, double a, double cnst1)
{
    const auto residual = [&](double psi) {
        // The carrier term is cnst1 e^{a + β (ψ − Vbsc)}. The source end passes a = β Vbsc, which
        // leaves e^{βψ}; the drain end passes β (Vbsc − Vdseff), which leaves e^{β (ψ − Vdseff)}.
        const HSMHVfsScalar f = HSMHVfsAt(beta * (psi - vbsc), a, cnst1);
        return HsmResidual { vgp - psi - cnst0 * f.fs, -1.0 - cnst0 * beta * f.dchi };
    };
    const HsmNewtonLimits limits { steps, 0.05, floor, 1e-12, 1e-8 };
    const HsmNewtonResult r = HSMdampedNewton(residual, start, limits);
    return { r.x, r.evaluations, r.converged };
}

// The solved potential with its partials by the implicit-function rule.
D HSMHVimplicit(double psi, const D& vgp, const D& vbsc, const D& beta, const D& cnst0, const D& a, const D& cnst1)
{
    const D chi = beta * (psi - vbsc);
    const HSMHVfsValues q = HSMHVchargeFunction(chi, cnst1 * DEVdualExp(a));
    const D f = vgp - psi - cnst0 * q.fs; // ψ held fixed: the partials of F by the inputs
    const HSMHVfsScalar s = HSMHVfsAt(chi.v, a.v, cnst1.v);
    // This must be the same slope as in the Newton residual. The value of F itself is dropped: the
    // result keeps psi as solved and only takes its partials from here.
    const double df = -1.0 - cnst0.v * beta.v * s.dchi;
    D r(psi);
    for (int k = 0; k < 4; k++)
        r.d[k] = -f.d[k] / df;
    return r;
}

// Only reports; the caller goes on with the potential the solve returned.
void HSMHVwarnIterations(const HSMHVmodel* model, const char* which, const HSMHVbiases& b)
{
    std::fprintf(stderr, "*** warning(HiSIM): Went Over Iteration Maximum (%s)\n", which);
    std::fprintf(stderr, " Vbse   = %7.3f Vdse = %7.3f Vgse = %7.3f\n", b.vbse, b.vdse, b.vgse);
    if (model->HSMHV_info >= 2)
        std::printf("*** warning(HiSIM): Went Over Iteration Maximum (%s)\n", which);
}

// A start extrapolated from a stored potential; false when rejected.
bool HSMHVextrapolate(const HSMHVpotentialSeed& p, const HSMHVpotentialSeed& p2, const HSMHVprevious& prev,
    HSMHVreuse* reuse, double* start)
{
    const double sum = p.dvbs * reuse->dvbs + p.dvds * reuse->dvds + p.dvgs * reuse->dvgs;
    double x = p.v + sum;
    const double tt = p.dt * reuse->dtemp;
    // The temperature term is judged together with the bias terms and left out when their sum
    // reaches 0.1.
    if (std::fabs(sum + tt) < 0.1)
        x += tt;
    if (reuse->level == 2) {
        const auto second = [](double d1, double d2, double v1, double v2) {
            const double dv = v1 - v2;
            return dv > HSM_SMALL ? (d1 - d2) / dv : 0.0;
        };
        const double c = 0.5
            * (second(p.dvbs, p2.dvbs, prev.vbsc, prev.vbsc2) * reuse->dvbs * reuse->dvbs
                + second(p.dvds, p2.dvds, prev.vdsc, prev.vdsc2) * reuse->dvds * reuse->dvds
                + second(p.dvgs, p2.dvgs, prev.vgsc, prev.vgsc2) * reuse->dvgs * reuse->dvgs);
        // The curvature term counts only while it is under half the linear one. Otherwise the
        // level falls to 1, and as reuse is shared by both ends, the drain end then extrapolates
        // linearly too.
        if (std::fabs(c) < 0.5 * std::fabs(sum))
            x += c;
        else
            reuse->level = 1;
    }
    // A shift beyond 0.1 rejects the seed and sets level 0, which also stops the drain end from
    // using its stored Pds. With sum 0.08 and c 0.03 the curvature passes (0.03 < 0.04), but the
    // shift of 0.11 does not.
    if (x - p.v < -0.1 || x - p.v > 0.1) {
        reuse->level = 0;
        return false;
    }
    *start = x;
    return true;
}

} // namespace

HSMHVfsValues HSMHVchargeFunction(const D& chi, const D& c)
{
    HSMHVfsValues q;
    if (chi.v < HSM_FS_EXPONENTIAL_FROM) {
        const HsmFsPolynomials p = HSMfsPolynomials(chi.v);
        const D a = DEVdualChain(chi, p.p2, p.p2dx), bb = DEVdualChain(chi, p.p1, p.p1dx);
        q.inversion = c * a * a;
        q.fs = DEVdualSqrt(q.inversion + bb * bb);
        q.fd = bb + HSM_SMALL;
        return q;
    }
    const D e = chi.v < HSMHV_EXP_REGROUP ? DEVdualExp(chi) : DEVdualExp(chi - HSMHV_EXP_REGROUP) * 1e100;
    q.inversion = c * e - c;
    q.fs = DEVdualSqrt(q.inversion + chi - 1.0);
    // fd is fs without the inversion term, so fs² − fd² = inversion. The caller relies on this
    // when it forms the charge.
    q.fd = DEVdualSqrt(chi - 1.0);
    return q;
}

HSMHVreuse HSMHVreuseLevel(
    const HSMHVmodel* model, const HSMHVinstance* here, double vbs, double vds, double vgs, double temp)
{
    const HSMHVprevious& p = here->previous;
    HSMHVreuse r { 0, 0.0, 0.0, 0.0, 0.0 };
    if (here->block->evaluationCount < 1)
        return r;
    r.dvbs = vbs - p.vbsc, r.dvds = vds - p.vdsc, r.dvgs = vgs - p.vgsc;
    r.dtemp = temp - p.temp;
    // The bias changes are added up: 0.06 in Vds and 0.05 in Vgs make 0.11 and give level 0. The
    // mode product must be positive, since a stored solution of the other orientation has its ends
    // exchanged.
    if (model->HSMHV_copprv >= 1 && std::fabs(r.dvbs) + std::fabs(r.dvds) + std::fabs(r.dvgs) <= 0.101
        && here->block->deviceMode * p.mode > 0)
        r.level = 1;
    if (here->block->evaluationCount >= 2 && r.level == 1) {
        const double s = std::fabs(p.vbsc - p.vbsc2) + std::fabs(p.vdsc - p.vdsc2) + std::fabs(p.vgsc - p.vgsc2);
        // Level 2 divides by the distance between the two stored points, so they must differ, lie
        // close together and share the mode.
        if (s > 2.220446e-15 && s <= 0.101 && p.mode * p.mode2 > 0)
            r.level = 2;
    }
    return r;
}

HSMHVpotentials HSMHVsurfacePotentials(const HSMHVmodel* model, const HSMHVinstance* here, const HSMHVthermal& th,
    const HSMHVthresholdValues& v, const D& vds, const D& vgs, HSMHVreuse reuse, const HSMHVbiases& b)
{
    const HSMHVtempValues& t = here->tv;
    const double vfbc = here->bin.vfbc;
    const double beta = th.beta.v, cnst0 = v.cnst0.v, vbsc = v.vbsc.v, vgp = v.vgp.v;
    // Keeps ψ − Vbsc, and with it χ, just above zero.
    const double floor = vbsc + 5e-13;
    HSMHVpotentials p {};
    // Below flat band: the accumulation closed form.
    if (vgp < vbsc) {
        const double r2 = std::sqrt(2.0);
        const D a = 1.0 / (th.beta * v.cnst0);
        const D mm = th.beta * (v.vgp - v.vbsc) - 2.0;
        const D y = 7.0 * r2 - 9.0 * a * mm;
        const D c3 = 3.0 * r2 * a + 2.0;
        const D big = 8.0 * c3 * c3 * c3;
        const D root = DEVdualSqrt(big + y * y);
        // As root² = big + y², big / (root + y) equals root − y; the quotient is used for positive
        // y, where the subtraction would cancel digits.
        const D z = HSMHVcbrt(y.v > 0.0 ? big / (root + y) : root - y);
        const D tt = (2.0 * z - 12.0 * a - 4.0 * r2 + r2 * z * z) / (th.beta * z);
        const D lim = tt / (th.bandGap - th.twoFermi);
        // Bounds the shift from Vbsc smoothly: its size stays under the band gap less twoFermi.
        p.ps0 = v.vbsc + tt / DEVdualSqrt(1.0 + lim * lim);
        p.psl = p.ps0;
        p.zone = HSMHV_ZONE_ACCUMULATION;
        p.noCharge = p.skipped = true;
        p.ps0IniA = p.ps0.v;
        return p;
    }
    // The start of Ps0.
    const HSMHVprevious& prev = here->previous;
    const double b2c2 = beta * beta * cnst0 * cnst0;
    const double k = std::max(1.0 + 4.0 * (beta * (vgp - vbsc) - 1.0) / b2c2, HSM_SMALL);
    // iniA solves Vgp − ψ = cnst0 √(β (ψ − Vbsc) − 1), the surface equation without inversion
    // charge. k is held positive so that its root stays real.
    double iniA = vgp + 0.5 * beta * cnst0 * cnst0 * (1.0 - std::sqrt(k));
    double start = iniA;
    // Below the midpoint of vfbc and Vth the start stays iniA, and level 0 keeps the drain end
    // from its stored Pds as well.
    if (vgs.v < 0.5 * (v.vth.v + vfbc)) {
        reuse.level = 0;
    } else {
        bool seeded = false;
        if (reuse.level >= 1) {
            seeded = HSMHVextrapolate(prev.ps0, prev.ps02, prev, &reuse, &start);
            if (seeded)
                iniA = std::max(iniA, start);
        }
        if (!seeded) {
            const double ta = beta * (iniA - vbsc);
            if (ta < 3.0) {
                const double a = 108.0 / (std::sqrt(2.0) * beta * cnst0), m = beta * (vgp - vbsc);
                const double q = 3.0 * a + 81.0, r = 27.0 * a * m, s = r + 1458.0 - 81.0 * (a + 54.0);
                const double z = std::cbrt(std::sqrt(4.0 * q * q * q + s * s) + r - 81.0 * a - 2916.0);
                const double c = std::cbrt(2.0);
                start = vbsc + (3.0 - c * q / (3.0 * z) + z / (3.0 * c)) / beta;
            } else if (vgs.v <= v.vth.v) {
                start = iniA;
            } else {
                // iniB balances Vgp − ψ against the inversion term alone. The 2 / Vgp comes from
                // expanding ln (Vgp − ψ)² to first order in ψ. HSMsu then joins iniA and iniB as a
                // smooth minimum.
                const double iniB = std::log(vgp * vgp / (th.cnst1.v * cnst0 * cnst0)) / (beta + 2.0 / vgp);
                start = HSMsu(iniA, iniB, 0.0008).v;
            }
        }
    }
    p.ps0IniA = iniA;
    // The source end.
    const D aSource = th.beta * v.vbsc;
    const HSMHVsolve s0 = HSMHVsolvePotential(start, floor, 21, vgp, vbsc, beta, cnst0, aSource.v, th.cnst1.v);
    p.ps0Passes = s0.evaluations;
    if (!s0.converged)
        HSMHVwarnIterations(model, "Ps0", b);
    p.ps0 = HSMHVimplicit(s0.psi, v.vgp, v.vbsc, th.beta, v.cnst0, aSource, th.cnst1);
    // The source-end charge and the zone.
    const D chi0 = th.beta * (p.ps0 - v.vbsc);
    const HSMHVfsValues q0 = HSMHVchargeFunction(chi0, th.cnst1 * DEVdualExp(aSource));
    p.fd0 = q0.fd;
    // The quotient equals fs − fd (see HSMHVchargeFunction) but keeps its digits in weak
    // inversion, where the two are nearly equal.
    p.qn0 = th.chargeCoeff * q0.inversion / (q0.fs + q0.fd);
    if (chi0.v >= 5.0) {
        p.zone = HSMHV_ZONE_3;
        p.weight = D(1.0);
    } else if (chi0.v < 3.0) {
        p.zone = HSMHV_ZONE_1;
        p.noCharge = true;
    } else {
        p.zone = HSMHV_ZONE_2;
        const D u = (chi0 - 3.0) / 2.0;
        // Rises from 0 to 1 with zero first and second derivative at both ends: χ = 4 gives u =
        // 0.5 and weight 0.125 · 4 = 0.5.
        p.weight = u * u * u * (10.0 - 15.0 * u + 6.0 * u * u);
    }
    // With next to no charge the drain end is not solved; pds and vdseff keep their initial zeros.
    // Zone 1 alone sets noCharge but does not stop here.
    if (p.qn0.v / v.cox.v <= 1e-12) {
        p.noCharge = p.skipped = true;
        p.psl = p.ps0;
        return p;
    }
    // The effective drain bias and the start of Pds.
    const D gfac = t.qNsubEps / (v.cox * v.cox);
    const D v0 = v.vgp + gfac * (1.0 - DEVdualSqrt(HSMsz(1.0 + 2.0 * (v.vgp - th.invBeta - v.vbsz) / gfac, 1e-3)));
    const D vsat = HSMsz(v0, 0.01);
    const double ddlt = t.ddltFactor;
    const D ratio = vds / vsat + 1e-50;
    // Follows Vds when small and levels off at Vsat: with ddlt 2, Vds 4 and Vsat 3 it gives 4 /
    // (5/3) = 2.4. The tiny addend in ratio keeps the base of the power above zero at Vds 0.
    p.vdseff = vds / HSMHVpow(1.0 + HSMHVpow(ratio, ddlt), 1.0 / ddlt);
    const D aDrain = th.beta * (v.vbsc - p.vdseff);
    double pdsStart = 0.0;
    int steps = 41;
    // At Vdseff 0 both ends obey the same equation, so Ps0 already solves the drain end.
    // HSMHVimplicit still runs on it, because aDrain brings in the partials of Vdseff.
    if (p.vdseff.v <= 2.220446e-15) {
        steps = 1;
    } else {
        bool seeded = false;
        if (reuse.level >= 1) {
            double x = 0.0;
            seeded = HSMHVextrapolate(prev.pds, prev.pds2, prev, &reuse, &x);
            if (seeded)
                pdsStart = x;
        }
        if (!seeded) {
            // iniA, the estimate without inversion charge, shows how far the potential can still
            // rise above Ps0 as the carriers thin out towards the drain.
            const double d = std::max(0.0, iniA - p.ps0.v);
            pdsStart = std::min(d, HSMsu(p.vdseff.v, 1.3 * d, 0.03).v);
        }
        // Pds has to lie between 0 and Vdseff, whichever start was chosen.
        pdsStart = std::min(std::max(pdsStart, 0.0), p.vdseff.v);
    }
    const double pslStart = std::max(p.ps0.v + pdsStart, floor);
    // The drain end (one evaluation at Vdseff 0).
    double psl = pslStart;
    if (steps > 1) {
        // Ps0 serves as the lower limit here, as the drain end may not lie below the source end.
        const HSMHVsolve sl = HSMHVsolvePotential(
            pslStart, std::max(p.ps0.v, floor), steps, vgp, vbsc, beta, cnst0, aDrain.v, th.cnst1.v);
        p.pslPasses = sl.evaluations;
        if (!sl.converged)
            HSMHVwarnIterations(model, "Psl", b);
        psl = sl.psi;
    } else {
        p.pslPasses = 1;
    }
    p.psl = HSMHVimplicit(psl, v.vgp, v.vbsc, th.beta, v.cnst0, aDrain, th.cnst1);
    p.pds = p.psl - p.ps0;
    // A negative difference is cleared together with its partials, and psl takes over those of
    // ps0, so pds = psl − ps0 still holds for value and partials alike.
    if (p.pds.v < 0.0) {
        p.pds = D(0.0);
        p.psl = p.ps0;
    }
    return p;
}
