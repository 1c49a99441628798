// The surface-potential stages of a HiSIM2 evaluation (see the header).
#include "devices/hisim/hisim2/hsm2_eval_potential.h"

#include "devices/hisim/common/hsm_potential.h"
#include "devices/hisim/common/hsm_smooth.h"
#include "devices/hisim/common/hsm_smooth_dual.h"

#include <algorithm>
#include <cmath>

namespace {

const double HSM2_EPS = 2.220446e-15;
// Keeps the starting potential above Vbsc, so that chi is positive when the solver starts.
const double HSM2_FLOOR_ABOVE = 2.5e-13;
const double HSM2_REUSE_REACH = 0.1;

} // namespace

HSM2dual HSM2polyDepletion(const HSM2dual& vgsz, double pgd2, double pgd1L)
{
    const HSM2dual term = pgd1L * HSMsz(HSMpolyExp(vgsz - pgd2) - 1.0, 0.1);
    return 1.0 - HSMsz(1.0 - 0.05 - term, std::sqrt(0.05));
}

double HSM2extrapolate(const HSM2previousPotential& p, int* level)
{
    // A Taylor step from the previous solution. `level` is the order on entry and is lowered when
    // a term or the result is rejected, so callers must read it again afterwards.
    double first = 0.0;
    for (int k = 0; k < 3; k++)
        first += p.d[k] * p.step[k];
    double value = p.value + first;
    if (*level >= 2) {
        double second = 0.0;
        for (int k = 0; k < 3; k++) {
            const double apart = p.bias[k] - p.bias2[k];
            // The second derivative is estimated from the change of the partial between the last
            // two biases, without mixed terms; a bias that did not move contributes 0 instead of a
            // division by zero.
            const double c = std::fabs(apart) <= HSM2_EPS ? 0.0 : (p.d[k] - p.d2[k]) / apart;
            second += c * p.step[k] * p.step[k];
        }
        second *= 0.5;
        // A second-order term of half the first or more is not trusted: first = 0.04 and second =
        // 0.03 fall back to the linear value and level 1.
        if (std::fabs(second) < 0.5 * std::fabs(first))
            value += second;
        else
            *level = 1;
    }
    // The value is still returned when it lies too far from the previous one; level 0 is the sign
    // not to use it.
    if (std::fabs(value - p.value) > HSM2_REUSE_REACH)
        *level = 0;
    return value;
}

HSM2start HSM2sourceStart(const HSM2startInputs& in)
{
    HSM2start s {};
    s.available = true;
    s.level = in.level;
    const double fac12 = in.fac1 * in.fac1;
    // iniA solves vgp − ψ = fac1 √(beta (ψ − vbsc) − 1), a quadratic in vgp − ψ with no carrier
    // term. The lower bound keeps the square root real for a low gate bias.
    const double t = std::max(1.0 + 4.0 * (in.beta * (in.vgp - in.vbsc) - 1.0) / (fac12 * in.beta * in.beta), HSM2_EPS);
    s.iniA = in.vgp + 0.5 * in.beta * fac12 * (1.0 - std::sqrt(t));
    if (in.vgs < 0.5 * (in.vfbc + in.vth))
        s.level = 0;
    double start = 0.0;
    if (s.level >= 1) {
        start = HSM2extrapolate(in.previous, &s.level);
        if (s.level >= 1)
            s.iniA = std::max(s.iniA, start);
    }
    // Tested afresh rather than with else, because HSM2extrapolate may have lowered the level to 0
    // just above.
    if (s.level == 0) {
        const double chi = in.beta * (s.iniA - in.vbsc);
        if (chi < 3.0) {
            s.available = false;
            start = s.iniA;
        } else if (in.vgs <= in.vth) {
            start = s.iniA;
        } else {
            // Where the carrier term dominates, vgp² ≈ cnst1 fac1² e^(beta ψ), and its logarithm
            // gives this second estimate, which then limits iniA through HSMsu.
            const double iniB = std::log(in.vgp * in.vgp / (in.cnst1 * fac12) + 1e-50) / (in.beta + 2.0 / in.vgp);
            start = HSMsu(s.iniA, iniB, 0.0008).v;
        }
    }
    s.ps0 = std::max(start, in.vbsc + HSM2_FLOOR_ABOVE);
    return s;
}

HSM2potential HSM2solvePotential(
    const HSM2dual& vgp, const HSM2dual& vbsc, const HSM2dual& fac1, const HSM2dual& cfs, double beta, double start)
{
    const auto residual = [&](double psi) {
        const HsmFs f = HSMfs(beta * (psi - vbsc.v), cfs.v);
        return HsmResidual { vgp.v - psi - fac1.v * f.fs, -1.0 - fac1.v * f.dchi * beta };
    };
    // The iteration runs on plain numbers; the partials are added once at the end, also when it
    // did not converge, so callers must look at the flag.
    const HsmNewtonResult r = HSMdampedNewton(residual, start, HSMsurfacePotentialLimits(vbsc.v));
    // The root moves with the biases as f = 0 demands: dψ = −(∂f/∂V)/f'.
    const HSM2dual chi = beta * (HSM2dual(r.x) - vbsc);
    // r.x enters as a constant, so f.d holds the partials at fixed ψ, which the implicit formula
    // needs.
    const HSM2dual f = vgp - r.x - fac1 * HSMfs(chi, cfs);
    const double slope = residual(r.x).df;
    HSM2dual psi(r.x);
    for (int k = 0; k < 3; k++)
        psi.d[k] = -f.d[k] / slope;
    return { psi, r.converged, r.evaluations };
}

HSM2dual HSM2carrierFactor(const HSM2dual& x, double cnst1, double beta)
{
    return cnst1 * DEVdualExp(beta * x);
}

HSM2zone HSM2chargeZone(const HSM2dual& ps0, const HSM2dual& vbsc, const HSM2dual& cfs, double beta, double cnst0)
{
    HSM2zone z {};
    const HSM2dual chi = beta * (ps0 - vbsc);
    const HSM2dual fs = HSMfs(chi, cfs);
    if (chi.v < HSM_FS_EXPONENTIAL_FROM) {
        const HsmFsPolynomials p = HSMfsPolynomials(chi.v);
        const HSM2dual p1 = DEVdualChain(chi, p.p1, p.p1dx);
        const HSM2dual p2 = DEVdualChain(chi, p.p2, p.p2dx);
        z.qn0 = cnst0 * cfs * p2 * p2 / (fs + DEVdualSqrt(p1 * p1));
    } else {
        // √(chi − 1) is real from chi = 1 on, so smaller values depend on the polynomial branch.
        z.qn0 = cnst0 * cfs * (DEVdualExp(chi) - 1.0) / (fs + DEVdualSqrt(chi - 1.0));
    }
    if (chi.v >= 5.0) {
        z.zone = 3;
        z.weight = HSM2dual(1.0);
    } else if (chi.v < 3.0) {
        z.zone = 1;
        z.noCharge = true;
        // Keeps the value and drops the partials.
        z.qn0 = HSM2dual(z.qn0.v);
    } else {
        z.zone = 2;
        const HSM2dual s = (chi - 3.0) / 2.0;
        // Rises from 0 at chi = 3 to 1 at chi = 5 with zero first and second derivatives at both
        // ends, so the zones join smoothly; chi = 4 gives s = 0.5 and weight 0.5.
        z.weight = s * s * s * (10.0 + s * (-15.0 + 6.0 * s));
    }
    return z;
}

bool HSM2noChargeShortcut(double qn0, double cox, bool bypassOn)
{
    return qn0 / cox <= 1e-12 && bypassOn;
}

HSM2dual HSM2saturationBias(
    const HSM2dual& vgpz, const HSM2dual& vbsz, const HSM2dual& cox, double qnsubEsi, double betaInv)
{
    const HSM2dual k = qnsubEsi / (cox * cox);
    // The expression turns negative when vgpz is far enough below vbsz, so it is smoothed before
    // the square root is taken.
    const HSM2dual a = HSMsz(1.0 + 2.0 * (vgpz - betaInv - vbsz) / k, 0.05);
    return HSMsz(vgpz + k * (1.0 - DEVdualSqrt(a)), 0.01);
}

HSM2dual HSM2effectiveDrainBias(const HSM2dual& vds, const HSM2dual& vdsat, double ddlt)
{
    // Vdseff → Vds as Vds → 0, with unit slope.
    if (vds.v <= 0.0)
        return vds;
    // Vdseff = Vds/(1 + (Vds/Vdsat)^ddlt)^(1/ddlt): with ddlt = 2 and Vds = Vdsat = 1 it is 0.707,
    // and for large Vds it approaches Vdsat. The early return also avoids dividing by q = 0 below.
    const HSM2dual q = vds / vdsat;
    const double qp = std::pow(q.v, ddlt);
    const HSM2dual power = DEVdualChain(q, qp, ddlt * qp / q.v);
    const HSM2dual base = 1.0 + power;
    const double root = std::pow(base.v, 1.0 / ddlt);
    return vds / DEVdualChain(base, root, root / (ddlt * base.v));
}

HSM2drainEnd HSM2drainEndPotential(const HSM2drainEndInputs& in)
{
    HSM2drainEnd r {};
    r.level = in.level;
    // Set in advance for the return at zero drain bias, where no iteration runs.
    r.converged = true;
    if (in.vdseff.v <= 0.0) {
        r.psl = in.ps0;
        return r;
    }
    double pds = 0.0;
    if (r.level >= 1)
        pds = HSM2extrapolate(in.previous, &r.level);
    if (r.level == 0) {
        const double e = std::max(0.0, in.iniA - in.ps0.v);
        pds = std::min(e, HSMsu(in.vdseff.v, 1.3 * e, 0.03).v);
    }
    // An extrapolated value can fall outside the range from 0 to Vdseff, so it is limited before
    // the solve.
    pds = std::clamp(pds, 0.0, in.vdseff.v);
    const HSM2dual cfs = HSM2carrierFactor(in.vbsc - in.vdseff, in.cnst1, in.beta);
    const HSM2potential p = HSM2solvePotential(in.vgp, in.vbsc, in.fac1, cfs, in.beta, in.ps0.v + pds);
    r.converged = p.converged;
    r.psl = p.psi;
    r.pds = r.psl - in.ps0;
    // A drain end below the source end is replaced by the source potential, so psl − ps0 agrees
    // with pds.
    if (r.pds.v < 0.0) {
        r.pds = HSM2dual(0.0);
        r.psl = in.ps0;
    } else if (r.pds.v < 5e-13) {
        // Giving psl the Vbs and Vgs partials of ps0 keeps their difference equal to the zeros in
        // pds. HSM2drainCurrent uses the same 5e-13 limit.
        r.pds.d[HSM2_DVBS] = r.pds.d[HSM2_DVGS] = 0.0;
        r.psl.d[HSM2_DVBS] = in.ps0.d[HSM2_DVBS];
        r.psl.d[HSM2_DVGS] = in.ps0.d[HSM2_DVGS];
    }
    return r;
}

void HSM2iterationWarning(
    std::FILE* err, std::FILE* out, int info, const char* which, double vbse, double vdse, double vgse)
{
    std::fprintf(err, "*** warning(HiSIM): Went Over Iteration Maximum (%s)\n", which);
    std::fprintf(err, " Vbse   = %7.3f Vdse = %7.3f Vgse = %7.3f\n", vbse, vdse, vgse);
    if (info >= 2)
        std::fprintf(out, "*** warning(HiSIM): Went Over Iteration Maximum (%s)\n", which);
}

HSM2dual HSM2pzadd(const HSM2dual& h, double pzadd0)
{
    const HSM2dual x = 2.0 * h / pzadd0;
    const HsmSmooth s = HSMexpSeries(x.v);
    const HSM2dual pzadd = pzadd0 / DEVdualChain(x, s.v, s.dx);
    // The floor is a constant, so its partials are 0.
    return pzadd.v < HSM2_EPS ? HSM2dual(HSM2_EPS) : pzadd;
}

HSM2pzStep HSM2pzUpdate(const HSM2dual& pz, const HSM2dual& target, double dTargetByPz)
{
    HSM2pzStep s;
    s.pz = target;
    // A Newton step on pz − target(pz) = 0: pz = 1, target = 0.8 and a slope of −1 give 1 − 0.2/2
    // = 0.9. The slope must not be 1. The partials are those of target, unscaled.
    s.pz.v = pz.v - (pz.v - target.v) / (1.0 - dTargetByPz);
    s.settled = std::fabs(s.pz.v - pz.v) <= 4e-7;
    // The partials have to settle too, since they lag behind the value.
    for (int k = 0; k < 3; k++)
        s.settled = s.settled && std::fabs(s.pz.d[k] - pz.d[k]) <= 1e-8;
    return s;
}
