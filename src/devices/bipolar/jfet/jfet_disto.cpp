// The JFET's distortion: the Taylor coefficients of the instance's
// currents and charges at the operating point (setup mode), and the
// nonlinear currents of each product from the lower-order responses.
//
// The drain current is expanded in x = vgs and z = vds as the load computes
// it, doping tail included. In the normal mode, with vgst = vgs - vto,
// h = 1 + lambda z and the load's cubic g(vgst, z) (id = beta h g):
//   saturation  g = b vgst^2 + bf vgst^3;
//   linear      g = bf z^3 - b z^2 + 2 b vgst z + 3 bf vgst^2 z - 3 bf vgst z^2,
// and the partial derivatives of beta h g follow by the product rule. The
// inverse mode is the mirror image, id(x, z) = -f(x - z, -z) with f the
// normal-mode current, so its derivatives are sums of the normal ones. A
// stored coefficient is the Taylor coefficient (the derivative over the
// factorials of its orders), times the channel type for the even orders.
// With b = 1 the doping-tail terms vanish and this is the square law.
#include "devices/bipolar/jfet/jfet_defs.h"

#include "circuit/analysis_jobs.h"
#include "circuit/distortion.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

// The partial derivatives of the normal-mode drain current.
struct JfetPartials {
    double x, z, xx, zz, xz, xxx, zzz, xxz, xzz;
};

JfetPartials JFETchannelPartials(const JfetModel* model, double beta, double vgst, double z)
{
    if (vgst <= 0.0)
        return {};
    const double b = model->b;
    const double bf = model->dopingTailFactor;
    const double lambda = model->lambda;
    const double h = 1.0 + lambda * z;
    const double v = vgst;
    // g and its partials in (v, z).
    double g, gx, gz, gxx, gzz, gxz, gxxx, gzzz, gxxz, gxzz;
    if (v >= z) {
        g = bf * z * z * z - b * z * z + 2.0 * b * v * z + 3.0 * bf * v * v * z - 3.0 * bf * v * z * z;
        gx = 2.0 * b * z + 6.0 * bf * v * z - 3.0 * bf * z * z;
        gz = 3.0 * bf * z * z - 2.0 * b * z + 2.0 * b * v + 3.0 * bf * v * v - 6.0 * bf * v * z;
        gxx = 6.0 * bf * z;
        gzz = 6.0 * bf * z - 2.0 * b - 6.0 * bf * v;
        gxz = 2.0 * b + 6.0 * bf * v - 6.0 * bf * z;
        gxxx = 0.0;
        gzzz = 6.0 * bf;
        gxxz = 6.0 * bf;
        gxzz = -6.0 * bf;
    } else {
        g = b * v * v + bf * v * v * v;
        gx = 2.0 * b * v + 3.0 * bf * v * v;
        gz = 0.0;
        gxx = 2.0 * b + 6.0 * bf * v;
        gzz = 0.0;
        gxz = 0.0;
        gxxx = 6.0 * bf;
        gzzz = 0.0;
        gxxz = 0.0;
        gxzz = 0.0;
    }
    return { beta * h * gx, beta * (lambda * g + h * gz), beta * h * gxx, beta * (2.0 * lambda * gz + h * gzz),
        beta * (lambda * gx + h * gxz), beta * h * gxxx, beta * (3.0 * lambda * gzz + h * gzzz),
        beta * (lambda * gxx + h * gxxz), beta * (2.0 * lambda * gxz + h * gxzz) };
}

struct JfetJunctionTerms {
    double g1, g2, g3;
};

JfetJunctionTerms JFETjunctionTerms(double v, double vt, double csat, double gmin)
{
    if (v > -5.0 * vt) {
        const double g1 = csat * std::exp(v / vt) / vt + gmin;
        const double g2 = (g1 - gmin) / (2.0 * vt);
        return { g1, g2, g2 / (3.0 * vt) };
    }
    return { gmin - csat / v, 0.0, 0.0 };
}

JfetJunctionTerms JFETcapacitanceTerms(const JfetModel* model, const JfetInstance* here, double v, double cz)
{
    const double pb = here->gatePotentialT;
    const double twop = 2.0 * pb;
    if (here->depletionCorner <= v) {
        const double c2 = cz / model->capFactor2;
        return { c2 * (model->capFactor3 + v / twop), 0.5 * c2 / twop, 0.0 };
    }
    const double sarg = std::sqrt(1.0 - v / pb);
    const double c1 = cz / sarg;
    const double c2 = c1 / (4.0 * pb * sarg * sarg);
    return { c1, c2, c2 / (2.0 * pb * sarg * sarg) };
}

void JFETinstanceCoefficients(const JfetModel* model, JfetInstance* here, const CircuitRecord* circuit)
{
    const double type = model->channelType;
    const double scale = here->area * here->m;
    const double* v = circuit->rhsOld;
    const double vg = v[here->header.terminalNodes[FET_GATE]];
    const double vgs = type * (vg - v[here->fet.sourcePrimeNode]);
    const double vgd = type * (vg - v[here->fet.drainPrimeNode]);
    double vds = vgs - vgd;
    JfetDistortion& d = here->disto;
    d.mode = vds >= 0.0 ? 1 : -1;
    const double va = d.mode > 0 ? vgs : vgd;
    const double vb = d.mode > 0 ? vgd : vgs;
    vds = std::fabs(vds);

    const double vt = DEVthermalVoltage(here->temp);
    const double csat = here->satCurrentT * scale;
    const JfetJunctionTerms ga = JFETjunctionTerms(va, vt, csat, circuit->gmin);
    const JfetJunctionTerms gb = JFETjunctionTerms(vb, vt, csat, circuit->gmin);
    const JfetPartials p = JFETchannelPartials(model, model->beta * scale, va - model->vto, vds);
    // Junction A takes cgs and junction B cgd, in both modes.
    const JfetJunctionTerms ca = JFETcapacitanceTerms(model, here, va, here->cgsT * scale);
    const JfetJunctionTerms cb = JFETcapacitanceTerms(model, here, vb, here->cgdT * scale);

    if (d.mode > 0) {
        d.dx = p.x;
        d.dz = p.z;
        d.dxx = 0.5 * type * p.xx;
        d.dzz = 0.5 * type * p.zz;
        d.dxz = type * p.xz;
        d.dxxx = p.xxx / 6.0;
        d.dzzz = p.zzz / 6.0;
        d.dxxz = 0.5 * p.xxz;
        d.dxzz = 0.5 * p.xzz;
    } else {
        d.dx = -p.x;
        d.dz = p.z + p.x;
        d.dxx = -0.5 * type * p.xx;
        d.dzz = -0.5 * type * (2.0 * p.xz + p.zz + p.xx);
        d.dxz = type * (p.xz + p.xx);
        d.dxxx = -p.xxx / 6.0;
        d.dzzz = (p.zzz + 3.0 * (p.xzz + p.xxz) + p.xxx) / 6.0;
        d.dxxz = 0.5 * (p.xxz + p.xxx);
        d.dxzz = -0.5 * (2.0 * p.xxz + p.xzz + p.xxx);
    }
    const bool normal = d.mode > 0;
    const JfetJunctionTerms& gs = normal ? ga : gb;
    const JfetJunctionTerms& gd = normal ? gb : ga;
    const JfetJunctionTerms& cs = normal ? ca : cb;
    const JfetJunctionTerms& cd = normal ? cb : ca;
    d.gs1 = gs.g1;
    d.gd1 = gd.g1;
    d.gs2 = type * gs.g2;
    d.gd2 = type * gd.g2;
    d.gs3 = gs.g3;
    d.gd3 = gd.g3;
    d.cs1 = cs.g1;
    d.cd1 = cd.g1;
    d.cs2 = type * cs.g2;
    d.cd2 = type * cd.g2;
    d.cs3 = cs.g3;
    d.cd3 = cd.g3;
}

DistoComplex JFETresponse(const double* re, const double* im, int a, int b)
{
    return { re[a] - re[b], im[a] - im[b] };
}

DistoComplex JFETconj(DistoComplex z)
{
    return { z.re, -z.im };
}

DistoComplex JFETtimes(DistoComplex a, DistoComplex b)
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

// The gate-source, gate-drain and drain-source responses of one vector.
struct JfetResponses {
    DistoComplex x, u, z;
};

JfetResponses JFETresponses(const double* re, const double* im, int g, int dp, int sp)
{
    return { JFETresponse(re, im, g, sp), JFETresponse(re, im, g, dp), JFETresponse(re, im, dp, sp) };
}

DistoPhasors JFETphasors(const JfetResponses& r)
{
    return { r.x.re, r.x.im, r.z.re, r.z.im, 0.0, 0.0 };
}

// One-variable current of a junction or a charge (c2, c3) for a product.
DistoComplex JFETone(int mode, double c2, double c3, DistoComplex v1, DistoComplex v2, DistoComplex v11,
    DistoComplex vm)
{
    switch (mode) {
    case distoTwoF1: return JFETtimes({ c2, 0.0 }, JFETtimes(v1, v1));
    case distoThreeF1: return { distoThirdHarmonic1Re(c2, c3, v1, v11), distoThirdHarmonic1Im(c2, c3, v1, v11) };
    case distoSumF1F2: return JFETtimes({ c2, 0.0 }, JFETtimes(v1, v2));
    case distoDiffF1F2: return JFETtimes({ c2, 0.0 }, JFETtimes(v1, JFETconj(v2)));
    default: {
        const DistoComplex vb = JFETconj(v2);
        return { distoDiffFreq1Re(c2, c3, v1, vb, v11, vm), distoDiffFreq1Im(c2, c3, v1, vb, v11, vm) };
    }
    }
}

DistoComplex JFETdrain(int mode, const DistoCoefficients& c, const JfetResponses& r1, const JfetResponses& r2,
    const JfetResponses& r11, const JfetResponses& rm)
{
    const DistoPhasors p1 = JFETphasors(r1);
    switch (mode) {
    case distoTwoF1: return { distoSecondHarmonicRe(&c, &p1), distoSecondHarmonicIm(&c, &p1) };
    case distoThreeF1: {
        const DistoPhasors p11 = JFETphasors(r11);
        return { distoThirdHarmonicRe(&c, &p1, &p11), distoThirdHarmonicIm(&c, &p1, &p11) };
    }
    case distoSumF1F2: {
        const DistoPhasors p2 = JFETphasors(r2);
        return { distoSumFreqRe(&c, &p1, &p2), distoSumFreqIm(&c, &p1, &p2) };
    }
    case distoDiffF1F2: {
        DistoPhasors p2 = JFETphasors(r2);
        p2.xIm = -p2.xIm;
        p2.yIm = -p2.yIm;
        return { distoSumFreqRe(&c, &p1, &p2), distoSumFreqIm(&c, &p1, &p2) };
    }
    default: {
        DistoDiffFreqArgs args { c, p1, JFETphasors(r2), JFETphasors(r11), JFETphasors(rm) };
        return { distoDiffFreqRe(&args), distoDiffFreqIm(&args) };
    }
    }
}

void JFETinject(CircuitRecord* circuit, int from, int to, DistoComplex current)
{
    circuit->rhs[from] -= current.re;
    circuit->irhs[from] -= current.im;
    circuit->rhs[to] += current.re;
    circuit->irhs[to] += current.im;
}

void JFETproduct(int mode, const JfetInstance* here, const DistoJob* job, CircuitRecord* circuit)
{
    const int g = here->header.terminalNodes[FET_GATE];
    const int dp = here->fet.drainPrimeNode;
    const int sp = here->fet.sourcePrimeNode;
    const JfetDistortion& d = here->disto;
    const JfetResponses r1 = JFETresponses(job->f1Re, job->f1Im, g, dp, sp);
    JfetResponses r2 {};
    JfetResponses r11 {};
    JfetResponses rm {};
    if (mode != distoTwoF1 && mode != distoThreeF1)
        r2 = JFETresponses(job->f2Re, job->f2Im, g, dp, sp);
    if (mode == distoThreeF1 || mode == distoTwoF1MinusF2)
        r11 = JFETresponses(job->twoF1Re, job->twoF1Im, g, dp, sp);
    if (mode == distoTwoF1MinusF2)
        rm = JFETresponses(job->diffRe, job->diffIm, g, dp, sp);

    // Columns of the coefficient record: cxx cyy czz cxy cyz cxz; cxxx cyyy
    // czzz cxxy cxxz cxyy cyyz cxzz cyzz cxyz, with x = vgs and y = vds.
    const DistoCoefficients c { { d.dxx, d.dzz, 0.0, d.dxz, 0.0, 0.0 },
        { d.dxxx, d.dzzz, 0.0, d.dxxz, 0.0, d.dxzz, 0.0, 0.0, 0.0, 0.0 } };
    JFETinject(circuit, dp, sp, JFETdrain(mode, c, r1, r2, r11, rm));

    const double omega = circuit->omega;
    auto capacitive = [omega](DistoComplex q) { return DistoComplex { -omega * q.im, omega * q.re }; };
    const DistoComplex igs = JFETone(mode, d.gs2, d.gs3, r1.x, r2.x, r11.x, rm.x);
    const DistoComplex qgs = capacitive(JFETone(mode, d.cs2, d.cs3, r1.x, r2.x, r11.x, rm.x));
    const DistoComplex igd = JFETone(mode, d.gd2, d.gd3, r1.u, r2.u, r11.u, rm.u);
    const DistoComplex qgd = capacitive(JFETone(mode, d.cd2, d.cd3, r1.u, r2.u, r11.u, rm.u));
    JFETinject(circuit, g, sp, { igs.re + qgs.re, igs.im + qgs.im });
    JFETinject(circuit, g, dp, { igd.re + qgd.re, igd.im + qgd.im });
}

} // namespace

ErrorCode JFETdistortionSetup(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const JfetModel, JfetInstance>(head,
        [circuit](const JfetModel* model, JfetInstance* here) { JFETinstanceCoefficients(model, here, circuit); });
}

ErrorCode JFETdistortion(int mode, ModelHeader* head, CircuitRecord* circuit)
{
    if (mode == distoSetup)
        return JFETdistortionSetup(head, circuit);
    if (mode < distoTwoF1 || mode > distoTwoF1MinusF2)
        return ERR_NO_PARAM;
    const JobHeader* header = circuit->currentJob;
    if (!header || header->type != ANALYSIS_DISTO)
        return ERR_IMPOSSIBLE;
    const auto* job = reinterpret_cast<const DistoJob*>(header);
    return DEVvisitOwned<const JfetModel, const JfetInstance>(
        head, [&](const JfetModel*, const JfetInstance* here) { JFETproduct(mode, here, job, circuit); });
}
