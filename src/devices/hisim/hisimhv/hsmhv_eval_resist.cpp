// The external series resistances of a HiSIMHV evaluation (resistance modes
// 1 and 3), in the physical orientation: the card's drain and source, with
// partials by the terminal frame's Vdse, Vgse, Vbse, the substrate bias and
// T. The higher-potential terminal of the two takes the drain bias Vdz,
// the other 2 vzadd0; each side's value is
//   Ra = R0 + Vx Rv, G = 1 + (1 − Vgz/rdvg12) rdvg11,
//   y = su(sl(Ra G, Ra, 1e-4), Ra (1 + rdvg11), 5e-7), times sz(1 − rdvb Vbz, 1e-6),
// the source side only with cosym 1 (else its per-width value); with a
// substrate node and cosym 0 the drain's is scaled by the drift depth.
// Totals: rsh nrd + value/(W NF) and rsh nrs + value/(W NF).
#include "devices/hisim/common/hsm_smooth.h"
#include "devices/hisim/hisimhv/hsmhv_eval.h"

#include <cmath>

namespace {

using R = DevDualN<5>; // Vdse, Vgse, Vbse, Vsubs, T of the terminal frame

R HSMHVfromThermal(const HSMHVdual& x)
{
    R r(x.v);
    r.d[4] = x.d[HSMHV_DT];
    return r;
}

R HSMHVchain(const R& x, HsmSmooth s)
{
    return DEVdualChain(x, s.v, s.dx);
}

HSMHVresistance HSMHVplain(const R& r)
{
    return { r.v, r.d[0], r.d[1], r.d[2], r.d[3], r.d[4] };
}

} // namespace

int HSMHVresistanceMode(const HSMHVmodel* model, const HSMHVthermal& th)
{
    const int c = model->HSMHV_corsrd;
    if ((th.rsWidth.v > 0.0 || th.rdWidth.v > 0.0) && (c == 1 || c == 2 || c == 3))
        return c;
    return 0;
}

HSMHVseries HSMHVseriesResistances(
    const HSMHVmodel* model, const HSMHVinstance* here, const HSMHVthermal& th, const HSMHVbiases& b, int mode)
{
    const HSMHVmodel& m = *model;
    const HSMHVbinned& bin = here->bin;
    const double reverse = mode == 1 ? 0.0 : 1.0;
    const R vd = R::variable(b.vdse * mode, 0);
    const R vg = R::variable(b.vgse - b.vdse * reverse, 1);
    const R vb = R::variable(b.vbse - b.vdse * reverse, 2);
    const R vsub = R::variable(b.vsubs, 3);
    const bool drainHigh = vd.v >= 0.0;
    const R v = drainHigh ? vd : -vd;
    const R vgp = drainHigh ? vg : vg - vd;
    const R vbp = drainHigh ? vb : vb - vd;
    const R vsp = drainHigh ? vsub : vsub - vd;
    const R rdWidth = HSMHVfromThermal(th.rdWidth), rsWidth = HSMHVfromThermal(th.rsWidth);
    R drain = rdWidth, source = rsWidth;
    const bool subNode = here->header.terminalNodes[4] >= 1;
    const bool biased = th.rdvdD.v > 0.0 || th.rdvdS.v > 0.0 || bin.rdvg11 > 0.0 || bin.rdvb > 0.0 || subNode;
    if (biased) {
        const double z0 = m.HSMHV_vzadd0;
        R vzadd = z0 / HSMHVchain(v / z0, HSMexpSeries(v.v / z0));
        if (vzadd.v < 1e-12)
            vzadd = R(0.0);
        const R vdz = v + 2.0 * vzadd, vgz = vgp + vzadd, vbz = vbp + vzadd;
        const auto side = [&](const R& r0, const HSMHVdual& rv, const R& vx) {
            const R ra = r0 + vx * HSMHVfromThermal(rv);
            const R g = 1.0 + (1.0 - vgz / (m.HSMHV_rdvg12 + 1e-50)) * bin.rdvg11;
            const R y = HSMHVupperLimit(HSMHVlowerLimit(ra * g, ra, 1e-4), ra * (1.0 + bin.rdvg11), 5e-7);
            return y * HSMHVchain(1.0 - bin.rdvb * vbz, HSMsz(1.0 - bin.rdvb * vbz.v, 1e-6));
        };
        const R low(2.0 * z0);
        drain = side(rdWidth, th.rdvdD, drainHigh ? vdz : low);
        if (m.HSMHV_cosym == 1)
            source = side(rsWidth, th.rdvdS, drainHigh ? low : vdz);
        if (subNode && m.HSMHV_cosym == 0) {
            const double ldrift = here->ldrift1 + here->ldrift2 + (m.HSMHV_coldrift == 0 ? here->loverld : 0.0);
            const double nss = m.scaled.nsubsub, nover = bin.nover;
            const R w = m.HSMHV_vbisub - vdz * m.HSMHV_rdvdsub - vsp * m.HSMHV_rdvsub;
            const R wdep
                = DEVdualSqrt((nss / ((nover + nss) * nover)) * 1291908996.1638799 * HSMHVchain(w, HSMsz(w.v, 10.0)))
                + 1e-50;
            const double dd = m.HSMHV_ddrift;
            const R h = dd - HSMHVchain(wdep, HSMsu(wdep.v, dd, 0.1 * dd));
            drain = drain * (ldrift / HSMHVchain(h, HSMsz(h.v, 1e-9)));
        }
    }
    const double width = 1e-6 * here->tv.gateWidthMicron * here->nf;
    return { HSMHVplain(here->tv.drainSheetResistance + drain / width),
        HSMHVplain(here->tv.sourceSheetResistance + source / width) };
}
