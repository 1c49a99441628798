// The three channel evaluations of the MESA kind. Each computes the drain
// current cdrain = gch vds (1 + lambda vds) / D of its channel conductance
// gch and saturation voltage vsate, with the knee D = (1 + (vds/vsate)^M)^(1/M),
// as a function of the effective gate drive
//   vgt = vgs - von + sigma vds,   sigma = sigma0 / (1 + exp((vgs - von - vsigmat) / vsigma)).
// gch, vsate and (level 2) the knee exponent M depend on vgt alone, so the
// evaluation carries their derivatives in vgt along with their values
// (HfetaDual) and gets X = dcdrain/dvgt through every dependence at once;
// then gm = X dvgt/dvgs and gds = sigma X + dcdrain/dvds at fixed vgt.
// The pieces the small-signal loads rebuild gm and gds from are stored with
// the same meaning at every level (p2 holds the whole of X not through gch,
// the knee exponent's term included), so the rebuild at lambda = tLambda
// gives these gm and gds.
#include "devices/bipolar/mesa/mesa_defs.h"

#include "circuit/util/constants.h"
#include "devices/bipolar/common/hfeta_shared.h"

#include <cmath>

namespace {

constexpr double q = PHYS_CHARGE;
constexpr double eps = BIP_GAAS_PERMITTIVITY;

// The gate drive and its threshold-shift factor.
struct MesaDrive {
    double vt; // thermal voltage at ts
    double etavth;
    double rt;
    double sigma;
    double dvgtdvgs;
    HfetaDual vgt;
};

MesaDrive MESAdrive(const MesaInstance* here, const MesaModel* model, double vgs, double vds, double von)
{
    MesaDrive k;
    k.vt = PHYS_K_OVER_Q * here->ts;
    k.etavth = k.vt * here->tEta;
    k.rt = here->tRsi + here->tRdi;
    const double vgt0 = vgs - von;
    const double s = std::exp((vgt0 - model->vsigmat) / model->vsigma);
    k.sigma = model->sigma0 / (1.0 + s);
    k.dvgtdvgs = 1.0 - model->sigma0 * vds * s / (model->vsigma * (1.0 + s) * (1.0 + s));
    k.vgt = { vgt0 + k.sigma * vds, 1.0 };
    return k;
}

// The smoothed drive vt/2 (2 + u + sqrt(u^2 + delta^2)) with u = vgt/vt - 1
// (scale 1), or vt (2 + u + ...) with u = vgt/(2 vt) - 1 (scale 2).
HfetaDual MESAsmoothDrive(const MesaModel* model, const MesaDrive& k, double scale)
{
    const HfetaDual u = k.vgt / (scale * k.vt) - 1.0;
    const HfetaDual t = HFETAsqrt(u * u + model->deltaSqr);
    return (scale * k.vt / 2.0) * (2.0 + u + t);
}

// The saturation current of level 2 and 3 from a = 2 beta vgte and the
// subthreshold current isatb.
HfetaDual MESAsaturation(const MesaInstance* here, const MesaModel* model, HfetaDual a, HfetaDual vgte, HfetaDual isatb)
{
    const HfetaDual h = HFETAsqrt(1.0 + 2.0 * here->tRsi * a);
    const HfetaDual p = h + 1.0 + here->tRsi * a;
    const HfetaDual qc = 1.0 + model->tc * vgte;
    const HfetaDual isata = a * vgte / (p * qc);
    return isata * isatb / (isata + isatb);
}

// The gate capacitances of the gate-channel capacitance cgc at the
// effective drain voltage of the knee exponent mc.
void MESAcapacitances(const MesaInstance* here, const MesaModel* model, double cgc, double vds, double vsate,
    MesaChannel* out)
{
    const double vdse =
        vds > 0.0 ? vds * HFETAsaturate({ HFETApow(vds / vsate, model->mc), 0.0 }, model->mc).v : 0.0;
    const double a = (vsate - vdse) / (2.0 * vsate - vdse);
    const double b = vsate / (2.0 * vsate - vdse);
    out->capgs = here->cf + (2.0 / 3.0) * cgc * (1.0 - a * a);
    out->capgd = here->cf + (2.0 / 3.0) * cgc * (1.0 - b * b);
}

// The drain current of gch and vsate with the knee exponent M, its
// conductances, and the pieces kept for the small-signal loads.
void MESAcurrent(MesaInstance* here, const MesaDrive& k, HfetaDual gch, HfetaDual vsate, HfetaDual M, double vds,
    MesaChannel* out)
{
    const double lambda = here->tLambda;
    // g = (vds/vsate)^M and D = (1 + g)^(1/M), both 0 and 1 at vds = 0.
    HfetaDual g { 0.0, 0.0 };
    HfetaDual D { 1.0, 0.0 };
    if (vds > 0.0) {
        g = HFETAexp(M * HFETAlog(vds / vsate));
        D = HFETAexp(HFETAlog(1.0 + g) / M);
    }
    const HfetaDual cdrain = gch * vds * (1.0 + lambda * vds) / D;
    const double X = cdrain.d;
    double* p = here->acPieces;
    p[6] = vds / D.v;
    p[1] = gch.d;
    p[2] = X - p[1] * p[6] * (1.0 + lambda * vds);
    p[3] = k.dvgtdvgs;
    p[4] = gch.v / D.v;
    // (vds/vsate)^(M-1) cdrain / (vsate (1 + g)) = g cdrain / (vds (1 + g)).
    p[5] = vds > 0.0 ? g.v * cdrain.v / (vds * (1.0 + g.v)) : 0.0;
    p[0] = k.sigma * X;
    out->cdrain = cdrain.v;
    out->gm = p[3] * X;
    out->gds = p[0] + (1.0 + 2.0 * lambda * vds) * p[4] - p[5];
}

MesaChannel MESAoff(const MesaInstance* here)
{
    return { 0.0, 0.0, 0.0, here->cf, here->cf };
}

} // namespace

MesaChannel MESAchannel2(MesaInstance* here, const MesaModel* model, double vgs, double vds, double von)
{
    const MesaDrive k = MESAdrive(here, model, vgs, vds, von);
    const HfetaDual vgt = k.vgt;
    // 1. Mobility and transconductance factor.
    const HfetaDual mu = here->tMu + model->theta * vgt;
    const HfetaDual vl = model->vs * here->l / mu;
    const HfetaDual beta = here->betaI / (model->vpo + 3.0 * vl);
    // 2. The smoothed drive.
    const HfetaDual vgte = MESAsmoothDrive(model, k, 1.0);
    const HfetaDual a = 2.0 * beta * vgte;
    // 3. Sheet density: depletion above threshold in series with the
    // subthreshold exponential.
    HfetaDual r { 0.0, 0.0 };
    if (vgte.v < model->vpo)
        r = HFETAsqrt(1.0 - vgte / model->vpo);
    const HfetaDual tail = HFETAexp(-1.0 * vgt / k.etavth);
    const HfetaDual ns = 1.0 / (1.0 / (model->nd * model->d * (1.0 - r)) + tail / here->nsubth);
    if (ns.v < BIP_NS_FLOOR)
        return MESAoff(here);
    // 4. Channel conductance with the intrinsic resistances.
    const HfetaDual gchi = here->gchi0 * mu;
    const HfetaDual gch = ns * gchi / (1.0 + ns * gchi * k.rt);
    // 5. Saturation.
    const HfetaDual isatb = here->isatb0 * mu / tail;
    const HfetaDual vsate = MESAsaturation(here, model, a, vgte, isatb) / gch;
    // 6. Current.
    MesaChannel out {};
    MESAcurrent(here, k, gch, vsate, model->m + model->alpha * vgte, vds, &out);
    // 7. Capacitances.
    const double rr = vgt.v <= model->vpo ? std::sqrt(1.0 - vgt.v / model->vpo) : 0.0;
    const double cgc = here->w * here->l * eps / (model->d * (rr + tail.v));
    MESAcapacitances(here, model, cgc, vds, vsate.v, &out);
    return out;
}

MesaChannel MESAchannel3(MesaInstance* here, const MesaModel* model, double vgs, double vds, double von)
{
    const MesaDrive k = MESAdrive(here, model, vgs, vds, von);
    const HfetaDual vgt = k.vgt;
    // 1. The smoothed drive.
    const HfetaDual vgte = MESAsmoothDrive(model, k, 1.0);
    const HfetaDual a = 2.0 * model->beta * vgte;
    // 2. Undepleted sheet density of the delta layer and the cap, and the
    // depletion capacitance.
    const double delta = model->ndelta * model->th;
    HfetaDual ns0;
    double cdep;
    if (vgt.v > model->vpod) {
        if (vgte.v > model->vpo) {
            ns0 = { delta + model->ndu * model->du, 0.0 };
            cdep = eps / model->du;
        } else {
            const HfetaDual r = HFETAsqrt((model->vpo - vgte) / model->vpou);
            ns0 = delta + (1.0 - r) * (model->ndu * model->du);
            cdep = eps / (model->du * r.v);
        }
    } else if (vgte.v > model->vpod) {
        ns0 = { delta * (1.0 - model->du / model->th), 0.0 };
        cdep = eps / model->du;
    } else {
        const HfetaDual r = HFETAsqrt(1.0 + (model->vpod - vgte) * (model->ndu / model->ndelta) / model->vpou);
        ns0 = delta * (1.0 - (model->du / model->th) * (r - 1.0));
        cdep = eps / (model->du * r.v);
    }
    // 3. In series with the subthreshold density.
    const HfetaDual ex = HFETAexp(vgt / k.etavth);
    const double cs = eps * ex.v / (model->th + model->du);
    const HfetaDual nsb = here->nsb0 * ex;
    const HfetaDual ns = ns0 * nsb / (ns0 + nsb);
    if (ns.v < BIP_NS_FLOOR)
        return MESAoff(here);
    // 4. Channel conductance, 5. saturation.
    const HfetaDual gch = ns * here->gchi0 / (1.0 + k.rt * ns * here->gchi0);
    const HfetaDual vsate = MESAsaturation(here, model, a, vgte, here->isatb0 * ex) / gch;
    // 6. Current, 7. capacitances.
    MesaChannel out {};
    MESAcurrent(here, k, gch, vsate, { model->m, 0.0 }, vds, &out);
    MESAcapacitances(here, model, here->w * here->l * cdep * cs / (cdep + cs), vds, vsate.v, &out);
    return out;
}

MesaChannel MESAchannel4(MesaInstance* here, const MesaModel* model, double vgs, double vds, double von)
{
    const MesaDrive k = MESAdrive(here, model, vgs, vds, von);
    const HfetaDual vgt = k.vgt;
    const double gamma = model->gamma;
    // 1. The smoothed drive.
    const double vl = model->vs * here->l / here->tMu;
    const HfetaDual vgte = MESAsmoothDrive(model, k, 2.0);
    // 2. Sheet density, and its saturation at nmax.
    const HfetaDual ex = HFETAexp(vgt / k.etavth);
    const HfetaDual ns = 2.0 * here->nsubth * HFETAlog1p(ex / 2.0);
    if (ns.v < BIP_NS_FLOOR)
        return MESAoff(here);
    // nsm = ns / (1 + (ns/nmax)^gamma)^(1/gamma).
    const HfetaDual excess = HFETApow(ns / model->nmax, gamma);
    const HfetaDual limit = HFETAsaturate(excess, gamma);
    const HfetaDual nsm = ns * limit;
    // 3. Channel conductance.
    const HfetaDual gch = nsm * here->gchi0 / (1.0 + k.rt * nsm * here->gchi0);
    const HfetaDual gchim = ns * here->gchi0;
    // 4. Saturation current, limited at imax likewise.
    const HfetaDual h = HFETAsqrt(1.0 + 2.0 * here->tRsi * gchim + vgte * vgte / (vl * vl));
    const HfetaDual p = h + 1.0 + here->tRsi * gchim;
    const HfetaDual isata = gchim * vgte / p;
    const HfetaDual isat = isata * HFETAsaturate(HFETApow(isata / here->imax, gamma), gamma);
    const HfetaDual vsate = isat / gch;
    // 5. Current.
    MesaChannel out {};
    MESAcurrent(here, k, gch, vsate, { model->m, 0.0 }, vds, &out);
    // 6. Capacitances of the saturated density: cgc over
    // (1 + (ns/nmax)^gamma)^(1 + 1/gamma).
    const double cgc = here->w * here->l /
                       (k.etavth / (ex.v * model->cbs * q * here->nsubth) +
                           model->d / (model->cas * model->epsi));
    MESAcapacitances(here, model, cgc * limit.v / (1.0 + excess.v), vds, vsate.v, &out);
    return out;
}
