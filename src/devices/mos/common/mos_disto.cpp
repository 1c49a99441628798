// The MOSFET level kinds' shared distortion steps and product modes
// (mos_disto.h).
#include "devices/mos/common/mos_disto.h"

#include "circuit/analysis_jobs.h"

#include <algorithm>
#include <cmath>

// Works out Taylor coefficients for a MOSFET's nonlinear branches and turns them, with phasor
// responses of lower order, into the currents each distortion product injects. The coefficient
// functions need only the operating point and leave their results in plain records. The product
// path then reads those records, so coefficients must be set before any product mode runs. There
// the mode picks the responses, each branch forms its product from them, and equal and opposite
// currents are added to the circuit's real and imaginary right-hand sides. Charge branches take
// one more step, a multiplication by j omega.
MosDrainDerivatives MOSdrainDerivatives(const PartialsRecord& f)
{
    return { { f.d2_p2, f.d2_q2, f.d2_r2, f.d2_pq, f.d2_qr, f.d2_pr },
        { f.d3_p3, f.d3_q3, f.d3_r3, f.d3_p2q, f.d3_p2r, f.d3_pq2, f.d3_q2r, f.d3_pr2, f.d3_qr2, f.d3_pqr } };
}

DistoCoefficients MOSdrainCoefficients(const MosDrainDerivatives& d, bool normal, int type)
{
    DistoCoefficients c {};
    const double* a = d.d2;
    const double* t = d.d3;
    if (normal) {
        // Normal mode already has x, y, z as its own p, q, r, so the derivatives pass unchanged
        // and only the scaling below applies.
        std::copy(a, a + 6, c.second);
        std::copy(t, t + 10, c.third);
    } else {
        // Chain rule for -I(x - z, y - z, -z): a derivative in x or y acts as p or q, one in z as
        // -(p + q + r), and the leading minus applies once. So XX is -pp, while in YZ the two
        // signs cancel and leave pq + qq + qr.
        c.second[MOS_XX] = -a[MOS_XX];
        c.second[MOS_YY] = -a[MOS_YY];
        c.second[MOS_XY] = -a[MOS_XY];
        c.second[MOS_ZZ] = -(a[MOS_XX] + a[MOS_YY] + a[MOS_ZZ] + 2.0 * a[MOS_XY] + 2.0 * a[MOS_XZ] + 2.0 * a[MOS_YZ]);
        c.second[MOS_YZ] = a[MOS_XY] + a[MOS_YY] + a[MOS_YZ];
        c.second[MOS_XZ] = a[MOS_XX] + a[MOS_XY] + a[MOS_XZ];
        c.third[MOS_XXX] = -t[MOS_XXX];
        c.third[MOS_YYY] = -t[MOS_YYY];
        c.third[MOS_XXY] = -t[MOS_XXY];
        c.third[MOS_XYY] = -t[MOS_XYY];
        // Three z derivatives and the leading minus make the sign positive; 3 and 6 count the
        // orderings of each mixed term in (p + q + r) cubed.
        c.third[MOS_ZZZ] = t[MOS_XXX] + t[MOS_YYY] + t[MOS_ZZZ]
            + 3.0 * (t[MOS_XXY] + t[MOS_XXZ] + t[MOS_XYY] + t[MOS_YYZ] + t[MOS_XZZ] + t[MOS_YZZ]) + 6.0 * t[MOS_XYZ];
        c.third[MOS_XXZ] = t[MOS_XXX] + t[MOS_XXY] + t[MOS_XXZ];
        c.third[MOS_YYZ] = t[MOS_XYY] + t[MOS_YYY] + t[MOS_YYZ];
        c.third[MOS_XYZ] = t[MOS_XXY] + t[MOS_XYY] + t[MOS_XYZ];
        // Two z derivatives cancel their signs, so the leading minus stays; p (p + q + r) squared
        // gives the doubled cross terms.
        c.third[MOS_XZZ] = -(t[MOS_XXX] + t[MOS_XYY] + t[MOS_XZZ] + 2.0 * (t[MOS_XXY] + t[MOS_XXZ] + t[MOS_XYZ]));
        c.third[MOS_YZZ] = -(t[MOS_XXY] + t[MOS_YYY] + t[MOS_YZZ] + 2.0 * (t[MOS_XYY] + t[MOS_YYZ] + t[MOS_XYZ]));
    }
    // Taylor scaling divides by the factorial of each variable's power: 1/2 for a square, 1 for a
    // mixed pair.
    for (int k : { MOS_XX, MOS_YY, MOS_ZZ })
        c.second[k] *= type * 0.5;
    for (int k : { MOS_XY, MOS_YZ, MOS_XZ })
        c.second[k] *= type;
    // The third order follows the same rule: 1/6 for a cube, 1/2 where one variable appears twice,
    // and XYZ stays as it is.
    for (int k : { MOS_XXX, MOS_YYY, MOS_ZZZ })
        c.third[k] /= 6.0;
    for (int k : { MOS_XXZ, MOS_XXY, MOS_YYZ, MOS_XYY, MOS_XZZ, MOS_YZZ })
        c.third[k] *= 0.5;
    return c;
}

void MOSjunctionCurrentCoefficients(double v, double satCur, double vt, int type, double* c2, double* c3)
{
    *c2 = 0.0;
    *c3 = 0.0;
    // Leaving here keeps the zeros set above, so a junction at or below zero bias adds no
    // distortion current.
    if (v <= 0.0)
        return;
    // The exponent is capped at 709 because exp overflows a double just below 710. The
    // coefficients are then the diode law's second derivative over 2 and third over 6; c3
    // multiplies by the type again, which cancels the one already in c2.
    const double e = std::exp(std::min(v / vt, 709.0));
    *c2 = type * (satCur * e / vt) / (2.0 * vt);
    *c3 = type * *c2 / (3.0 * vt);
}

void MOSjunctionChargeCoefficients(const MosJunctionCharge& j, double v, int type, double* c2, double* c3)
{
    // Above the corner the charge is F4 + v F2 + v^2 F3 / 2: its second
    // Taylor coefficient F3 / 2, in the circuit's frame like the others.
    if (v >= j.corner) {
        *c2 = type * j.f3 * 0.5;
        *c3 = 0.0;
        return;
    }
    // The power law needs arg above zero, so the corner must not lie beyond pb. With pb = 0.8, mj
    // = 0.5 and v = -2.4, arg is 4 and sarg 0.5; a bottom capacitance of 1e-12 alone then gives c2
    // of about 3.9e-14 in magnitude.
    const double arg = 1.0 - v / j.pb;
    const double sarg = j.mj == 0.5 ? 1.0 / std::sqrt(arg) : std::exp(-j.mj * std::log(arg));
    const double sargsw = j.mjsw == 0.5 ? 1.0 / std::sqrt(arg) : std::exp(-j.mjsw * std::log(arg));
    *c2 = type * (j.bottom * j.mj * sarg + j.sidewall * j.mjsw * sargsw) / (2.0 * j.pb * arg);
    *c3 = (j.bottom * sarg * j.mj * (j.mj + 1.0) + j.sidewall * sargsw * j.mjsw * (j.mjsw + 1.0))
        / (6.0 * j.pb * j.pb * arg * arg);
}

void MOSgateChargeCoefficients(
    MosDistortion* c, double vgst, double vdsat, double vds, double phi, double cox, bool normal, int type)
{
    // Every region below sets only what varies there, so the early returns rely on these zeros. Up
    // to -phi the Meyer capacitances are constant and nothing is added.
    c->qgsCoef2 = c->qgsCoef3 = c->qgdCoef2 = c->qgdCoef3 = c->qgbCoef2 = c->qgbCoef3 = 0.0;
    if (vgst <= -phi)
        return;
    // Here the capacitances are linear in vgst, so second-order coefficients suffice. Gate-bulk
    // falls over the whole range; the source-end capacitance starts to rise only above -phi / 2.
    if (vgst <= 0.0) {
        c->qgbCoef2 = -type * cox / (2.0 * phi);
        if (vgst > -phi / 2.0)
            (normal ? c->qgsCoef2 : c->qgdCoef2) = type * 2.0 * cox / (3.0 * phi);
        return;
    }
    // In saturation the Meyer capacitances no longer depend on the bias, so all six coefficients
    // stay zero.
    if (vdsat <= vds)
        return;
    // With vds not negative, vdsat above vds keeps this divisor positive. For vdsat = 2 and vds =
    // 1, a is 3, so q2 is -2 cox / 81 and p2 is -4 cox / 81.
    const double a = 2.0 * vdsat - vds;
    const double a3 = a * a * a;
    const double a4 = a3 * a;
    const double p2 = -2.0 * vdsat * vds * cox / (3.0 * a3);
    const double p3 = -2.0 * (a - 6.0 * vdsat) * vds * cox / (9.0 * a4);
    const double q2 = -2.0 * (vdsat - vds) * vds * cox / (3.0 * a3);
    const double q3 = -2.0 * (a - 6.0 * (vdsat - vds)) * vds * cox / (9.0 * a4);
    c->qgsCoef2 = type * (normal ? q2 : p2);
    c->qgsCoef3 = normal ? q3 : p3;
    c->qgdCoef2 = type * (normal ? p2 : q2);
    c->qgdCoef3 = normal ? p3 : q3;
}

namespace {

// The controlling variables x, y, z of one response at an instance.
DistoPhasors MOSphasors(const MosDistoNodes& n, const double* re, const double* im, bool conjugate)
{
    // Conjugating a response negates its frequency, which is how a product subtracts f2; only the
    // imaginary parts change sign.
    const double sign = conjugate ? -1.0 : 1.0;
    auto diff = [&](const double* v, int node) { return v[node] - v[n.sourcePrime]; };
    return { diff(re, n.gate), sign * diff(im, n.gate), diff(re, n.bulk), sign * diff(im, n.bulk),
        diff(re, n.drainPrime), sign * diff(im, n.drainPrime) };
}

DistoComplex MOSmul(DistoComplex a, DistoComplex b)
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

// The responses one product needs, as phasor sets.
struct MosResponses {
    DistoPhasors first; // F1
    DistoPhasors second; // F2 or its conjugate (modes 6 to 8); S2 in mode 5
    DistoPhasors twoF1; // S2 (mode 8)
    DistoPhasors diff; // S12 (mode 8)
};

// A one-variable branch's variable: the difference a - b of the x, y, z
// components (b = none for a single one).
enum : int { VAR_X = 0, VAR_Y = 1, VAR_Z = 2, VAR_NONE = -1 };

DistoComplex MOScomponent(const DistoPhasors& p, int var)
{
    switch (var) {
    case VAR_X: return { p.xRe, p.xIm };
    case VAR_Y: return { p.yRe, p.yIm };
    case VAR_Z: return { p.zRe, p.zIm };
    // VAR_NONE lands here and gives zero, so MOSvariable returns its first component unchanged.
    default: return { 0.0, 0.0 };
    }
}

DistoComplex MOSvariable(const DistoPhasors& p, int a, int b)
{
    const DistoComplex u = MOScomponent(p, a);
    const DistoComplex w = MOScomponent(p, b);
    return { u.re - w.re, u.im - w.im };
}

DistoComplex MOSoneVariable(int mode, double c2, double c3, const MosResponses& r, int a, int b)
{
    const DistoComplex u1 = MOSvariable(r.first, a, b);
    const DistoComplex u2 = MOSvariable(r.second, a, b);
    switch (mode) {
    case distoTwoF1: {
        const DistoComplex sq = MOSmul(u1, u1);
        return { c2 * sq.re, c2 * sq.im };
    }
    case distoThreeF1: return { distoThirdHarmonic1Re(c2, c3, u1, u2), distoThirdHarmonic1Im(c2, c3, u1, u2) };
    // Sum and difference share one formula because MOSresponses has already conjugated F2 for the
    // difference.
    case distoSumF1F2:
    case distoDiffF1F2: {
        const DistoComplex p = MOSmul(u1, u2);
        return { c2 * p.re, c2 * p.im };
    }
    // The remaining mode is 2 f1 - f2, since MOSdistortionJob refuses modes outside the product
    // range.
    default: {
        const DistoComplex s2 = MOSvariable(r.twoF1, a, b);
        const DistoComplex s12 = MOSvariable(r.diff, a, b);
        return { distoDiffFreq1Re(c2, c3, u1, u2, s2, s12), distoDiffFreq1Im(c2, c3, u1, u2, s2, s12) };
    }
    }
}

DistoComplex MOSdrainProduct(int mode, const DistoCoefficients& c, const MosResponses& r)
{
    switch (mode) {
    case distoTwoF1: return { distoSecondHarmonicRe(&c, &r.first), distoSecondHarmonicIm(&c, &r.first) };
    case distoThreeF1:
        return { distoThirdHarmonicRe(&c, &r.first, &r.second), distoThirdHarmonicIm(&c, &r.first, &r.second) };
    case distoSumF1F2:
    case distoDiffF1F2: return { distoSumFreqRe(&c, &r.first, &r.second), distoSumFreqIm(&c, &r.first, &r.second) };
    default: {
        const DistoDiffFreqArgs args { c, r.first, r.second, r.twoF1, r.diff };
        return { distoDiffFreqRe(&args), distoDiffFreqIm(&args) };
    }
    }
}

void MOSinject(CircuitRecord* circuit, int from, int to, DistoComplex current)
{
    // What leaves one node enters the other, so the pair adds no net current; if both nodes are
    // the same, the contributions cancel.
    circuit->rhs[from] -= current.re;
    circuit->irhs[from] -= current.im;
    circuit->rhs[to] += current.re;
    circuit->irhs[to] += current.im;
}

MosResponses MOSresponses(int mode, const MosDistoNodes& n, const DistoJob* job)
{
    MosResponses r {};
    r.first = MOSphasors(n, job->f1Re, job->f1Im, false);
    if (mode == distoThreeF1)
        r.second = MOSphasors(n, job->twoF1Re, job->twoF1Im, false);
    else if (mode != distoTwoF1)
        r.second = MOSphasors(n, job->f2Re, job->f2Im, mode != distoSumF1F2);
    // 2 f1 - f2 is also reached from second-order responses, as (2 f1) - f2 and as f1 + (f1 - f2),
    // so both are needed besides F1 and the conjugate of F2.
    if (mode == distoTwoF1MinusF2) {
        r.twoF1 = MOSphasors(n, job->twoF1Re, job->twoF1Im, false);
        r.diff = MOSphasors(n, job->diffRe, job->diffIm, false);
    }
    return r;
}

} // namespace

void MOSdistortionProducts(
    int mode, const MosDistortion& c, const MosDistoNodes& n, const DistoJob* job, CircuitRecord* circuit)
{
    const MosResponses r = MOSresponses(mode, n, job);
    const double omega = circuit->omega;
    // Multiplies by j omega to turn a charge phasor into a current: with omega = 2, (3, 4) becomes
    // (-8, 6). It needs circuit->omega to be the frequency of the product being computed.
    auto charge = [omega](DistoComplex w) { return DistoComplex { -omega * w.im, omega * w.re }; };
    const int g = n.gate;
    const int b = n.bulk;
    const int dp = n.drainPrime;
    const int sp = n.sourcePrime;
    // In branch order: drain current, junction currents, gate charges,
    // junction charges.
    MOSinject(circuit, dp, sp, MOSdrainProduct(mode, c.drain, r));
    MOSinject(circuit, b, sp, MOSoneVariable(mode, c.ibsCoef2, c.ibsCoef3, r, VAR_Y, VAR_NONE));
    // The variable pair must match the branch: bulk to drain is y - z, since both are measured
    // from the internal source.
    MOSinject(circuit, b, dp, MOSoneVariable(mode, c.ibdCoef2, c.ibdCoef3, r, VAR_Y, VAR_Z));
    MOSinject(circuit, g, sp, charge(MOSoneVariable(mode, c.qgsCoef2, c.qgsCoef3, r, VAR_X, VAR_NONE)));
    MOSinject(circuit, g, dp, charge(MOSoneVariable(mode, c.qgdCoef2, c.qgdCoef3, r, VAR_X, VAR_Z)));
    MOSinject(circuit, g, b, charge(MOSoneVariable(mode, c.qgbCoef2, c.qgbCoef3, r, VAR_X, VAR_Y)));
    MOSinject(circuit, b, sp, charge(MOSoneVariable(mode, c.qbsCoef2, c.qbsCoef3, r, VAR_Y, VAR_NONE)));
    MOSinject(circuit, b, dp, charge(MOSoneVariable(mode, c.qbdCoef2, c.qbdCoef3, r, VAR_Y, VAR_Z)));
}

ErrorCode MOSdistortionJob(int mode, const CircuitRecord* circuit, const DistoJob** job)
{
    // The mode is checked before the job, so a bad mode gives ERR_NO_PARAM even with no analysis
    // running. On either error *job is left untouched.
    if (mode < distoTwoF1 || mode > distoTwoF1MinusF2)
        return ERR_NO_PARAM;
    const JobHeader* header = circuit->currentJob;
    // The type test must come before the cast, as only a distortion job's header may be read as a
    // DistoJob.
    if (!header || header->type != ANALYSIS_DISTO)
        return ERR_IMPOSSIBLE;
    *job = reinterpret_cast<const DistoJob*>(header);
    return ERR_OK;
}
