// The drain-current stage of a HiSIM2 evaluation (see the header).
#include "devices/hisim/hisim2/hsm2_eval_drain.h"

#include "devices/hisim/common/hsm_const.h"
#include "devices/hisim/common/hsm_smooth.h"
#include "devices/hisim/common/hsm_smooth_dual.h"

#include <cmath>

namespace {

// x^p for x > 0.
HSM2dual HSM2pow(const HSM2dual& x, double p)
{
    const double v = std::pow(x.v, p);
    // The derivative p x^(p−1) is formed as p v / x, which reuses the power just computed but
    // needs a non-zero x.
    return DEVdualChain(x, v, p * v / x.v);
}

bool HSM2near(double bb, double lo, double hi)
{
    return bb >= lo && bb <= hi;
}

} // namespace

HSM2dual HSM2mobility(const HSM2dual& qi, const HSM2dual& qb, const HSM2dual& pds, const HSM2mobilityParams& p)
{
    const HSM2dual eeff = (qb * p.ndepOEsi + qi * p.ninvOEsi) / (1.0 + p.ninvd * pds);
    const HSM2dual inverse = p.mphn0 * HSM2pow(eeff, p.mueph0) + 1.0 / (p.muecb0L + p.muecb1L * (qi / HSM_Q) / 1e11)
        + HSM2pow(eeff, p.muesreff) / p.muesr1;
    return 1.0 / inverse;
}

HSM2dual HSM2saturatedMobility(const HSM2dual& mu, const HSM2dual& idd, const HSM2dual& lch, const HSM2dual& qn0,
    double beta, double vmax, double bb)
{
    // With idd and qn0 both zero, the 1e-50 turns 0/0 into a drift term of 0.
    const HSM2dual drift = idd / (lch * beta * (qn0 + 1e-50));
    // This term alone gives x = 0.2, so x stays positive without any drift, as HSM2pow needs; with
    // bb = 1 the result is then mu/1.2.
    const HSM2dual floor = 0.2 * vmax / mu;
    const HSM2dual field = DEVdualSqrt(drift * drift + floor * floor);
    const HSM2dual x = field * mu / vmax;
    if (HSM2near(bb, 0.9999999999999978, 1.0000000000000022))
        return mu / (1.0 + x);
    if (HSM2near(bb, 1.9999999999999978, 2.000000000000002))
        return mu / DEVdualSqrt(1.0 + x * x);
    return mu / HSM2pow(1.0 + HSM2pow(x, bb), 1.0 / bb);
}

HSM2dual HSM2drainCurrent(const HSM2drainInputs& in)
{
    const HSM2dual prefactor = in.weffNf * in.betaInv * in.muSat / in.lch;
    HSM2dual ids = prefactor * in.idd;
    HSM2dual g(0.0);
    if (in.ptl) {
        // The source potential with a 0.01 V symmetric offset.
        const HSM2dual x = (in.vds - in.pds) / 0.01;
        const HsmSmooth s = HSMexpSeries(x.v);
        const HSM2dual potential = in.ps0 + 0.01 / DEVdualChain(x, s.v, s.dx);
        const HSM2dual barrier = HSMsz(1.1 - potential, 0.05);
        g += HSM2pow(barrier, in.ptp) * in.beta * in.cox * in.ptl0
            * (1.0 + in.pt2 * in.vdsz + in.pt40 * in.vdsz * (potential - in.vbsz));
    }
    if (in.gdl)
        g += in.vdsz * in.beta * in.cox * in.gdl0;
    // Punch-through and gdl share one test on their sum: at zero or below, neither the value nor
    // the partials of ids change.
    if (g.v > 0.0)
        ids += prefactor * g * in.pds;
    // Applied after the additions, so they are reduced as well: ids = 1 mA, rd = 100 Ω and vds = 1
    // V give 1/1.1 = 0.909 mA.
    if (in.corsrd2)
        ids = ids / (1.0 + ids * in.rd / (in.vds + 1e-50));
    // This comes last so that it also clears what the steps above put into these two partials; the
    // value and the Vds partial stay.
    if (in.pds.v < 5e-13)
        ids.d[HSM2_DVBS] = ids.d[HSM2_DVGS] = 0.0;
    return ids;
}
