// Clamped biases, oxide capacitance, threshold shifts and the effective
// gate voltage of a HiSIMHV evaluation, in this order:
//   the forward bulk bias approaches Vbs_max above Vbs_bnd (rational limit);
//   Vzadd = vzadd0/E(Vds Vbsc'/vzadd0) keeps the device symmetric at Vds 0;
//   the saturation measure X = 1 − 1/(1 + m + m² + m³ + m⁴), m = Vds/Vov;
//   the quantum thickening of the oxide (when the model asks for it);
//   the pocket, short-channel, narrow-channel and width shifts of Vth;
//   the poly depletion ΔVpgd; Vgp = Vgs − vfbc + dVth − ΔVpgd.
#include "devices/hisim/common/hsm_const.h"
#include "devices/hisim/common/hsm_smooth_dual.h"
#include "devices/hisim/hisimhv/hsmhv_eval.h"

#include <algorithm>
#include <cmath>

namespace {

using D = HSMHVdual;

D HSMHVsmaller(const D& a, const D& b)
{
    return b.v < a.v ? b : a;
}

// 1 − 1/(1 + x + x² + x³ + x⁴) and its slope by x, both as values with
// partials (the slope enters Vzadd, whose partials need its own).
struct HSMHVrational {
    D step, slope;
};
HSMHVrational HSMHVrationalDual(const D& x)
{
    const D u = 1.0 / (1.0 + x * (1.0 + x * (1.0 + x * (1.0 + x))));
    return { 1.0 - u, u * u * (1.0 + x * (2.0 + x * (3.0 + 4.0 * x))) };
}

} // namespace

HSMHVthresholdValues HSMHVthreshold(const HSMHVmodel* model, const HSMHVinstance* here, const HSMHVthermal& th,
    const D& vbs, const D& vds, const D& vgs)
{
    const HSMHVmodel& m = *model;
    const HSMHVbinned& b = here->bin;
    const HSMHVtempValues& t = here->tv;
    HSMHVthresholdValues r {};
    const double pb20 = t.nsubPotential, pb2c = t.nsubcPotential, z0 = m.HSMHV_vzadd0;
    const double epsOx = t.oxidePermittivity, tox = m.HSMHV_tox;
    // 1. The forward-bias clamp.
    D vbsMax = HSMHVsmaller(HSMHVsmaller(D(0.8), th.twoFermi - z0), D(std::min(pb20, pb2c) - z0));
    const D vbsBound = HSMHVsmaller(D(0.4), 0.5 * vbsMax);
    r.vbsMax = vbsMax.v;
    r.vbsBound = vbsBound.v;
    D clampSlope(1.0);
    if (vbs.v > vbsBound.v) {
        const HSMHVrational q = HSMHVrationalDual((vbs - vbsBound) / (vbsMax - vbsBound));
        r.vbsc = vbsBound + (vbsMax - vbsBound) * q.step;
        clampSlope = q.slope;
    } else {
        r.vbsc = vbs;
    }
    // 2. The symmetry offset.
    const D x = vds * clampSlope / z0;
    const HsmSmooth e = HSMexpSeries(x.v);
    r.vzadd = z0 / DEVdualChain(x, e.v, e.dx);
    if (r.vzadd.v < 1e-12)
        r.vzadd = D(0.0);
    r.vgsz = vgs + r.vzadd;
    r.vbsz = r.vbsc + r.vzadd;
    r.vdsz = vds + 2.0 * r.vzadd;
    // 3. The saturation measure.
    const double g0 = t.qNsubEps * (tox / epsOx) * (tox / epsOx);
    const D w = 1.0 + 2.0 * (vgs - b.vfbc - 1.0 / t.betaTnom - r.vbsc) / g0;
    const D vov = HSMsl(vgs - b.vfbc + (1.0 - DEVdualSqrt(HSMsz(w, 1e-3))) * g0 - pb2c, 0.1, 0.05);
    r.satMeasure = HSMHVrationalDual(vds / vov).step;
    // 4. The oxide capacitance.
    r.vthq = D(b.vfbc + pb20 + std::sqrt(t.twoQNsubEps * pb20) * tox / epsOx);
    D dtox(0.0);
    if (m.HSMHV_qmeActive) {
        const D y = HSMsz(-(r.vgsz - r.vthq - m.HSMHV_qme2), 0.05);
        dtox = HSMsu(m.HSMHV_qme1 * y * y / (m.HSMHV_qme2 * m.HSMHV_qme2) + m.HSMHV_qme3, m.HSMHV_qme1, 1e-11);
        if (1e12 * dtox.v < tox)
            dtox = D(0.0);
    }
    r.cox = epsOx / (tox + dtox);
    r.cnst0 = th.chargeCoeff / r.cox;
    // 5. The depletion charge at threshold.
    r.qb0 = DEVdualSqrt(t.twoQNsubEps * (pb20 - r.vbsz));
    const D vth0 = b.vfbc + pb20 + r.qb0 / r.cox + th.pocketThermal;
    // 6. Punch-through.
    D pb(pb20);
    if (b.pthrou != 0.0) {
        const D g = th.invBeta - th.beta * r.cnst0 * r.cnst0 / 4.0 + 1e-50;
        const D tt = r.vgsz - g - 0.005;
        const D vg1 = g + 0.5 * (tt + DEVdualSqrt(tt * tt + 4.0 * 0.005 * (g.v < 0.0 ? -g : g)));
        const D k = HSMsz(1.0 + 4.0 * (th.beta * (vg1 - b.vfbc) - 1.0) / (th.beta * th.beta * r.cnst0 * r.cnst0), 1e-3)
            + HSM_SMALL;
        const D pp = HSMsu((vg1 - b.vfbc) + (th.beta * r.cnst0 * r.cnst0 / 2.0) * (1.0 - DEVdualSqrt(k)), pb20, 0.005);
        pb = pb20 + b.pthrou * (pp - pb20);
    }
    // 7. The bulk term of the short-channel shifts.
    const D vbsp = HSMHVupperLimit(r.vbsz, 0.95 * pb, 0.001);
    const D yb = pb - vbsp;
    const D rootY = DEVdualSqrt(yb);
    // 8. The pocket shift.
    D dvthLP(0.0);
    const double lp = m.HSMHV_lp;
    if (lp != 0.0) {
        const D d = m.HSMHV_bs2 - r.vbsz + 1e-50;
        const D v = 0.5 * (d + DEVdualSqrt(d * d + 0.004));
        const D vbsPocket = HSMsu(r.vbsz + m.HSMHV_bs1 / v, 0.93 * pb20, 0.001);
        const D qbp = DEVdualSqrt(t.twoQNsubEps * (pb20 - vbsPocket));
        const D vthc = b.vfbc + pb2c + DEVdualSqrt(3.2043836e-19 * HSM_EPS_SI_SI * b.nsubc * (pb2c - r.vbsz)) / r.cox;
        const D cp = (HSM_EPS_SI_SI / r.cox) * t.bodyCoefficientP * 2.0 * (m.HSMHV_vbi - pb) / (lp * lp);
        const D sd = m.HSMHV_scp21 + r.vdsz;
        dvthLP = (r.qb0 - qbp) / r.cox + (b.scp1 + b.scp2 * r.vdsz + b.scp3 * yb / lp) * (vth0 - vthc) * rootY * cp
            - t.instScp22 / (sd * sd);
    }
    // 9. The short-channel shift.
    const double lg = t.gateLength, dl = lg - m.HSMHV_parl2;
    r.dvthSC = (HSM_EPS_SI_SI / r.cox) * t.bodyCoefficient * 2.0 * (m.HSMHV_vbi - pb) / (dl * dl) * rootY
        * (b.sc1 + b.sc2 * r.vdsz * (1.0 + m.HSMHV_sc4 * yb) + b.sc3 * yb / lg);
    // 10. Narrow-channel, width and wl2 shifts.
    const D narrow = r.qb0 * (1.0 / r.cox - 1.0 / (r.cox + b.wfc / t.effWidth));
    r.dvth = r.dvthSC + dvthLP + narrow + b.wvth0 / t.gateWidthMicron + t.wl2Eff;
    // 11. Poly depletion.
    D dvpgd(0.0);
    if (t.pgd1Active) {
        const double pgd2 = m.HSMHV_pgd2;
        D f(1.0);
        if (b.vfbc < pgd2) {
            const D s = HSMsu(HSMsz((vgs - b.vfbc) / (pgd2 - b.vfbc), 1e-3), 1.0, 0.001);
            f = s * s;
        }
        const D x2f = r.satMeasure * r.satMeasure * f;
        const D a = b.pgd3 == 0.0 ? D(0.0) : 0.5 * (1.0 - x2f) + x2f * b.pgd3;
        const D h = vgs - pgd2 - a * vds;
        dvpgd = HSMsu(t.pgdEff * HSMpolyExp(h), 1.0, 0.05);
    }
    // 12. The effective gate voltage and the threshold.
    r.vgp = vgs - b.vfbc + r.dvth - dvpgd;
    r.vth = r.vthq - r.dvth;
    return r;
}
