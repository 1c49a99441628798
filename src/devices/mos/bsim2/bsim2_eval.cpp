// BSIM2's equations at one bias point of the n-channel form (vds >= 0),
// written once over values with their derivatives in (vgs, vds, vbs)
// (bsim_dual.h): gm, gds and gmbs are the derivatives of the drain
// current, and the nine capacitances those of the three charges, except
// where the model gives a slope of its own: the threshold's bulk slope
// keeps +k2 above vbs = 0, and the floors of D and Dn and the caps of the
// exponents keep the slopes of the unbounded expressions.
//
// With VgsVth = vgs - Vth and the effective drive Vgeff (VgsVth in strong
// inversion, the exponential E below vglow, a cubic spline between):
//   subthreshold (VgsVth <= vglow)  Ids = Beta Vtm^2 (1 - e^(-vds/Vtm)) exp(VgsVth / (N Vtm) + Vof)
//   saturation (vds > VdsSat)       Ids = Beta Vgeff^2 / (2 A K D)
//   linear                          Ids = Beta vds (Vgeff - A vds / 2) / Dn
// Beta = tanh(B2 vds / VdsSat) (BS - B0 - B3 vdd + B4 vdd^2) + B0 +
// (B3 - B4 vds) vds; past saturation the hot-electron factor 1 + Ai e^(-X).
#include "devices/mos/bsim2/bsim2_defs.h"

#include "devices/mos/common/bsim_dual.h"

#include <algorithm>
#include <cmath>

namespace {

using D = BsimDual;

D B2tanh(D t)
{
    const double e2 = std::exp(2.0 * t.v);
    const double th = (e2 - 1.0) / (e2 + 1.0);
    const double sech2 = 4.0 * e2 / ((e2 + 1.0) * (e2 + 1.0));
    return { th, sech2 * t.dg, sech2 * t.dd, sech2 * t.db };
}

// The body terms of steps 3 to 6.
struct B2Body {
    D vpb, s, eta, ua, ub, u1s, vth, vgsVth, a;
};

B2Body B2body(const Bsim2Sizes* p, D vg, D vd, D vb)
{
    B2Body b;
    const double phi = p->phi;
    if (vb.v > 0.0) {
        b.vpb = phi * phi / (phi + vb);
        b.s = p->phis3 / (phi + 0.5 * vb);
    } else {
        b.vpb = phi - vb;
        b.s = BSIMsqrt(b.vpb);
    }
    b.eta = p->eta0 + p->etaB * vb;
    b.ua = p->ua0 + p->uaB * vb;
    b.ub = p->ub0 + p->ubB * vb;
    b.u1s = p->u10 + p->u1B * vb;
    // The bulk slope of k2 Vpb is -k2 on both sides of vbs = 0.
    b.vth = BSIMdual(p->vfb + phi + p->k1 * b.s.v - p->k2 * b.vpb.v - b.eta.v * vd.v, 0.0, -b.eta.v,
        p->k1 * b.s.db + p->k2 - p->etaB * vd.v);
    b.vgsVth = vg - b.vth;
    const D g = 1.0 - 1.0 / (1.744 + 0.8364 * b.vpb);
    b.a = 1.0 + 0.5 * g * p->k1 / b.s;
    return b;
}

// The subthreshold terms of step 8: N, a1 = 1 / (2 N Vtm), Vof and
// e = exp(-vds / Vtm).
struct B2Weak {
    D n, a1, vof, e, a2;
};

B2Weak B2weak(const Bsim2Sizes* p, const B2Body& b, double vtm, D vd, D vb)
{
    B2Weak w;
    w.n = p->n0 + p->nB / b.s + p->nD * vd;
    w.a1 = 0.5 / (w.n * vtm);
    w.vof = p->vof0 + p->vofB * vb + p->vofD * vd;
    w.e = BSIMexp(BSIMatLeast(-1.0 / vtm * vd, -30.0));
    w.a2 = BSIMatLeast(1.0 - w.e, 1e-18);
    return w;
}

// E(x) = Vtm sqrt(2 A a2) exp(max(x a1, -30) + Vof / 2).
D B2exponential(const B2Body& b, const B2Weak& w, double vtm, D x)
{
    return vtm * BSIMsqrt(2.0 * b.a * w.a2) * BSIMexp(BSIMatLeast(x * w.a1, -30.0) + 0.5 * w.vof);
}

// Step 7 and 8: the effective gate drive.
D B2gateDrive(const Bsim2Sizes* p, const B2Body& b, const B2Weak& w, double vtm)
{
    const D x = b.vgsVth;
    if (x.v >= p->vghigh || p->n0 == 0.0)
        return x;
    if (x.v <= p->vglow)
        return B2exponential(b, w, vtm, x);
    // The cubic through (vglow, EL) with slope SL and (vghigh, vghigh) with
    // slope 1, in Hermite form on t = (x - vglow) / h.
    const D el = B2exponential(b, w, vtm, BSIMdual(p->vglow));
    const D sl = el * w.a1;
    const double h = p->vghigh - p->vglow;
    const D t = (x - p->vglow) / h;
    const D t2 = t * t;
    const D t3 = t2 * t;
    const D h00 = 2.0 * t3 - 3.0 * t2 + 1.0;
    const D h10 = t3 - 2.0 * t2 + t;
    const D h01 = -2.0 * t3 + 3.0 * t2;
    const D h11 = t3 - t2;
    return h00 * el + h * h10 * sl + p->vghigh * h01 + h * h11;
}

// Steps 10 and 11 at a drive: D, and the saturation voltage with K.
struct B2Saturation {
    D d, k, vdsSat;
};

B2Saturation B2saturation(const B2Body& b, D drive)
{
    B2Saturation s;
    s.d = BSIMatLeast(1.0 + b.ua * drive + b.ub * drive * drive, 0.2);
    const D vc = b.u1s * drive / (b.a * s.d);
    // A negative 1 + 2 Vc (a negative u1) has no root: taken as 0.
    const D arg = 1.0 + 2.0 * vc;
    const D t1 = arg.v > 0.0 ? BSIMsqrt(arg) : BSIMdual(0.0);
    s.k = 0.5 * (1.0 + vc + t1);
    s.vdsSat = drive / (b.a * BSIMsqrt(s.k));
    return s;
}

// Step 12 and 13: the mobility term.
D B2beta(const Bsim2Sizes* p, double vdd, D vg, D vd, D vb, D vdsSat)
{
    const D b0 = p->beta0 + p->beta0B * vb;
    const D b2 = p->beta20 + p->beta2B * vb + p->beta2G * vg;
    const D b3 = p->beta30 + p->beta3B * vb + p->beta3G * vg;
    const D b4 = p->beta40 + p->beta4B * vb + p->beta4G * vg;
    const D bs = p->betas0 + p->betasB * vb;
    const D th = B2tanh(BSIMatMost(b2 * vd / vdsSat, 30.0));
    const D diff = bs - (b0 + vdd * b3 - vdd * vdd * b4);
    return th * diff + b0 + (b3 - b4 * vd) * vd;
}

// Step 16: the hot-electron factor past saturation.
D B2hotElectron(const Bsim2Sizes* p, D vd, D vb, D vdsSat)
{
    const D ai = p->ai0 + p->aiB * vb;
    const D x = BSIMatMost((p->bi0 + p->biB * vb) / (vd - vdsSat), 30.0);
    return 1.0 + ai * BSIMexp(-x);
}

// Steps 9 to 18: the drain current with its derivatives; the saturation
// voltage through *vdsSat.
D B2drainCurrent(const Bsim2Instance* here, const Bsim2Model* model, const B2Body& b, D vg, D vd, D vb,
    double* vdsSat)
{
    const Bsim2Sizes* p = here->sizes;
    const double vtm = model->vtm;
    const bool weakOn = p->n0 != 0.0;
    const B2Weak w = weakOn ? B2weak(p, b, vtm, vd, vb) : B2Weak {};
    const D vgeff = B2gateDrive(p, b, w, vtm);
    *vdsSat = 0.0;
    if (vgeff.v <= 0.0)
        return BSIMdual(0.0);
    const B2Saturation sat = B2saturation(b, vgeff);
    const D vdsat = BSIMatLeast(sat.vdsSat, 1e-18);
    *vdsSat = vdsat.v;
    const D beta = B2beta(p, model->vdd, vg, vd, vb, vdsat);
    const bool saturated = vd.v > vdsat.v;
    // Without a slope factor (n0 = 0) there is no subthreshold law.
    if (weakOn && b.vgsVth.v <= p->vglow) {
        const D ids0 = vtm * vtm * beta * (1.0 - BSIMexp(-1.0 / vtm * vd)) *
            BSIMexp(2.0 * (BSIMatLeast(b.vgsVth * w.a1, -30.0) + 0.5 * w.vof));
        return saturated && p->ai0 != 0.0 ? ids0 * B2hotElectron(p, vd, vb, vdsat) : ids0;
    }
    if (saturated) {
        const D ids0 = beta / sat.d * vgeff * vgeff / (2.0 * b.a * sat.k);
        return p->ai0 != 0.0 ? ids0 * B2hotElectron(p, vd, vb, vdsat) : ids0;
    }
    const D ratio = vd / vdsat - 1.0;
    const D u1 = b.u1s * (1.0 - p->u1D * ratio * ratio);
    const D dn = BSIMatLeast(sat.d + u1 * vd, 0.5);
    return beta * vd * (vgeff - 0.5 * b.a * vd) / dn;
}

// Steps 19 to 23: the charges and, as their derivatives, the nine
// capacitances; the charge saturation voltage below vghigh becomes vdsat.
void B2charges(const Bsim2Sizes* p, const B2Body& b, D vg, D vd, D vb, BsimEval* e)
{
    const D vbPrime = vb.v < 0.0 ? vb : p->phi - b.vpb;
    const D vgb = vg - vbPrime - p->vfb;
    const double c = p->coxWL, c1 = p->oneThirdCoxWL, c2 = p->twoThirdCoxWL;
    const D depletion = b.vth - p->vfb - vbPrime;
    const D qb0 = c1 * depletion;
    const D x = b.vgsVth;
    D qg, qb, qd = BSIMdual(0.0);
    if (vgb.v <= 0.0) {
        qg = c * vgb;
        qb = -qg;
    } else if (x.v <= 0.0) {
        const D r = vgb / depletion;
        qg = c * vgb * (1.0 - r + r * r / 3.0);
        qb = -qg;
    } else {
        // At and above vghigh Vgeff is VgsVth: the current's saturation
        // voltage (without its 1e-18 floor); below, the same steps at
        // VgsVth give the charges' own, which is also the one returned.
        const D vdsSatC = B2saturation(b, x).vdsSat;
        if (x.v < p->vghigh)
            e->vdsat = vdsSatC.v;
        if (vd.v < vdsSatC.v) {
            const D vgd = x * (1.0 - vd / vdsSatC);
            const D sum = x + vgd;
            const D pp = x / sum;
            const D q = vgd / sum;
            qg = c2 * (x + vgd - vgd * pp) + qb0;
            qd = -c1 * (vgd * q + 0.8 * x + 0.2 * vgd + 0.2 * q * pp * (vgd - x));
        } else {
            qg = c2 * x + qb0;
            qd = -0.4 * c2 * x;
        }
        qb = -qb0;
    }
    BSIMstoreCharges(qg, qb, qd, e);
}

} // namespace

BsimEval B2modelEquations(const Bsim2Instance* here, const Bsim2Model* model, const CircuitRecord* circuit,
    double vds, double vbs, double vgs)
{
    const D vb = BSIMdual(std::max(vbs, model->vbb2), 0.0, 0.0, 1.0);
    const D vg = BSIMdual(std::min(vgs, model->vgg2), 1.0, 0.0, 0.0);
    const D vd = BSIMdual(std::min(vds, model->vdd2), 0.0, 1.0, 0.0);
    const B2Body b = B2body(here->sizes, vg, vd, vb);
    BsimEval e {};
    const D ids = B2drainCurrent(here, model, b, vg, vd, vb, &e.vdsat);
    e.ids = std::max(ids.v, 1e-50);
    e.gm = ids.dg;
    e.gds = std::max(ids.dd, 1e-20);
    e.gmbs = ids.db;
    e.von = b.vth.v;
    if (BSIMneedsCharges(circuit->mode))
        B2charges(here->sizes, b, vg, vd, vb, &e);
    return e;
}
