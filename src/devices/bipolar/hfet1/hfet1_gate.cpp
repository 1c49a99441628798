// The HFET1 kind's gate currents: the Wright omega function, the two
// diodes in series with a resistance, and the hot-electron model of
// gatemod (a heated-electron thermionic gate-drain current, a thermionic
// gate-source diode and their coupling into the drain current).
#include "devices/bipolar/hfet1/hfet1_defs.h"

#include "circuit/util/constants.h"
#include "devices/bipolar/common/hfeta_shared.h"

#include <algorithm>
#include <cmath>

double HFETAwrightOmega(double x)
{
    // 1., 2. The starting value, 3. one correction of third order.
    double w;
    if (x <= -2.303) {
        const double e = std::exp(x);
        w = e * (1.0 - e);
    } else {
        const double f = (x + 2.303) / 2.0;
        w = x + 2.221 * std::exp(-(x + 2.303) / 6.804) - std::log(f + std::sqrt(f * f + 0.70980625));
    }
    const double r = x - (std::log(w) + w);
    const double w1 = 1.0 + w;
    return w * (1.0 + r / w1 + r * r / (2.0 * w1 * w1 * w1));
}

HfetaDiode HFETAdiodeConstants(double vt, double R, double is1, double is2, double m1, double m2)
{
    HfetaDiode d {};
    d.R = R;
    d.is1 = is1;
    d.is2 = is2;
    d.vt1 = m1 * vt;
    d.vt2 = m2 * vt;
    d.vt12 = d.vt1 + d.vt2;
    d.is12 = is2 != 0.0 ? is2 * std::pow(is1 / is2, m1 / (m1 + m2)) : 0.0;
    if (R != 0.0 && is1 != 0.0 && is2 != 0.0) {
        d.lnA1 = std::log(R * is1 / d.vt1);
        d.lnA2 = std::log(R * d.is12 / d.vt12);
    }
    return d;
}

void HFETAgateDiodeAt(const HfetaDiode& d, double gmin, double v, double* i, double* g)
{
    // 1. Deep reverse bias.
    if (v <= -10.0 * d.vt1) {
        *g = gmin;
        *i = gmin * v - d.is1;
        return;
    }
    // 2., 3. Each diode alone with R, then 4. in series.
    const double R = d.R;
    double i1, i2;
    if (R == 0.0) {
        i1 = d.is1 * (std::exp(v / d.vt1) - 1.0);
        i2 = d.is12 * (std::exp(v / d.vt12) - 1.0);
    } else {
        i1 = (d.vt1 / R) * HFETAwrightOmega(d.lnA1 + (R * d.is1 + v) / d.vt1) - d.is1;
        i2 = (d.vt12 / R) * HFETAwrightOmega(d.lnA2 + (R * d.is12 + v) / d.vt12) - d.is12;
    }
    double c = i1 * i2 != 0.0 ? 1.0 / (1.0 / i1 + 1.0 / i2) : (i1 + i2) / 2.0;
    // 5. One Newton step on v = i R + vt1 ln(1 + i/is1) + vt2 ln(1 + i/is2).
    c += (v - (c * R + d.vt1 * std::log(1.0 + c / d.is1) + d.vt2 * std::log(1.0 + c / d.is2))) /
         (R + d.vt1 / (d.is1 + c) + d.vt2 / (d.is2 + c));
    // 6.
    c = std::max(c, -d.is1) * 0.99999;
    *i = c;
    *g = 1.0 / (R + d.vt1 / (d.is1 + c) + d.vt2 / (d.is2 + c));
}

void HFETAgateDiode(double gmin, double vt, double v, double R, double is1, double is2, double m1, double m2,
    double* i, double* g)
{
    HFETAgateDiodeAt(HFETAdiodeConstants(vt, R, is1, is2, m1, m2), gmin, v, i, g);
}

namespace {

// x / (1 + (x / scale)^n)^(1/n) of x >= 0, a soft limit of x at scale.
HfetaDual HFETAsoftLimit(HfetaDual x, HfetaDual scale, double n)
{
    if (x.v <= 0.0 || scale.v <= 0.0)
        return { 0.0, x.d };
    return x * HFETAsaturate(HFETAexp(n * HFETAlog(x / scale)), n);
}

// The hot-electron gate-drain current at vg, vds, vsate, each carrying
// its derivative in one direction.
HfetaDual HFETAhotElectron(const Hfet1Model* model, const Hfet1Instance* here, HfetaDual vg, HfetaDual vds,
    HfetaDual vsate)
{
    const double k = PHYS_BOLTZMANN;
    const HfetaDual vsatg = model->ck1 * vsate + model->ck2;
    const HfetaDual vdsg = model->cm1 * vsate + model->cm2;
    const HfetaDual vdseg = HFETAsoftLimit(vds, vdsg, model->mt2);
    HfetaDual te { here->temp, 0.0 };
    if (vdseg.v > 0.0 && vsatg.v > 0.0)
        te = here->temp + model->talpha * vdseg * vdseg * HFETAsaturate(HFETAexp(model->mt1 * HFETAlog(vdseg / vsatg)),
                                                                        model->mt1);
    const HfetaDual vtg = (PHYS_K_OVER_Q * model->m2d) * te;
    const double t = here->temp;
    return here->iso * te * te * HFETAexp(-1.0 * model->phib / (k * te)) * HFETAexp((vg - vdseg) / vtg) -
           here->iso * t * t * std::exp(-model->phib / (k * t));
}

} // namespace

// The gatemod part of the channel evaluation: the gate currents, and the
// coupling a1, a2 into the drain current and its conductances.
Hfet1GateCurrents HFETAgateCurrents(const Hfet1Model* model, const Hfet1Instance* here, double gmin, double vg,
    double vds, const HfetaChannel& ch, double* cdrain, double* gm, double* gds)
{
    Hfet1GateCurrents out {};
    const HfetaDual vsate = ch.off ? HfetaDual { 0.0, 0.0 } : ch.vsate;
    // 1. Both partial derivatives: vsate moves with vgt (dvgt/dvg, and
    // sigma in vds).
    const HfetaDual byVg = HFETAhotElectron(model, here, { vg, 1.0 }, { vds, 0.0 }, { vsate.v, vsate.d * ch.dvgtdvg });
    const HfetaDual byVds = HFETAhotElectron(model, here, { vg, 0.0 }, { vds, 1.0 }, { vsate.v, vsate.d * ch.sigma });
    out.cgd = byVg.v;
    out.dcgdVgs = byVg.d;
    out.dcgdVds = byVds.d;
    // 2. The thermionic gate-source diode.
    const double vt = PHYS_K_OVER_Q * here->temp;
    const double vts = model->m2s * vt;
    const double t = here->temp;
    const double i0 = here->iso * t * t * std::exp(-model->phib / (PHYS_BOLTZMANN * t));
    if (vg > -5.0 * vt) {
        const double e = std::exp(vg / vts);
        out.ggs = i0 * e / vts + gmin;
        out.cgs = i0 * (e - 1.0) + gmin * vg;
    } else {
        out.ggs = gmin - i0 / vg;
        out.cgs = vg * out.ggs;
    }
    // 3. The coupling of the gate currents into the drain current.
    if ((model->a1 != 0.0 || model->a2 != 0.0) && !ch.off) {
        auto product = [&](double dvg, double dvds) {
            const HfetaDual s = { vsate.v, vsate.d * (dvg * ch.dvgtdvg + dvds * ch.sigma) };
            const HfetaDual vgte { ch.vgte.v, ch.vgte.d * (dvg * ch.dvgtdvg + dvds * ch.sigma) };
            return vgte * HFETAsoftLimit({ vds, dvds }, model->cm3 * s, model->mv1);
        };
        const HfetaDual pVg = product(1.0, 0.0);
        const HfetaDual pVds = product(0.0, 1.0);
        const double factor = 1.0 + model->a2 * pVg.v;
        *cdrain += model->a1 * (out.cgd * factor - out.cgs);
        *gm += model->a1 * (out.cgd * model->a2 * pVg.d + factor * out.dcgdVgs - out.ggs);
        *gds += model->a1 * (out.cgd * model->a2 * pVds.d + factor * out.dcgdVds);
    }
    return out;
}
