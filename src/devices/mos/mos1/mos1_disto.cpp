// The level-1 MOSFET's distortion: the Taylor coefficients of its eight
// nonlinearities at the operating point (setup mode), and the currents of
// each product from the lower-order responses.
//
// Controlling variables x = vgs, y = vbs, z = vds (against S'). The body
// effect enters through von(u) = tVbi + gamma sarg(u), u = vbs (vbd when
// reversed), with b1, b2, b3 its first three derivatives in u:
//   u <= 0:  sarg = sqrt(tPhi - u), b1 = -gamma / (2 sarg),
//            b2 = b1 / (2 sarg^2), b3 = 1.5 b2 / sarg^2;
//   u > 0:   the tangent sqrt(tPhi) - u / (2 sqrt(tPhi)): b1 = -gamma / (2 sqrt(tPhi)),
//            b2 = b3 = 0 (b1 = 0 too where sarg is clipped at 0).
// The gate charges follow the capacitances the load integrates, twice the
// Meyer half-values: in -tPhi/2 < vgst <= 0, Cgs = (2/3) Cox (1 + 2 vgst / tPhi)
// and Cgb = -Cox vgst / tPhi, so qgs has c2 = Cox / (1.5 tPhi) and qgb
// c2 = -Cox / (2 tPhi).
#include "devices/mos/mos1/mos1_defs.h"

#include "circuit/analysis_jobs.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

// The drain current's derivatives in the conduction mode's variables, in
// the kernels' order (xx, yy, zz, xy, yz, xz; xxx, yyy, zzz, xxy, xxz,
// xyy, yyz, xzz, yzz, xyz).
struct Mos1DrainDerivatives {
    double d2[6];
    double d3[10];
};

enum : int { XX, YY, ZZ, XY, YZ, XZ };
enum : int { XXX, YYY, ZZZ, XXY, XXZ, XYY, YYZ, XZZ, YZZ, XYZ };

struct Mos1BodyDerivatives {
    double sarg, b1, b2, b3;
};

Mos1BodyDerivatives MOS1bodyDerivatives(double tPhi, double gamma, double u)
{
    Mos1BodyDerivatives b {};
    if (u <= 0.0) {
        b.sarg = std::sqrt(tPhi - u);
        if (gamma != 0.0) {
            b.b1 = -gamma / (2.0 * b.sarg);
            b.b2 = b.b1 / (2.0 * b.sarg * b.sarg);
            b.b3 = 1.5 * b.b2 / (b.sarg * b.sarg);
        }
        return b;
    }
    const double s0 = std::sqrt(tPhi);
    b.sarg = s0 - u / (2.0 * s0);
    b.b1 = gamma != 0.0 ? -gamma / (2.0 * s0) : 0.0;
    if (b.sarg <= 0.0) {
        b.sarg = 0.0;
        b.b1 = 0.0;
    }
    return b;
}

// Step 7: the derivatives by region.
Mos1DrainDerivatives MOS1drainDerivatives(
    double beta, double betap, double lambda, double vgst, double vdsm, const Mos1BodyDerivatives& b)
{
    Mos1DrainDerivatives d {};
    if (vgst <= 0.0)
        return d;
    const double lb = lambda * beta;
    if (vgst <= vdsm) {
        d.d2[XX] = betap;
        d.d2[YY] = betap * (b.b1 * b.b1 - vgst * b.b2);
        d.d2[XY] = -betap * b.b1;
        d.d2[YZ] = -lb * vgst * b.b1;
        d.d2[XZ] = lb * vgst;
        d.d3[YYY] = 3.0 * betap * b.b1 * b.b2 - betap * vgst * b.b3;
        d.d3[XXZ] = lb;
        d.d3[YYZ] = lb * (b.b1 * b.b1 - vgst * b.b2);
        d.d3[XYY] = -betap * b.b2;
        d.d3[XYZ] = -lb * b.b1;
        return d;
    }
    d.d2[YY] = -vdsm * betap * b.b2;
    d.d2[ZZ] = 2.0 * lb * (vgst - vdsm) - betap;
    d.d2[YZ] = -(betap + lb * vdsm) * b.b1;
    d.d2[XZ] = betap + lb * vdsm;
    d.d3[YYY] = -vdsm * betap * b.b3;
    d.d3[ZZZ] = -3.0 * lb;
    d.d3[YYZ] = -(betap + lb * vdsm) * b.b2;
    d.d3[XZZ] = 2.0 * lb;
    d.d3[YZZ] = -2.0 * lb * b.b1;
    return d;
}

// Steps 8 and 9: the coefficients in x, y, z; reversed, the current is
// -Ir(x - z, y - z, -z).
DistoCoefficients MOS1drainCoefficients(const Mos1DrainDerivatives& d, bool normal, int type)
{
    DistoCoefficients c {};
    const double* a = d.d2;
    const double* t = d.d3;
    if (normal) {
        std::copy(a, a + 6, c.second);
        std::copy(t, t + 10, c.third);
    } else {
        c.second[XX] = -a[XX];
        c.second[YY] = -a[YY];
        c.second[XY] = -a[XY];
        c.second[ZZ] = -(a[XX] + a[YY] + a[ZZ] + 2.0 * a[XY] + 2.0 * a[XZ] + 2.0 * a[YZ]);
        c.second[YZ] = a[XY] + a[YY] + a[YZ];
        c.second[XZ] = a[XX] + a[XY] + a[XZ];
        c.third[XXX] = -t[XXX];
        c.third[YYY] = -t[YYY];
        c.third[XXY] = -t[XXY];
        c.third[XYY] = -t[XYY];
        c.third[ZZZ]
            = t[XXX] + t[YYY] + t[ZZZ] + 3.0 * (t[XXY] + t[XXZ] + t[XYY] + t[YYZ] + t[XZZ] + t[YZZ]) + 6.0 * t[XYZ];
        c.third[XXZ] = t[XXX] + t[XXY] + t[XXZ];
        c.third[YYZ] = t[XYY] + t[YYY] + t[YYZ];
        c.third[XYZ] = t[XXY] + t[XYY] + t[XYZ];
        c.third[XZZ] = -(t[XXX] + t[XYY] + t[XZZ] + 2.0 * (t[XXY] + t[XXZ] + t[XYZ]));
        c.third[YZZ] = -(t[XXY] + t[YYY] + t[YZZ] + 2.0 * (t[XYY] + t[YYZ] + t[XYZ]));
    }
    for (int k : { XX, YY, ZZ })
        c.second[k] *= type * 0.5;
    for (int k : { XY, YZ, XZ })
        c.second[k] *= type;
    for (int k : { XXX, YYY, ZZZ })
        c.third[k] /= 6.0;
    for (int k : { XXZ, XXY, YYZ, XYY, XZZ, YZZ })
        c.third[k] *= 0.5;
    return c;
}

// Step 3: a junction current's coefficients (0 below zero bias).
void MOS1junctionCurrentCoefficients(double v, double satCur, double vt, int type, double* c2, double* c3)
{
    *c2 = 0.0;
    *c3 = 0.0;
    if (v <= 0.0)
        return;
    const double e = std::exp(std::min(v / vt, 709.0));
    *c2 = type * (satCur * e / vt) / (2.0 * vt);
    *c3 = type * *c2 / (3.0 * vt);
}

// Step 10: a junction charge's coefficients.
void MOS1junctionChargeCoefficients(const Mos1Model* model, const Mos1Instance* here, double v, double bottom,
    double sidewall, double fwdCap2, double* c2, double* c3)
{
    const int type = model->channelType;
    if (v >= here->tDepCorner) {
        *c2 = type * fwdCap2 * 0.5;
        *c3 = 0.0;
        return;
    }
    const double mj = model->mj;
    const double mjsw = model->mjsw;
    const double pb = here->tPb;
    const double arg = 1.0 - v / pb;
    const double sarg = mj == 0.5 ? 1.0 / std::sqrt(arg) : std::exp(-mj * std::log(arg));
    const double sargsw = mjsw == 0.5 ? 1.0 / std::sqrt(arg) : std::exp(-mjsw * std::log(arg));
    *c2 = type * (bottom * mj * sarg + sidewall * mjsw * sargsw) / (2.0 * pb * arg);
    *c3 = (bottom * sarg * mj * (mj + 1.0) + sidewall * sargsw * mjsw * (mjsw + 1.0)) / (6.0 * pb * pb * arg * arg);
}

// Step 11, with the full capacitances the load integrates (twice the
// Meyer half-values).
void MOS1gateChargeCoefficients(
    Mos1Distortion* c, double vgst, double vdsat, double vdsm, double tPhi, double cox, bool normal, int type)
{
    c->qgsCoef2 = c->qgsCoef3 = c->qgdCoef2 = c->qgdCoef3 = c->qgbCoef2 = c->qgbCoef3 = 0.0;
    if (vgst <= -tPhi)
        return;
    if (vgst <= 0.0) {
        c->qgbCoef2 = -type * cox / (2.0 * tPhi);
        if (vgst > -tPhi / 2.0)
            (normal ? c->qgsCoef2 : c->qgdCoef2) = type * 2.0 * cox / (3.0 * tPhi);
        return;
    }
    if (vdsat <= vdsm)
        return;
    const double a = 2.0 * vdsat - vdsm;
    const double a3 = a * a * a;
    const double a4 = a3 * a;
    const double p2 = -2.0 * vdsat * vdsm * cox / (3.0 * a3);
    const double p3 = -2.0 * (a - 6.0 * vdsat) * vdsm * cox / (9.0 * a4);
    const double q2 = -2.0 * (vdsat - vdsm) * vdsm * cox / (3.0 * a3);
    const double q3 = -2.0 * (a - 6.0 * (vdsat - vdsm)) * vdsm * cox / (9.0 * a4);
    c->qgsCoef2 = type * (normal ? q2 : p2);
    c->qgsCoef3 = normal ? q3 : p3;
    c->qgdCoef2 = type * (normal ? p2 : q2);
    c->qgdCoef3 = normal ? p3 : q3;
}

void MOS1instanceCoefficients(const Mos1Model* model, Mos1Instance* here, const CircuitRecord* circuit)
{
    const int type = model->channelType;
    const MosScaled& s = here->scaled;
    const double vt = here->vt;
    const MosBias bias = MOSbias(model->channelType, here->head, circuit->rhsOld);
    const double vbd = bias.vbs - bias.vds;
    const double vgd = bias.vgs - bias.vds;
    Mos1Distortion& c = here->disto;

    MOS1junctionCurrentCoefficients(bias.vbs, s.sourceSatCur, vt, type, &c.ibsCoef2, &c.ibsCoef3);
    MOS1junctionCurrentCoefficients(vbd, s.drainSatCur, vt, type, &c.ibdCoef2, &c.ibdCoef3);

    here->conductionMode = bias.vds >= 0.0 ? 1 : -1;
    const bool normal = here->conductionMode > 0;
    const Mos1BodyDerivatives body = MOS1bodyDerivatives(here->tPhi, model->gamma, normal ? bias.vbs : vbd);
    const double von = type * here->tVbi + model->gamma * body.sarg;
    const double vgst = (normal ? bias.vgs : vgd) - von;
    const double vdsat = std::max(vgst, 0.0);
    const double vdsm = here->conductionMode * bias.vds;
    const double betap = s.beta * (1.0 + model->lambda * vdsm);
    c.drain = MOS1drainCoefficients(MOS1drainDerivatives(s.beta, betap, model->lambda, vgst, vdsm, body), normal, type);

    MOS1junctionChargeCoefficients(
        model, here, bias.vbs, here->cbs0, here->cbssw0, here->fwdCapS2, &c.qbsCoef2, &c.qbsCoef3);
    MOS1junctionChargeCoefficients(
        model, here, vbd, here->cbd0, here->cbdsw0, here->fwdCapD2, &c.qbdCoef2, &c.qbdCoef3);
    MOS1gateChargeCoefficients(&c, vgst, vdsat, vdsm, here->tPhi, s.cox, normal, type);
}

// The controlling variables x, y, z of one response at an instance.
DistoPhasors MOS1phasors(const Mos1Instance* here, const double* re, const double* im, bool conjugate)
{
    const int* t = here->head.header.terminalNodes;
    const int sp = here->head.sourcePrimeNode;
    const double sign = conjugate ? -1.0 : 1.0;
    auto diff = [&](const double* v, int node) { return v[node] - v[sp]; };
    return { diff(re, t[MOS_GATE_TERMINAL]), sign * diff(im, t[MOS_GATE_TERMINAL]), diff(re, t[MOS_BULK_TERMINAL]),
        sign * diff(im, t[MOS_BULK_TERMINAL]), diff(re, here->head.drainPrimeNode),
        sign * diff(im, here->head.drainPrimeNode) };
}

DistoComplex MOS1mul(DistoComplex a, DistoComplex b)
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

// The responses one product needs, as phasor sets.
struct Mos1Responses {
    DistoPhasors first; // F1
    DistoPhasors second; // F2 or its conjugate (modes 6 to 8); S2 in mode 5
    DistoPhasors twoF1; // S2 (mode 8)
    DistoPhasors diff; // S12 (mode 8)
};

// A one-variable nonlinearity's variable: the difference a - b of the
// x, y, z components (b = -1 for none).
enum : int { VAR_X = 0, VAR_Y = 1, VAR_Z = 2, VAR_NONE = -1 };

DistoComplex MOS1component(const DistoPhasors& p, int var)
{
    switch (var) {
    case VAR_X: return { p.xRe, p.xIm };
    case VAR_Y: return { p.yRe, p.yIm };
    case VAR_Z: return { p.zRe, p.zIm };
    default: return { 0.0, 0.0 };
    }
}

DistoComplex MOS1variable(const DistoPhasors& p, int a, int b)
{
    const DistoComplex u = MOS1component(p, a);
    const DistoComplex w = MOS1component(p, b);
    return { u.re - w.re, u.im - w.im };
}

DistoComplex MOS1oneVariable(int mode, double c2, double c3, const Mos1Responses& r, int a, int b)
{
    const DistoComplex u1 = MOS1variable(r.first, a, b);
    const DistoComplex u2 = MOS1variable(r.second, a, b);
    switch (mode) {
    case distoTwoF1: {
        const DistoComplex sq = MOS1mul(u1, u1);
        return { c2 * sq.re, c2 * sq.im };
    }
    case distoThreeF1: return { distoThirdHarmonic1Re(c2, c3, u1, u2), distoThirdHarmonic1Im(c2, c3, u1, u2) };
    case distoSumF1F2:
    case distoDiffF1F2: {
        const DistoComplex p = MOS1mul(u1, u2);
        return { c2 * p.re, c2 * p.im };
    }
    default: {
        const DistoComplex s2 = MOS1variable(r.twoF1, a, b);
        const DistoComplex s12 = MOS1variable(r.diff, a, b);
        return { distoDiffFreq1Re(c2, c3, u1, u2, s2, s12), distoDiffFreq1Im(c2, c3, u1, u2, s2, s12) };
    }
    }
}

DistoComplex MOS1drainProduct(int mode, const DistoCoefficients& c, const Mos1Responses& r)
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

void MOS1inject(CircuitRecord* circuit, int from, int to, DistoComplex current)
{
    circuit->rhs[from] -= current.re;
    circuit->irhs[from] -= current.im;
    circuit->rhs[to] += current.re;
    circuit->irhs[to] += current.im;
}

Mos1Responses MOS1responses(int mode, const Mos1Instance* here, const DistoJob* job)
{
    Mos1Responses r {};
    r.first = MOS1phasors(here, job->f1Re, job->f1Im, false);
    if (mode == distoThreeF1)
        r.second = MOS1phasors(here, job->twoF1Re, job->twoF1Im, false);
    else if (mode != distoTwoF1)
        r.second = MOS1phasors(here, job->f2Re, job->f2Im, mode != distoSumF1F2);
    if (mode == distoTwoF1MinusF2) {
        r.twoF1 = MOS1phasors(here, job->twoF1Re, job->twoF1Im, false);
        r.diff = MOS1phasors(here, job->diffRe, job->diffIm, false);
    }
    return r;
}

void MOS1productCurrents(int mode, const Mos1Instance* here, const DistoJob* job, CircuitRecord* circuit)
{
    const Mos1Distortion& c = here->disto;
    const Mos1Responses r = MOS1responses(mode, here, job);
    const int* t = here->head.header.terminalNodes;
    const int g = t[MOS_GATE_TERMINAL];
    const int b = t[MOS_BULK_TERMINAL];
    const int dp = here->head.drainPrimeNode;
    const int sp = here->head.sourcePrimeNode;
    const double omega = circuit->omega;
    auto charge = [omega](DistoComplex w) { return DistoComplex { -omega * w.im, omega * w.re }; };
    // Columns: coefficients, the variable (a - b), charge or current, from, to.
    MOS1inject(circuit, dp, sp, MOS1drainProduct(mode, c.drain, r));
    MOS1inject(circuit, b, sp, MOS1oneVariable(mode, c.ibsCoef2, c.ibsCoef3, r, VAR_Y, VAR_NONE));
    MOS1inject(circuit, b, dp, MOS1oneVariable(mode, c.ibdCoef2, c.ibdCoef3, r, VAR_Y, VAR_Z));
    MOS1inject(circuit, g, sp, charge(MOS1oneVariable(mode, c.qgsCoef2, c.qgsCoef3, r, VAR_X, VAR_NONE)));
    MOS1inject(circuit, g, dp, charge(MOS1oneVariable(mode, c.qgdCoef2, c.qgdCoef3, r, VAR_X, VAR_Z)));
    MOS1inject(circuit, g, b, charge(MOS1oneVariable(mode, c.qgbCoef2, c.qgbCoef3, r, VAR_X, VAR_Y)));
    MOS1inject(circuit, b, sp, charge(MOS1oneVariable(mode, c.qbsCoef2, c.qbsCoef3, r, VAR_Y, VAR_NONE)));
    MOS1inject(circuit, b, dp, charge(MOS1oneVariable(mode, c.qbdCoef2, c.qbdCoef3, r, VAR_Y, VAR_Z)));
}

} // namespace

ErrorCode MOS1distortionSetup(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Mos1Model, Mos1Instance>(head,
        [circuit](const Mos1Model* model, Mos1Instance* here) { MOS1instanceCoefficients(model, here, circuit); });
}

ErrorCode MOS1distortion(int mode, ModelHeader* head, CircuitRecord* circuit)
{
    if (mode == distoSetup)
        return MOS1distortionSetup(head, circuit);
    if (mode < distoTwoF1 || mode > distoTwoF1MinusF2)
        return ERR_NO_PARAM;
    const JobHeader* header = circuit->currentJob;
    if (!header || header->type != ANALYSIS_DISTO)
        return ERR_IMPOSSIBLE;
    const auto* job = reinterpret_cast<const DistoJob*>(header);
    return DEVvisitOwned<const Mos1Model, const Mos1Instance>(
        head, [&](const Mos1Model*, const Mos1Instance* here) { MOS1productCurrents(mode, here, job, circuit); });
}
