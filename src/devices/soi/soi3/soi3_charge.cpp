// The SOI3 intrinsic charges: the channel charge of the two ends shared
// between drain and source, the accumulation charge, the body charge of
// the depletion and of the saturated part, with the channel shortened by
// its length modulation; derivatives in the evaluation's four variables.
#include "devices/soi/soi3/soi3_eval.h"

#include <algorithm>
#include <cmath>

namespace {

using D = SOI3dual;

// A charge softened below 0 with the scale 1e-8; its slope e / (1 + e)
// is formed without overflow.
D SOI3soften(const D& q0)
{
    const double scale = 1e-8;
    const double x = -q0.v / scale;
    if (x >= 709.0)
        return q0;
    return DEVdualChain(q0, -scale * std::log1p(std::exp(x)), 1.0 / (1.0 + std::exp(-x)));
}

} // namespace

void SOI3chargeModel(const SOI3model* model, const SOI3instance* here, const SOI3channel& ch, double vt, SOI3charges* out)
{
    const double cf = here->w * model->cof;
    const double leff = ch.leff;
    const double gammaP = ch.gammaP;
    const D x0 = ch.vgt - ch.delta * ch.psis0p;
    const D xl = ch.vgt - ch.delta * ch.psisL;
    // r = XL / X0 clamped to [0, ...), 1 without channel; its slope is
    // (dXL - r dX0) / X0 wherever X0 is not 0.
    D r(1.0);
    if (x0.v > 0.0)
        r.v = std::max(xl.v / x0.v, 0.0);
    if (x0.v != 0.0) {
        for (int k = 0; k < 4; k++)
            r.d[k] = (xl.d[k] - r.v * x0.d[k]) / x0.v;
    }
    const D r2 = r * r;
    const D qc = -(2.0 / 3.0) * x0 * (1.0 + r + r2) / (1.0 + r);
    const D qd0 = -(2.0 / 15.0) * x0 * (2.0 + 4.0 * r + 6.0 * r2 + 3.0 * r2 * r) / ((1.0 + r) * (1.0 + r));
    const D qi = SOI3soften(qc);
    const D qd = SOI3soften(qd0);
    const D lp = leff / (1.0 + ch.clm / leff);
    const D vgeff = ch.vgt + gammaP * ch.s0;
    // cf leff vt ln(1 + e^(-vgeff / vt)), -cf leff vgeff far in accumulation.
    const D qacc = cf * leff * SOI3softPlus(-vgeff, vt);
    const D a = -gammaP * (ch.s0 + ch.h * (ch.vgt + qi) / ch.delta);
    const D sat = -model->csf * gammaP * (ch.s0 + ch.h * ch.psisL);
    out->qb = qacc + cf * lp * a + cf * ch.clm * sat;
    out->qd = cf * lp * qd - cf * ch.clm * xl / 2.0;
    out->qgf = cf * lp * (-qi - a) + cf * ch.clm * (xl - sat) - qacc;
}
