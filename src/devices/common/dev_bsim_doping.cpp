// The doping physics of the BSIM3 and B3SOI temperature passes.
#include "devices/common/dev_bsim_doping.h"

#include <cmath>

namespace {

constexpr double B3_KB_Q = 8.617087e-5; // V/K
constexpr double B3_CHARGE = 1.60219e-19; // C
constexpr double B3_TWO_EPSSI = 2.07188e-10; // 2 x 1.03594e-10 F/m
constexpr double B3_CHARGE_EPSSI = 1.6597727085999998e-29; // 1.60219e-19 x 1.03594e-10

} // namespace

B3Intrinsic B3intrinsic(double temperature)
{
    B3Intrinsic out;
    out.Vtm0 = B3_KB_Q * temperature;
    out.Eg0 = 1.16 - 7.02e-4 * temperature * temperature / (temperature + 1108.0);
    const double ratio = temperature / 300.15;
    // ratio times its square root is ratio^1.5 without a pow call. At 300.15 K, Eg0 is about
    // 1.1151 and Vtm0 about 0.025864, so the exponent nearly cancels and ni comes out near
    // 1.45e10.
    out.ni = 1.45e10 * ratio * std::sqrt(ratio) * std::exp(21.5565981 - out.Eg0 / (2.0 * out.Vtm0));
    return out;
}

B3Depletion B3depletion(double nch, const B3Intrinsic& intrinsic)
{
    B3Depletion d;
    // Needs nch above ni: otherwise phi is zero or negative and the roots and the division below
    // fail. With nch 1.7e17 and ni 1.45e10, phi is about 0.842.
    d.phi = 2.0 * intrinsic.Vtm0 * std::log(nch / intrinsic.ni);
    d.sqrtPhi = std::sqrt(d.phi);
    d.phis3 = d.sqrtPhi * d.phi;
    // The 1.0e6 turns a doping per cm^3 into one per m^3, to match the permittivity in F/m.
    d.Xdep0 = std::sqrt(B3_TWO_EPSSI / (B3_CHARGE * nch * 1.0e6)) * d.sqrtPhi;
    d.sqrtXdep0 = std::sqrt(d.Xdep0);
    d.vbi = intrinsic.Vtm0 * std::log(1.0e20 * nch / (intrinsic.ni * intrinsic.ni));
    d.cdep0 = std::sqrt(B3_CHARGE_EPSSI * nch * 1.0e6 * 0.5 / d.phi);
    return d;
}

void B3bodyFromDoping(
    B3BodyEffect* body, const B3BodyGiven& given, double nch, double nsub, double xt, double cox, const B3Depletion& d)
{
    if (!given.vbx)
        body->vbx = d.phi - 7.7348e-4 * nch * xt * xt;
    // Runs after the default so that given and derived values both end at or below zero, which
    // keeps phi - vbx at least phi under the root.
    if (body->vbx > 0.0)
        body->vbx = -body->vbx;
    if (body->vbm > 0.0)
        body->vbm = -body->vbm;
    if (!given.gamma1)
        body->gamma1 = 5.753e-12 * std::sqrt(nch) / cox;
    if (!given.gamma2)
        body->gamma2 = 5.753e-12 * std::sqrt(nsub) / cox;
    const double t0 = body->gamma1 - body->gamma2;
    const double t1 = std::sqrt(d.phi - body->vbx) - d.sqrtPhi;
    const double t2 = std::sqrt(d.phi * (d.phi - body->vbm)) - d.phi;
    body->k2 = t0 * t1 / (2.0 * t2 + body->vbm);
    // Uses the k2 just computed, so the order matters. With vbm negative, equal gammas give k2 = 0
    // and k1 = gamma2.
    body->k1 = body->gamma2 - 2.0 * body->k2 * std::sqrt(d.phi - body->vbm);
}
