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

#include "devices/bipolar/common/fet_disto.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

FetDrainPartials JFETchannelPartials(const JfetModel* model, double beta, double vgst, double z)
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
    const FetDrainPartials p = JFETchannelPartials(model, model->beta * scale, va - model->vto, vds);
    // Junction A takes cgs and junction B cgd, in both modes.
    const JfetJunctionTerms ca = JFETcapacitanceTerms(model, here, va, here->cgsT * scale);
    const JfetJunctionTerms cb = JFETcapacitanceTerms(model, here, vb, here->cgdT * scale);

    FETstoreDrainCoefficients(p, type, &d);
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

void JFETproduct(int mode, const JfetInstance* here, const DistoJob* job, CircuitRecord* circuit)
{
    const int g = here->header.terminalNodes[FET_GATE];
    const int dp = here->fet.drainPrimeNode;
    const int sp = here->fet.sourcePrimeNode;
    const JfetDistortion& d = here->disto;
    const FetProductResponses r = FETproductResponses(mode, job, g, dp, sp);

    const DistoCoefficients c = FETdrainRecord(d);
    FETinject(circuit, dp, sp,
        FETdistoTwo(mode, c, FETphasors(r.r1.x, r.r1.z), FETphasors(r.r2.x, r.r2.z), FETphasors(r.r11.x, r.r11.z),
            FETphasors(r.rm.x, r.rm.z)));

    const double omega = circuit->omega;
    const DistoComplex igs = FETdistoOne(mode, d.gs2, d.gs3, r.r1.x, r.r2.x, r.r11.x, r.rm.x);
    const DistoComplex qgs = FETcapacitive(omega, FETdistoOne(mode, d.cs2, d.cs3, r.r1.x, r.r2.x, r.r11.x, r.rm.x));
    const DistoComplex igd = FETdistoOne(mode, d.gd2, d.gd3, r.r1.u, r.r2.u, r.r11.u, r.rm.u);
    const DistoComplex qgd = FETcapacitive(omega, FETdistoOne(mode, d.cd2, d.cd3, r.r1.u, r.r2.u, r.r11.u, r.rm.u));
    FETinject(circuit, g, sp, { igs.re + qgs.re, igs.im + qgs.im });
    FETinject(circuit, g, dp, { igd.re + qgd.re, igd.im + qgd.im });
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
    const DistoJob* job = nullptr;
    if (ErrorCode error = FETdistoJob(mode, circuit, &job))
        return error;
    return DEVvisitOwned<const JfetModel, const JfetInstance>(
        head, [&](const JfetModel*, const JfetInstance* here) { JFETproduct(mode, here, job, circuit); });
}
