// The channel current of the B4SOI evaluation (b4soi_channel.h).
#include "devices/soi/b4soi/b4soi_channel.h"

#include "devices/soi/common/soi_exp.h"

#include <cmath>

namespace {

using D = B4SOIdual;

// Two terms in parallel.
D B4SOIparallel(const D& a, const D& b)
{
    // The smaller term dominates: 2 and 2 give 1, and a term switched off at SOI_EXP_MAX leaves
    // the other practically unchanged.
    return a * b / (a + b);
}

} // namespace

B4SOIchannel B4SOIchannelCurrent(const B4SOImodel* m, B4SOIinstance* h, const B4SOIchannelInputs& in)
{
    const B4SOIsizeParams* s = h->sizeParams;
    B4SOIchannel out {};
    // 1. The effective drain voltage.
    const D t1 = in.Vdsat - in.Vds - s->delta;
    const D t2 = DEVdualSqrt(t1 * t1 + 4.0 * s->delta * in.Vdsat);
    // At Vds = 0 the root equals Vdsat + delta and the result is 0. Far in saturation, with Vdsat
    // = 1, Vds = 3 and delta = 0.01, it is about 0.995.
    D vdseff = in.Vdsat - 0.5 * (t1 + t2);
    // Only the value is clamped, which keeps diffVds from going negative.
    if (vdseff.v > in.Vds.v)
        vdseff.v = in.Vds.v;
    const D diffVds = in.Vds - vdseff;
    h->vdseff = vdseff.v;
    // 2. The output resistance.
    const D tmp4 = 1.0 - 0.5 * in.Abulk * in.Vdsat / in.Vgst2Vtm;
    const D t9 = in.WVCoxRds * in.Vgsteff;
    const D vaSat = (in.EsatL + in.Vdsat + 2.0 * t9 * tmp4) / (2.0 / in.Lambda - 1.0 + in.WVCoxRds * in.Abulk);
    D vaClm(SOI_EXP_MAX);
    if (s->pclm > 0.0 && diffVds.v > 1e-10)
        vaClm = 1.0 / (s->pclm * in.Abulk * s->litl) * (in.Leff * (in.Abulk + in.Vgsteff / in.EsatL)) * diffVds;
    D vaDibl(SOI_EXP_MAX);
    if (in.thetaRout.v > 0.0) {
        const D t8 = in.Abulk * in.Vdsat;
        vaDibl = (in.Vgst2Vtm - in.Vgst2Vtm * t8 / (in.Vgst2Vtm + t8)) / in.thetaRout;
        const D t7 = s->pdiblcb * in.Vbseff;
        // The second form avoids the pole at t7 = -1; both give a factor of 10 at -0.9.
        vaDibl = t7.v >= -0.9 ? vaDibl / (1.0 + t7) : vaDibl * (17.0 + 20.0 * t7) / (0.8 + t7);
    }
    const D t0dits = s->pditsd * in.Vds;
    const D e = t0dits.v > 100.0 ? D(SOI_EXP_MAX) : DEVdualExp(t0dits);
    // The exponent is capped at 100 to prevent overflow.
    const D vaDits = s->pdits > SOI_EXP_MIN ? in.Fp * (1.0 + (1.0 + m->pditsl * in.Leff) * e) / s->pdits : D(SOI_EXP_MAX);
    const D t9v = s->pvag / in.EsatL * in.Vgsteff;
    // Both forms give 0.1 at -0.9, and the second stays positive, falling towards 0.05.
    const D factor = t9v.v > -0.9 ? 1.0 + t9v : (0.8 + t9v) / (17.0 + 20.0 * t9v);
    const D va = vaSat + factor * B4SOIparallel(B4SOIparallel(vaClm, vaDibl), vaDits);
    // 3. The current of one segment.
    const D beta = in.ueff * (m->cox * in.Weff / in.Leff);
    const D inversion = 1.0 - 0.5 * in.Abulk * vdseff / in.Vgst2Vtm;
    const D gche = beta * (in.Vgsteff * inversion) / (1.0 + vdseff / in.EsatL);
    const D idl = gche * vdseff / (1.0 + gche * in.Rds);
    const D clm = 1.0 + diffVds / va;
    const double nseg = h->nseg;
    out.Ids = idl * clm / nseg;
    // Formed without dividing by vdseff, so it stays finite at zero drain voltage.
    out.idovvds = clm * gche / (1.0 + gche * in.Rds) / nseg;
    h->debugValues[B4SOI_DBG_IDS] = std::fabs(out.Ids.v) + 1e-14;
    h->idovvds = out.idovvds.v;
    out.Vdseff = vdseff;
    out.diffVds = diffVds;
    out.Va = va;
    out.beta = beta;
    out.inversionFactor = inversion;
    return out;
}
