// The channel charges and the drain current of a HiSIMHV evaluation.
//
// With u = β Pds/Fd0² (Fd0 the depletion part of Fs at the source end),
// the current integral is Idd = Pds (Idd/Pds), the quotient in closed form
//   β Cox (Vgp + 1/β − Ps0 − Pds/2) + rs β/(Fd0 (√(1+u) + 1))
//     − (2/3) rs β Fd0 (u² + 3u + 3)/((1+u)^{3/2} + 1),
// so that Idd, the bulk charge (which divides by it) and their partials stay
// finite at Pds = 0, where Qb is rs Fd0. Below threshold, where the current
// stage is skipped (accumulation and the no-charge shortcut), Qi is 0 and Qb
// the charge balance of the potential equation, Cox (Vgp − Ps0) − Qn0.
// Then the length modulation, the mobility with velocity saturation, Ids =
// (W/Lch) Mu Idd/β and, for resistance modes 2 and 3, the drift-resistance
// correction Ids/(1 + Ids Rdr/Vds) (its limit g/(1 + g Rdr) for the slope at Vds = 0).
#include "devices/hisim/common/hsm_const.h"
#include "devices/hisim/common/hsm_smooth_dual.h"
#include "devices/hisim/hisimhv/hsmhv_eval.h"

#include <cmath>
#include <cstdio>

namespace {

using D = HSMHVdual;
using E = DevDualN<3>; // Vdse, Vgse, Vbse

// The drift resistance of the correction by the external biases.
E HSMHVdriftResistance(const HSMHVmodel& m, const HSMHVinstance* here, const HSMHVbiases& b)
{
    const HSMHVbinned& bin = here->bin;
    const double r23 = here->tv.rd23Eff;
    const E vgse = E::variable(b.vgse, 1), vbse = E::variable(b.vbse, 2);
    E r0(r23);
    if (m.HSMHV_rd20 > 0.0) {
        const E y = HSMsl((vgse - m.HSMHV_rd25) * bin.rd24, r23, 1e-4);
        r0 = HSMsu(y, r23 * (1.0 + m.HSMHV_rd20), 1e-4);
    }
    const E vd = b.vdse > 0.0 ? E::variable(b.vdse, 0) : E(0.0);
    const double p = m.HSMHV_rd21;
    E f;
    if (vd.v >= 2e-11) {
        f = HSMHVpow(vd + 1e-12, p);
    } else {
        const double c = std::pow(21.0, p - 1.0);
        f = std::pow(1e-12, p) * c * (21.0 - 10.0 * p) + p * c * std::pow(1e-12, p - 2.0) / 40.0 * vd * vd;
    }
    const E tail = m.HSMHV_rd22d == 0.0 ? E(1.0) : HSMHVpow(vd + 1e-12, m.HSMHV_rd22d);
    return (r0 * f + tail * bin.rd22 * vbse) / here->tv.effWidthNf;
}

} // namespace

HSMHVchannelValues HSMHVchannel(const HSMHVmodel* model, const HSMHVinstance* here, const HSMHVthermal& th,
    const HSMHVthresholdValues& v, const HSMHVpotentials& p, const D& vds, const HSMHVbiases& b, int rmode)
{
    const HSMHVmodel& m = *model;
    const HSMHVbinned& bin = here->bin;
    const HSMHVtempValues& t = here->tv;
    HSMHVchannelValues c {};
    c.lch = D(t.effLength);
    c.qdrat = D(0.5);
    if (p.skipped) {
        c.qb = v.cox * (v.vgp - p.ps0) - p.qn0;
        return c;
    }
    const D& beta = th.beta;
    const D& rs = th.chargeCoeff;
    const D& fd0 = p.fd0;
    const D& pds = p.pds;
    // 1. The current integral.
    const D u = beta * pds / (fd0 * fd0);
    const D sq = DEVdualSqrt(1.0 + u);
    const D s32 = (1.0 + u) * sq, s52 = (1.0 + u) * (1.0 + u) * sq;
    const D poly3 = (u * u + 3.0 * u + 3.0) / (s32 + 1.0);
    const D gate = v.vgp + th.invBeta - p.ps0;
    const D ratio
        = beta * v.cox * (gate - 0.5 * pds) + rs * beta / (fd0 * (sq + 1.0)) - (2.0 / 3.0) * rs * beta * fd0 * poly3;
    c.idd = pds * ratio;
    // 2. Charges and partition.
    const D p3 = (2.0 / 3.0) * fd0 * poly3;
    const D z = v.cox * (pds + 2.0 * v.cnst0 * (p3 - fd0)) / p.qn0;
    const D z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const D eta = 1.0 - z / DEVdualSqrt(DEVdualSqrt(DEVdualSqrt(1.0 + z8)));
    D onePlus = 1.0 + eta;
    if (onePlus.v < HSM_SMALL)
        onePlus = D(HSM_SMALL);
    const D sum = 1.0 + eta + eta * eta;
    c.qi = (2.0 / 3.0) * p.qn0 * sum / onePlus;
    D qdrat3 = 0.6 - 0.4 * (eta + 0.5) / ((1.0 + eta) * sum);
    if (qdrat3.v >= 0.5)
        qdrat3 = D(0.5);
    const D chil = beta * (p.psl - v.vbsc);
    const D fdl = HSMHVchargeFunction(chil, th.cnst1 * DEVdualExp(beta * (v.vbsc - p.vdseff))).fd;
    const D p5
        = (4.0 / 15.0) * th.invBeta * fd0 * fd0 * fd0 * (u * (u * (u * (u + 5.0) + 10.0) + 10.0) + 5.0) / (s52 + 1.0);
    c.qb = beta * rs
        * (rs * (0.5 - fd0 * fd0 - 0.5 * beta * pds)
            + v.cox * (p3 * gate - (2.0 / 3.0) * th.invBeta * fdl * fdl * fdl + p5))
        / ratio;
    // 3. Length modulation.
    c.ps0z = p.psl;
    if (p.zone != HSMHV_ZONE_1) {
        const bool clm = !(bin.clm2 < HSM_SMALL && bin.clm3 < HSM_SMALL);
        if (clm)
            c.ps0z = bin.clm1 * (p.ps0 + vds) + (1.0 - bin.clm1) * p.psl;
        const D top = p.ps0 + vds - HSM_SMALL;
        if (c.ps0z.v > top.v)
            c.ps0z = top;
        if (clm) {
            const double qn = t.qNsub;
            const D wd = DEVdualSqrt(2.0 * HSM_EPS_SI_SI * (p.psl - v.vbsc) / qn);
            const D a = HSM_EPS_SI_SI / (bin.clm2 * qn + bin.clm3 * p.qn0 / wd);
            const D bb = 2.0 * qn * (c.ps0z - p.psl) / HSM_EPS_SI_SI + 1e5;
            const D h = a * (a * bb + 2.0 * c.idd / (beta * p.qn0)) / t.effLength;
            c.lred
                = v.satMeasure * v.satMeasure * t.clmLengthFactor * 0.5 * (DEVdualSqrt(h * h + 4.0 * a * a * bb) - h);
        }
    }
    // 4. The transition zone.
    c.qdrat = qdrat3;
    if (p.zone == HSMHV_ZONE_1) {
        c.qdrat = D(0.5);
    } else if (p.zone == HSMHV_ZONE_2) {
        c.qdrat = p.weight * qdrat3 + (1.0 - p.weight) * 0.5;
        c.lred = p.weight * c.lred;
        if (c.qi.v < 0.0)
            c.qi = D(0.0);
        if (c.qb.v < 0.0)
            c.qb = D(0.0);
    }
    // 5. The channel length.
    c.lch = t.effLength - c.lred;
    if (c.lch.v < 1e-9) {
        std::fprintf(stderr, "*** warning(HiSIM): actual channel length is too small. (Lch=%e[m])\n", c.lch.v);
        std::fprintf(stderr, "                    CLM5 and/or CLM6 might be too large.\n");
        c.lch = D(1e-9);
    }
    // 6, 7. The effective field and the mobility (cm²/Vs inside).
    c.eeff = (t.ndepEff * c.qb + t.ninvEff * c.qi) / (1.0 + th.ninvd * pds);
    const D muCB = bin.muecb0 + bin.muecb1 * (c.qi / (HSM_Q * 1e4)) / 1e11;
    const D inv
        = 1.0 / muCB + HSMHVpow(c.eeff, m.HSMHV_mueph0) * th.phonon + HSMHVpow(c.eeff, t.muesrFactor) / bin.muesr1;
    const D mu = (1.0 / inv) / 1e4;
    // 8. Velocity saturation.
    const D field = c.idd / (beta * (p.qn0 + 1e-50) * c.lch);
    const D& vmax = th.saturationVelocity;
    const D floorField = 0.2 * vmax / mu;
    const D x = (mu / vmax) * DEVdualSqrt(field * field + floorField * floorField);
    const double bbm = m.HSMHV_bb;
    D factor;
    if (std::fabs(bbm - 1.0) <= 2.2e-15)
        factor = 1.0 / (1.0 + x);
    else if (std::fabs(bbm - 2.0) <= 2.2e-15)
        factor = 1.0 / DEVdualSqrt(1.0 + x * x);
    else
        factor = HSMHVpow(1.0 + HSMHVpow(x, bbm), -1.0 / bbm);
    c.mu = mu * factor;
    // 9. The channel current.
    c.ids = (t.effWidthNf / c.lch) * c.mu * c.idd * th.invBeta;
    // 10. The drift-resistance correction.
    if (rmode == 2 || rmode == 3) {
        const E rdr = HSMHVdriftResistance(m, here, b);
        const double vd = vds.v + 1e-50;
        if (vds.v > 0.0) {
            const D rfix(rdr.v);
            c.ids = c.ids / (1.0 + c.ids * rfix / (vds + 1e-50));
        } else {
            // At Vds = 0 the current is 0 at every gate and bulk bias and
            // Ids/Vds tends to its slope g: the corrected slope is g/(1 + g Rdr).
            const double g = c.ids.d[HSMHV_DVDS];
            c.ids = D(0.0);
            c.ids.d[HSMHV_DVDS] = g / (1.0 + g * rdr.v);
        }
        c.rdrift = rdr.v;
        c.idsDrdrift = -c.ids.v * c.ids.v / vd;
        c.rdriftDvdse = rdr.d[0], c.rdriftDvgse = rdr.d[1], c.rdriftDvbse = rdr.d[2];
    }
    return c;
}
