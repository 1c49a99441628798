// The B3SOIFD evaluation of one instance at one oriented bias, on the
// kit's derivative numbers (exact in Vgs, Vds, Ves and, under
// self-heating, the temperature rise; the fully depleted film's currents
// do not depend on the body voltage):
//   1. the temperature values;
//   2. the fully depleted body potential: Vbs0t, Vbs0 with the backgate
//      coupling, the film correction Vbs0mos, the film's threshold, the
//      front-gate coupling Vbs0eff, Vbsmos and Vbseff; the threshold at
//      Vbseff;
//   3. the channel with the bulk charge corrected by the film term Xa
//      (B3SOIFDfilmTerm), the channel current;
//   4. the two junction terms, each -0.5 minIsub, and no other body
//      current.
// The intrinsic charges of capmod 2 and 3 are not formed (the load
// stops before, B3SOIFDchargeGap); other capmod values and xpart < 0
// give none.
#include "devices/soi/common/b3soifd_eval_parts.h"

#include "devices/soi/common/soi_depletion.h"

namespace {

using namespace b3soi_eval;

// The film term at the chain's voltages, with its derivatives chained.
template <int N> DevDualN<N> filmTerm(const Work<N>& w, double delp)
{
    B3SOIFDfilmTermArgs in { w.vbs0t.v, w.vbs0.v, w.vbs0mos.v, w.vbs0eff.v, w.vbsmos.v, w.vbseff.v, w.phi, delp };
    B3SOIFDfilmTermValue out {};
    if (B3SOIFDfilmTerm)
        B3SOIFDfilmTerm(in, &out);
    DevDualN<N> xa(out.xa);
    for (int k = 0; k < N; k++)
        xa.d[k] = out.dVbs0t * w.vbs0t.d[k] + out.dVbs0 * w.vbs0.d[k] + out.dVbs0mos * w.vbs0mos.d[k]
            + out.dVbs0eff * w.vbs0eff.d[k] + out.dVbsmos * w.vbsmos.d[k] + out.dVbseff * w.vbseff.d[k];
    return xa;
}

// Step 2.
template <int N>
void body(const M* m, I* h, const DevDualN<N>& vgs, const DevDualN<N>& vds, const DevDualN<N>& ves, Work<N>* w)
{
    using D = DevDualN<N>;
    const S* s = h->sizeParams;
    w->vesfb = ves - w->vfbb;
    w->vgsEff = SOIgateDepletion(vgs, s->vfb, w->phi, s->ngate, m->cox, 1.6597727086e-23);
    const double x = -s->dvbd1 * s->leff / s->litl;
    w->vbs0t = w->phi - 0.5 * m->qsi / m->csi + s->vbsa
        + s->dvbd0 * (std::exp(0.5 * x) + 2.0 * std::exp(x)) * (w->vbi - w->phi);
    const double phiDelp = w->phi - s->delp;
    const double t1 = s->kb1 / (1.0 + m->csiEff / m->cbox);
    w->vbs0 = phiDelp - smoothMax(phiDelp - (w->vbs0t - (w->vbs0t - w->vesfb) * t1) - 0.005, 0.02);
    const D t5 = smoothMax(w->vbs0t - w->vbs0 - 0.005, 2.5e-05);
    w->vbs0mos = w->vbs0 - 0.5 * t5 * (m->csiEff * t5 / m->qsiEff);
    D sqrtPhis0, xdep0, theta00;
    double thetavth = 0.0;
    w->vthfd = thresholdAt(m, s, *w, w->vbs0mos, vds, &sqrtPhis0, &xdep0, &theta00, &thetavth);
    const D t3 = w->vthfd - w->vgsEff - 0.02;
    const D sm = t3 + DEVdualSqrt(t3 * t3 + 0.0004);
    const double k1kb3 = m->cbox * s->kb3 / m->cox;
    const D r = DEVdualSqrt(1.0 + 4.0 * (s->k1 * sqrtPhis0 + w->phi - w->vbs0mos) / (s->k1 * s->k1));
    const D f = 1.0 / (1.0 + k1kb3 * r);
    w->vbs0eff = w->vbs0 - 0.5 * f * sm;
    const D t6 = smoothMax(w->vbs0t - 0.5 * sm - w->vbs0eff - 0.005, 2.5e-05);
    w->vbsmos = w->vbs0eff - 0.5 * t6 * (m->csiEff * t6 / m->qsiEff);
    w->vbseff = phiDelp - smoothMax(phiDelp - w->vbsmos - 0.005, 0.02 * phiDelp);
    w->vbsh = w->vbseff;
    w->vbsdio = D(0.0);
    w->vth = thresholdAt(m, s, *w, w->vbseff, vds, &w->sqrtPhis, &w->xdep, &w->theta0, &thetavth);
    h->thetavth = thetavth;
    h->vth = w->vth.v;
}

} // namespace

template <int N>
void B3SOIFDevaluate(const B3SOIFDmodel* m, B3SOIFDinstance* h, const B3SOIFDbias& b, B3SOIFDresult<N>* out)
{
    using D = DevDualN<N>;
    const S* s = h->sizeParams;
    Work<N> w;
    const D vgs = D::variable(b.vgs, B3SOIFD_VAR_G);
    const D vds = D::variable(b.vds, B3SOIFD_VAR_D);
    const D ves = D::variable(b.ves, B3SOIFD_VAR_E);
    for (double& x : h->debugValues)
        x = 0.0;
    temperature(m, h, b, &w);
    if (b.selfHeat) {
        h->vtmInst = w.vtm.v;
        const double T = w.T.v;
        const double eg = 1.16 - 7.02e-4 * T * T / (T + 1108.0);
        h->niInst = 1.45e10 * T * std::sqrt(T) * 0.00019230584 * std::exp(21.5565981 - eg / (2.0 * w.vtm.v));
    }
    body(m, h, vgs, vds, ves, &w);
    const D xa = filmTerm(w, s->delp);
    channel(m, h, vds, xa, &w);
    const D ids = channelCurrent(m, s, vds, w);
    *out = B3SOIFDresult<N> {};
    const double junction = -0.5 * h->minIsub;
    out->ids = ids;
    out->cdrain = ids;
    out->drainJunction = D(junction);
    out->sourceJunction = D(junction);
    out->cbody = D(2.0 * junction);
    out->ibp = D(0.0);
    h->vgsteff = w.vgsteff.v;
    h->vdseff = w.vdseff.v;
    h->rds = w.rds.v;
    h->qinv = -m->cox * s->weff * s->leff * (w.vgsteff * (1.0 - 0.5 * w.abeff * w.vdseff / w.vgst2Vtm)).v;
    double* v = h->logValues;
    for (int k = 0; k < 24; k++)
        v[k] = 0.0;
    v[0] = ids.v, v[5] = junction, v[6] = junction;
    v[15] = w.vth.v, v[16] = w.vbs0eff.v, v[17] = w.vdsat.v, v[18] = w.vthfd.v, v[19] = w.vbs0mos.v;
    v[20] = w.vbs0.v, v[21] = w.vbs0t.v, v[22] = xa.v, v[23] = w.vbseff.v;
    double* n = h->debugNodeValues;
    for (int k = 0; k < B3SOIFD_DEBUG_NODES; k++)
        n[k] = 0.0;
    n[B3SOIFD_DBG_IDS] = ids.v;
    n[B3SOIFD_DBG_IBS] = junction;
    n[B3SOIFD_DBG_IBD] = junction;
    n[B3SOIFD_DBG_ABEFF] = w.abeff.v;
    n[B3SOIFD_DBG_VBS0EFF] = w.vbs0eff.v;
    n[B3SOIFD_DBG_VBSEFF] = w.vbseff.v;
    n[B3SOIFD_DBG_VBS0TEFF] = w.vbsmos.v;
    n[B3SOIFD_DBG_VTH] = w.vth.v;
    n[B3SOIFD_DBG_VGSTEFF] = w.vgsteff.v;
    n[B3SOIFD_DBG_GM] = ids.d[B3SOIFD_VAR_G];
    n[B3SOIFD_DBG_GDS] = ids.d[B3SOIFD_VAR_D];
    n[B3SOIFD_DBG_GME] = ids.d[B3SOIFD_VAR_E];
}

template void B3SOIFDevaluate<4>(const B3SOIFDmodel*, B3SOIFDinstance*, const B3SOIFDbias&, B3SOIFDresult<4>*);
template void B3SOIFDevaluate<5>(const B3SOIFDmodel*, B3SOIFDinstance*, const B3SOIFDbias&, B3SOIFDresult<5>*);
template void B3SOIFDevaluate<6>(const B3SOIFDmodel*, B3SOIFDinstance*, const B3SOIFDbias&, B3SOIFDresult<6>*);
