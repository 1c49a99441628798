// The charge stages of a HiSIM2 evaluation (see the header).
#include "devices/hisim/hisim2/hsm2_eval_charge.h"

#include "devices/hisim/hisim2/hsm2_eval_bias.h"

#include <cmath>

HSM2intrinsicCharges HSM2intrinsic(const HSM2dual& qi, const HSM2dual& qb, const HSM2dual& ratio, double area)
{
    const HSM2dual qic = -area * qi;
    // The drain share multiplies qic, which already holds the area and the sign; applying either
    // again would count it twice. As ratio is a dual, its partials enter by the product rule.
    return { qic, -area * qb, ratio * qic };
}

HSM2overlapSides HSM2overlapLinear(
    const HSM2dual& vgs, const HSM2dual& vds, const HSM2dual& ps0, const HSM2dual& psl, const HSM2overlapParams& p)
{
    const double x = p.cox * p.weffNf;
    const HSM2dual vgd = vgs - vds;
    // The drain side is the source formula with Vgd for Vgs and Psl - Vds for Ps0. At Vds = 0 with
    // Psl = Ps0 the two charges agree.
    return { x * (p.lov * vgs - p.ovslp * (vgs + p.ovmag) * (1.2 - ps0)),
        x * (p.lov * vgd - p.ovslp * (vgd + p.ovmag) * (1.2 - (psl - vds))) };
}

void HSM2overlapGiven(
    HSM2overlapSides& q, const HSM2dual& vgs, const HSM2dual& vds, int mode, const HSM2overlapParams& p)
{
    // The sides of q are oriented while cgso and cgdo belong to physical terminals, so reverse
    // mode exchanges the constants and their given flags together. Charges are added, so q must
    // already hold the zone charges.
    const bool normal = mode > 0;
    // The oriented drain is the physical drain in normal mode.
    if (normal ? p.cgdoGiven : p.cgsoGiven)
        q.qovd += (normal ? p.cgdo : p.cgso) * p.weffNf * (vgs - vds);
    if (normal ? p.cgsoGiven : p.cgdoGiven)
        q.qovs += (normal ? p.cgso : p.cgdo) * p.weffNf * vgs;
}

HSM2overlapSides HSM2overlapOff(const HSM2dual& vgs, const HSM2dual& vds, int mode, const HSM2overlapParams& p)
{
    const bool normal = mode > 0;
    // The fallback depends on the given flag, not on the value: a capacitance given as 0 yields no
    // charge on that side.
    const double fallback = p.cox * p.lov;
    const bool drainGiven = normal ? p.cgdoGiven : p.cgsoGiven;
    const bool sourceGiven = normal ? p.cgsoGiven : p.cgdoGiven;
    const double drain = drainGiven ? (normal ? p.cgdo : p.cgso) : fallback;
    const double source = sourceGiven ? (normal ? p.cgso : p.cgdo) : fallback;
    return { source * p.weffNf * vgs, drain * p.weffNf * (vgs - vds) };
}

HSM2overlapZoneBias HSM2overlapZone(const HSM2dual& vbsTerminal, const HSM2dual& vgs, const HSM2dual& vbs,
    double vfbover, double pb2, double pb20, double pb2c, double vzadd0)
{
    const HSM2bulkBias limited = HSM2bulkBiasLimit(vbsTerminal.v, pb2, pb20, pb2c, vzadd0);
    HSM2overlapZoneBias z;
    // The limiter works on plain numbers; the chain puts the partials back, scaled by its slope.
    // At the -10.5 V floor that slope is 0.
    z.vxbgmtcl = -DEVdualChain(vbsTerminal, limited.vbsc, limited.dvbs);
    z.vgbgmt = vgs - vbs;
    // The choice compares values only. With Vxbgmtcl = 1 and Vgbgmt = 1, a vfbover of -0.5 gives
    // -1.5 < -1, accumulation; 0.5 gives -0.5, none.
    z.accumulation = vfbover - z.vgbgmt.v < -z.vxbgmtcl.v;
    return z;
}

HsmNewtonLimits HSM2overlapNewtonLimits(double vxbgmtcl)
{
    // The floor follows the bias: for Vxbgmtcl = 1 it lies just above -1 V.
    return { 21, 0.05, 2.5e-13 - vxbgmtcl, 5e-13, 1e-8 };
}

void HSM2overlapIterationWarning(std::FILE* err, std::FILE* out, int info, double vxbgmtcl, double vgbgmt)
{
    std::fprintf(err, "*** warning(HiSIM): Went Over Iteration Maximum (Ps0LD)\n");
    std::fprintf(err, " -Vxbgmtcl = %e   Vgbgmt = %e\n", -vxbgmtcl, vgbgmt);
    if (info >= 2)
        std::fprintf(out, "*** warning(HiSIM): Went Over Iteration Maximum (Ps0LD)\n");
}

HSM2dual HSM2gateBulkOverlap(const HSM2dual& vgs, const HSM2dual& vbsc, double cgbo, double lgate)
{
    return cgbo * lgate * (vgs - vbsc);
}

HSM2nqsTimes HSM2nqsTimeConstants(bool noCharge, double dly1, double dly2, double dly3, const HSM2dual& lch,
    const HSM2dual& qn0, const HSM2dual& cox, const HSM2dual& muSat)
{
    HSM2nqsTimes t;
    if (noCharge) {
        t.taui = HSM2dual(dly1 + 1e-50);
    } else {
        const HSM2dual lch2 = lch * lch;
        // This adds rates: 1/τ = 1/dly1 + (Qn0/Cox) Mu_sat/(dly2 Lch²), apart from the tiny guard.
        // As Qn0 goes to 0, τ tends to dly1, which meets the no-charge branch.
        t.taui = dly1 * dly2 * lch2 / (dly1 * (qn0 / cox) * muSat + dly2 * lch2 + 1e-50);
    }
    t.taub = dly3 * cox;
    return t;
}

HSM2dual HSM2nqsCharge(bool stepping, const HSM2dual& quasiStatic, double previous, const HSM2dual& tau, double dt)
{
    if (!stepping)
        return quasiStatic;
    // This is the backward Euler solution of dQ/dt = (Qc - Q)/τ. With τ = dt the charge moves half
    // way to the quasi-static value; with τ = 0 it reaches it. The previous charge is a plain
    // number and adds no partials.
    return previous + dt / (dt + tau) * (quasiStatic - previous);
}

double HSM2saturationVoltage(double qn0, double cox, double ps0, double pb2, double fac1, double beta, double root)
{
    const double q = qn0 / cox;
    // Leaving here avoids the division by √root when there is almost no charge; the negated test
    // also catches NaN.
    if (!(q > 1e-12))
        return 0.0;
    // For fac1 * beta = 2 and root = 1, half of q counts: Ps0 = 0.9, q = 0.4 and Pb2 = 0.8 give
    // 0.3 V.
    const double v = ps0 + q / (1.0 + fac1 * beta / (2.0 * std::sqrt(root))) - pb2;
    return v > 0.0 ? v : 0.0;
}
