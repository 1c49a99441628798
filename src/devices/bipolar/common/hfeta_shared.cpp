// The truncation estimate shared by the MESA and HFET1 kinds.
#include "devices/bipolar/common/hfeta_shared.h"

#include "circuit/integrate.h"
#include "devices/bipolar/common/bip_constants.h"
#include "devices/common/dev_visit.h"

namespace {

// The charge slots, each followed by its current.
enum : int { HFETA_QGS = 10, HFETA_QGD = 12 };

} // namespace

// The step history is taken once per call; each charge lowers the step
// as CKTchargeTruncation would, gate-source first.
ErrorCode HFETAtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    if (!plan.order)
        return ERR_OK;
    return DEVvisitOwned<ModelHeader, InstanceHeader>(head, [&](ModelHeader*, InstanceHeader* here) {
        const int slots[] = { here->stateBase + HFETA_QGS, here->stateBase + HFETA_QGD };
        *timeStep = CKTtruncationFold(plan, slots, 2, *timeStep);
    });
}

// 1. The gate drive vgt = vg - tVto + sigma vds and its smoothed form
// vgte; 2. the sheet density (and the second channel's in series);
// 3. the cut-off; 4. its saturation at nmax and the channel conductance;
// 5. the saturation current, limited at imax; 6. the knee and the drain
// current; 7. gm and gds, the derivatives carried in vgt; 8. the gate
// capacitances.
HfetaChannel HFETAchannel(const HfetaChannelParams& k, double vg, double vds)
{
    HfetaChannel out {};
    // 1.
    const double etavt = k.eta * k.vt;
    const double vl = k.vs * k.l / k.tMu;
    const double rt = k.rdi + k.rsi;
    const double vgt0 = vg - k.tVto;
    const double s = std::exp((vgt0 - k.vsigmat) / k.vsigma);
    out.sigma = k.sigma0 / (1.0 + s);
    out.dvgtdvg = 1.0 - k.sigma0 * vds * s / (k.vsigma * (1.0 + s) * (1.0 + s));
    const HfetaDual vgt { vgt0 + out.sigma * vds, 1.0 };
    const HfetaDual u = vgt / (2.0 * k.vt) - 1.0;
    const HfetaDual t = HFETAsqrt(u * u + k.deltaSqr);
    out.vgte = k.vt * (2.0 + u + t);
    // 2.
    HfetaDual ns = 2.0 * k.nsubth * HFETAlog1p(HFETAexp(vgt / etavt) / 2.0);
    if (k.secondChannel) {
        const HfetaDual ns2 = k.nsubth2 * HFETAexp((k.tVto + vgt - k.vt2) / (k.eta2 * k.vt));
        ns = ns * ns2 / (ns + ns2);
    }
    // 3.
    if (ns.v < BIP_NS_FLOOR) {
        out.capgs = out.capgd = k.cf;
        out.off = true;
        return out;
    }
    // 4.
    const HfetaDual nsm = ns * HFETAsaturate(HFETApow(ns / k.nmax, k.gamma), k.gamma);
    const HfetaDual gch = nsm * k.gchi0 / (1.0 + rt * nsm * k.gchi0);
    const HfetaDual gchim = ns * k.gchi0;
    // 5.
    const HfetaDual h = HFETAsqrt(1.0 + 2.0 * k.rsi * gchim + out.vgte * out.vgte / (vl * vl));
    const HfetaDual p = h + 1.0 + k.rsi * gchim;
    const HfetaDual isata = gchim * out.vgte / p;
    const HfetaDual isat = isata * HFETAsaturate(HFETApow(isata / k.imax, k.gamma), k.gamma);
    out.vsate = isat / gch;
    // 6. g = (vds/vsate)^m and D = (1 + g)^(1/m), 0 and 1 at vds = 0.
    HfetaDual g { 0.0, 0.0 };
    HfetaDual D { 1.0, 0.0 };
    if (vds > 0.0) {
        g = HFETApow(vds / out.vsate, k.m);
        D = 1.0 / HFETAsaturate(g, k.m);
    }
    const HfetaDual cdrain = gch * vds * (1.0 + k.tLambda * vds) / D;
    // 7. (vds/vsate)^(m-1) cdrain / (vsate (1 + g)) = g cdrain / (vds (1 + g)).
    const double X = cdrain.d;
    const double knee = vds > 0.0 ? g.v * cdrain.v / (vds * (1.0 + g.v)) : 0.0;
    out.cdrain = cdrain.v;
    out.gm = out.dvgtdvg * X;
    out.gds = out.sigma * X + (1.0 + 2.0 * k.tLambda * vds) * gch.v / D.v - knee;
    // 8.
    const double vsate = out.vsate.v;
    const double vdse = vds > 0.0 ? vds * HFETAsaturate({ HFETApow(vds / vsate, k.mc), 0.0 }, k.mc).v : 0.0;
    const double cgc = k.w * k.l *
                       (1.0 / (k.eta1 * k.vt * std::exp(-(vg - k.vt1) / (k.eta1 * k.vt)) + k.d1 / k.epsi) +
                           BIP_CHARGE * nsm.d * out.dvgtdvg);
    const double fp = std::exp(-vds / vsate) * (1.0 - k.p) + k.p;
    const double a = (vsate - vdse) / (2.0 * vsate - vdse);
    const double b = vsate / (2.0 * vsate - vdse);
    out.capgs = (4.0 / 3.0) * cgc * (1.0 - a * a) / (1.0 + fp) + k.cf;
    out.capgd = (4.0 / 3.0) * fp * cgc * (1.0 - b * b) / (1.0 + fp) + k.cf;
    return out;
}
