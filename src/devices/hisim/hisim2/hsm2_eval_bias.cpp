// The first stages of a HiSIM2 evaluation (see the header).
#include "devices/hisim/hisim2/hsm2_eval_bias.h"

#include "devices/hisim/common/hsm_const.h"
#include "devices/hisim/common/hsm_smooth.h"

#include <algorithm>
#include <cmath>

namespace {

// The floor of a reverse bulk bias (V).
constexpr double HSM2_VBS_FLOOR = -10.5;
// The summed bias change within which the previous solution is reused.
constexpr double HSM2_REUSE_STEP = 0.101;
// The smallest Vzadd (V).
constexpr double HSM2_VZADD_MIN = 5e-13;

} // namespace

bool HSM2biasesFinite(double vds, double vgs, double vbs, double vbdJct, double vbsJct)
{
    // One sum tests all five biases: an infinite or NaN term makes it non-finite, and infinities
    // of opposite sign give NaN instead of cancelling.
    return std::isfinite(vds + vgs + vbs + vbdJct + vbsJct);
}

double HSM2deviceTemperature(double circuitTemp, bool dtempGiven, double dtemp)
{
    return dtempGiven ? circuitTemp + dtemp : circuitTemp;
}

HSM2bulkBias HSM2bulkBiasLimit(double vbs, double pb2, double pb20, double pb2c, double vzadd0)
{
    // The lowest of 0.8 V and the three potentials, each less vzadd0, is the ceiling. With the
    // lowest of those at 0.6 V, the ceiling is 0.6 V and limiting begins at 0.3 V; with all of
    // them above 0.8 V, it begins at 0.4 V.
    const double vbsMax = std::min({ 0.8, pb2 - vzadd0, pb20 - vzadd0, pb2c - vzadd0 });
    const double vbsBound = std::min(0.4, 0.5 * vbsMax);
    if (vbs > vbsBound) {
        const HsmSmooth limited = HSMrationalLimit(vbs, vbsBound, vbsMax);
        return { limited.v, limited.dx, 1 };
    }
    // Below the floor the result is constant, so its slope is 0 and no dependence on Vbs passes
    // on. A bias of exactly -10.5 V is returned untouched with state 0.
    if (vbs < HSM2_VBS_FLOOR)
        return { HSM2_VBS_FLOOR, 0.0, -1 };
    return { vbs, 1.0, 0 };
}

HSM2resistance HSM2resistanceMode(double rs, double rd, int corsrd, int deviceMode)
{
    // A corsrd other than 1 or 2 counts as 0. Mode 0 does not clear the resistances: they are
    // still returned, swapped when deviceMode is negative.
    const int chosen = corsrd == 1 || corsrd == 2 ? corsrd : 0;
    const int mode = rs > 0.0 || rd > 0.0 ? chosen : 0;
    return deviceMode >= 0 ? HSM2resistance { mode, rs, rd } : HSM2resistance { mode, rd, rs };
}

int HSM2reuseLevel(const HSM2reuseInputs& in)
{
    if (in.called < 1)
        return 0;
    const double s = std::fabs(in.step[0]) + std::fabs(in.step[1]) + std::fabs(in.step[2]);
    // Steps of 0.05, 0.03 and 0.02 V sum to 0.10 and allow reuse; 0.05, 0.03 and 0.03 do not. The
    // product of modes is positive only when both have the same sign, so a swap of source and
    // drain forbids reuse. The negated form also turns a NaN sum into level 0.
    if (!(in.copprv >= 1 && s <= HSM2_REUSE_STEP && in.mode * in.modePrv > 0))
        return 0;
    const double s2 = std::fabs(in.stepPrv[0]) + std::fabs(in.stepPrv[1]) + std::fabs(in.stepPrv[2]);
    // Level 2 also needs the earlier step to be small but not vanishing, and no mode change across
    // it; otherwise level 1 remains.
    if (in.called >= 2 && s2 > HSM_SMALL && s2 <= HSM2_REUSE_STEP && in.modePrv2 * in.modePrv > 0)
        return 2;
    return 1;
}

// Without the estimate, ids stays 0, the internal biases equal the applied ones, and the caller's
// arrays are left alone. With it, both arrays are overwritten in place.
HSM2internalBiases HSM2internalStart(double vds, double vgs, double vbsc, double rsEff, double rdEff,
    bool estimate, double idsPrv, double slopes[3], double steps[3])
{
    double ids = 0.0;
    if (estimate) {
        // With non-negative slopes and resistances, the denominators below cannot fall under 1.
        for (int k = 0; k < 3; k++)
            slopes[k] = std::max(slopes[k], 0.0);
        const double gb = slopes[0];
        const double gd = slopes[1];
        const double gg = slopes[2];
        // The factor equals Rg/(1 + Rg). For rsEff * gb = 0.25 it is 0.2, so a step of 0.05 V
        // becomes 0.01 V.
        steps[0] *= 1.0 - 1.0 / (1.0 + rsEff * gb);
        steps[1] *= 1.0 - 1.0 / (1.0 + (rsEff + rdEff) * gd);
        steps[2] *= 1.0 - 1.0 / (1.0 + rsEff * gg);
        ids = idsPrv + gb * steps[0] + gd * steps[1] + gg * steps[2];
        // A previous current of 1e-4 with an estimate of 1.3e-4 gives 1.1e-4.
        if (std::fabs(ids - idsPrv) > 0.1 * idsPrv)
            ids = idsPrv * (ids > idsPrv ? 1.1 : 0.9);
        ids = std::max(ids, 0.0);
    }
    double vdsI = vds - ids * (rsEff + rdEff);
    // A drop larger than Vds would reverse its sign: 0.1 V less a drop of 0.15 V gives 0, not
    // -0.05 V.
    if (vds * vdsI <= 0.0)
        vdsI = 0.0;
    // Gate and bulk biases are referred to the source, so only the source resistance shifts them.
    return { vdsI, vgs - ids * rsEff, vbsc - ids * rsEff, ids };
}

HSM2offset HSM2symmetricOffset(double vdsInternal, double dvbscDvbs, double vzadd0)
{
    const double x = vdsInternal * dvbscDvbs / vzadd0;
    const HsmSmooth s = HSMexpSeries(x);
    const double vzadd = vzadd0 / s.v;
    if (vzadd < HSM2_VZADD_MIN)
        return { HSM2_VZADD_MIN, 0.0 };
    // The vzadd0 in front cancels the one in dx/dVdsi, which is why it is missing from the
    // derivative.
    return { vzadd, -s.dx * dvbscDvbs / (s.v * s.v) };
}

HSM2drainFactor HSM2drainBiasFactor(double vdsI, double vgsI, double vbscI, double qnsubEsi, double cox0, double vfb,
    double betaInv, double pb2)
{
    // a. The saturation-bias estimate w and its partials by Vgs and Vbsc.
    const double k = qnsubEsi / (cox0 * cox0);
    const HsmSmooth x = HSMsz(1.0 + 2.0 * (vgsI - vfb - betaInv - vbscI) / k, 1e-3);
    const double root = std::sqrt(x.v);
    const double p = k * (1.0 - root) + (vgsI - vfb);
    // The derivative of k√x carries k/2 and that of x carries 2/k, so k cancels in both partials.
    const double dpDvgs = 1.0 - x.dx / root;
    const double dpDvbs = x.dx / root;
    // The 0.1 V taken off before smoothing is put back after it, so it leaves the derivative w.dx
    // unchanged.
    const HsmSmooth w = HSMsz(p - pb2 - 0.1 - 0.05, std::sqrt(0.005));
    const double wv = w.v + 0.1;
    // b. F = s², s = 1 − 1/(1 + q + … + q⁴), q = Vdsi / w.
    const double q = vdsI / wv;
    const HsmSmooth s = HSMrationalStep(q);
    const double dfDq = 2.0 * s.v * s.dx;
    // F depends on Vgs and Vbsc only through w, so both partials run through dq/dw = -q/w. At q =
    // 1, s is 0.8 and F is 0.64.
    const double dqDw = -q / wv;
    return { wv, s.v * s.v, dfDq / wv, dfDq * dqDw * w.dx * dpDvgs, dfDq * dqDw * w.dx * dpDvbs };
}

HSM2correction HSM2biasCorrection(const HSM2internalBiases& internal, double vds, double vbsc, double vgs, double ids,
    double gd, double gb, double gg, double rsEff, double rdEff)
{
    const double rSum = rsEff + rdEff;
    // The Jacobian is the identity plus a product of the resistances and the conductances, so this
    // one divisor inverts it without a 3 × 3 solve.
    const double d = 1.0 / (1.0 + rSum * gd + rsEff * gb + rsEff * gg);
    const double rdRes = internal.vds - vds + ids * rSum;
    const double rbRes = internal.vbsc - vbsc + ids * rsEff;
    const double rgRes = internal.vgs - vgs + ids * rsEff;
    const double sr = gd * rdRes + gb * rbRes + gg * rgRes;
    // For rSum = 100, gd = 0.01, other slopes 0 and a drain residual of 0.02 V, d is 0.5 and dvds
    // is -0.01 V. The values are positional: drain, bulk, gate, then d.
    return { -(rdRes - d * rSum * sr), -(rbRes - d * rsEff * sr), -(rgRes - d * rsEff * sr), d };
}

bool HSM2biasLoopSettled(double idsPrev, double ids, const HSM2correction& c)
{
    const double moved = std::fabs(idsPrev - ids);
    // The absolute current test is needed when idsPrev is 0, where the relative tolerance vanishes
    // too.
    return moved <= 1e-10 * idsPrev || moved <= 1e-15 || std::fabs(c.dvds) + std::fabs(c.dvgs) + std::fabs(c.dvbs) < 5e-13;
}
