// The B3SOIPD charges (b3soipd_charge.h):
//   1. the intrinsic charges of capmod 2 or of the charge-thickness capmod
//      3, partitioned by xpart, and the box charge under the body;
//   2. the body-junction charges (side-wall depletion and diffusion);
//   3. the source and drain to backgate charges of the substrate curve;
// each a derivative number, its derivatives the stored capacitances.
#include "devices/soi/b3soipd/b3soipd_charge.h"

#include "devices/soi/common/b3soi_substrate.h"
#include "devices/soi/common/soi_dual.h"

#include <cmath>

namespace {

using M = B3SOIPDmodel;
using I = B3SOIPDinstance;
using S = B3SOIPDsizeParam;

// The intrinsic charges: inversion-gate, bulk, source, and the depletion
// and accumulation charges Qac0 + Qsub0 of the body.
template <int N> struct B3SOIPDintrinsic {
    DevDualN<N> gate, bulk, source, qac0, qsub0;
};

// Qsub0's factor k1 (x' - k1 / 2) of the depletion charge, x the gate
// voltage past the flat band, the body and the overdrive.
template <int N> DevDualN<N> B3SOIPDdepletion(double k1, const DevDualN<N>& x)
{
    using D = DevDualN<N>;
    if (k1 == 0.0)
        return D(0.0);
    const D t1 = x.v < 0.0 ? 0.5 * k1 + x / k1 : DEVdualSqrt(0.25 * k1 * k1 + x);
    return k1 * (t1 - 0.5 * k1);
}

// The flat band past the smoothing of accumulation: margin 0.08 (capmod
// 2's 0.32 in the square root) or 0.02 (capmod 3's 0.08).
template <int N>
DevDualN<N> B3SOIPDflatBand(const DevDualN<N>& vfb, const B3SOIPDstate<N>& st, double margin, double spread)
{
    const DevDualN<N> t3 = vfb - st.vgsEff + st.vbseff - margin;
    return vfb - 0.5 * (t3 + DEVdualSqrt(t3 * t3 + (vfb.v > 0.0 ? spread : -spread) * vfb));
}

// The inversion and bulk charges of an overdrive vg' with their source
// share by xpart; cox, coxb the gate and body oxide factors, `gateBulk`
// capmod 2's gate form (- 0.5 VdseffCV), else capmod 3's (- 0.5 T0).
template <int N>
void B3SOIPDinversion(const M* m, const S* s, const B3SOIPDstate<N>& st, const DevDualN<N>& vg, const DevDualN<N>& cox,
    const DevDualN<N>& coxb, bool capmod2, B3SOIPDintrinsic<N>* q)
{
    using D = DevDualN<N>;
    const D abulkCV = st.abulk0 * s->clcFactor;
    const D vdsatCV = vg / abulkCV;
    const D t0 = vdsatCV - st.vds - 0.02;
    const D vdseffCV = vdsatCV - 0.5 * (t0 + DEVdualSqrt(t0 * t0 + 0.08 * vdsatCV));
    const D a = abulkCV * vdseffCV;
    const D t1 = 12.0 * (vg - 0.5 * a + 1.0e-20);
    if (capmod2) {
        const D t3 = a * vdseffCV / t1;
        q->gate = cox * (vg - 0.5 * vdseffCV + t3);
        q->bulk = coxb * (1.0 - abulkCV) * (0.5 * vdseffCV - t3);
    } else {
        q->gate = cox * (vg - 0.5 * a + a * a / t1);
        q->bulk = coxb * (1.0 - abulkCV) * (0.5 * vdseffCV - vdseffCV * a / t1);
    }
    if (m->xpart > 0.5) {
        q->source = -cox * (0.5 * vg + 0.25 * a - a * a / (2.0 * t1));
    } else if (m->xpart < 0.5) {
        const D t2 = vg - 0.5 * a + 1.0e-20;
        q->source = -(0.5 * cox / (t2 * t2))
            * (vg * (vg * (vg - 4.0 * a / 3.0) + 2.0 * a * a / 3.0) - 2.0 * a * a * a / 15.0);
    } else {
        q->source = capmod2 ? -0.5 * (q->gate + q->bulk) : -0.5 * q->gate;
    }
}

// capmod 2.
template <int N>
void B3SOIPDcapmod2(const M* m, const S* s, const B3SOIPDstate<N>& st, const DevDualN<N>& vgsteff, double coxWL,
    double coxWLb, B3SOIPDintrinsic<N>* q)
{
    using D = DevDualN<N>;
    const D vfb = st.vth - st.phi - s->k1Eff * st.sqrtPhis + s->delvt;
    const D vfbeff = B3SOIPDflatBand(vfb, st, 0.08, 0.32);
    q->qac0 = coxWLb * (vfbeff - vfb);
    q->qsub0 = coxWLb * B3SOIPDdepletion(s->k1Eff, st.vgsEff - vfbeff - st.vbseff - vgsteff);
    B3SOIPDinversion(m, s, st, vgsteff, D(coxWL), D(coxWLb), true, q);
}

// The oxide capacitance in series with the charge centroid's at Tcen.
template <int N> DevDualN<N> B3SOIPDcentroidCox(double coxox, const DevDualN<N>& tcen)
{
    const DevDualN<N> ccen = 1.03594e-10 / tcen;
    return coxox * ccen / (coxox + ccen);
}

// capmod 3, the charge-thickness form.
template <int N>
void B3SOIPDcapmod3(const M* m, const I* here, const B3SOIPDbias& bias, const B3SOIPDstate<N>& st,
    const DevDualN<N>& vgsteff, double coxWL, double coxWLb, B3SOIPDintrinsic<N>* q)
{
    using D = DevDualN<N>;
    const S* s = here->sizeParams;
    const double tox = m->tox - m->dtoxcv;
    const double coxox = 3.453133e-11 / tox;
    coxWL *= m->tox / tox;
    coxWLb *= m->tox / tox;
    const D vfbzb = bias.selfHeat ? st.vthZeroBias - st.phi - s->k1Eff * st.sqrtPhi + s->delvt
                                  : D(s->vfbZeroBias + s->delvt);
    const D vfbeff = B3SOIPDflatBand(vfbzb, st, 0.02, 0.08);
    // Accumulation and depletion: the centroid from the gate field.
    const double ld = s->debyeLength;
    const D exponent = s->acde * (st.vgsEff - st.vbseff - vfbzb) / (1.0e8 * tox);
    const D tcen0 = exponent.v <= -100.0 ? D(ld * SOI_EXP_MIN)
        : exponent.v >= 100.0            ? D(ld * SOI_EXP_MAX)
                                         : ld * DEVdualExp(exponent);
    const D t1 = ld - tcen0 - 0.001 * tox;
    const D tcen = ld - 0.5 * (t1 + DEVdualSqrt(t1 * t1 + 4.0 * 0.001 * tox * ld));
    D coxWLcenb = coxWLb * B3SOIPDcentroidCox(coxox, tcen) / coxox;
    q->qac0 = coxWLcenb * (vfbeff - vfbzb);
    q->qsub0 = coxWLcenb * B3SOIPDdepletion(s->k1Eff, st.vgsEff - vfbeff - st.vbseff - vgsteff);
    // Inversion: the centroid from the overdrive, the surface potential
    // beyond threshold.
    const double k1 = s->k1Eff > 0.0 ? s->k1Eff : 0.5;
    const D deltaPhi
        = st.vtm * DEVdualLog(1.0 + vgsteff * (vgsteff + 2.0 * k1 * st.sqrtPhi) / (m->moin * st.vtm * k1 * k1));
    D t = (4.0 * (st.vth - vfbzb - st.phi) + vgsteff) / (2.0e8 * tox);
    if (t.v <= 1.0e-20)
        t = D(1.0e-20);
    const D coxeff = B3SOIPDcentroidCox(coxox, 1.9e-9 / (1.0 + SOIdualPow(t, 0.7)));
    const D coxWLcen = coxWL * coxeff / coxox;
    coxWLcenb = coxWLb * coxeff / coxox;
    B3SOIPDinversion(m, s, st, vgsteff - deltaPhi, coxWLcen, coxWLcenb, false, q);
}

// Step 2: the side-wall depletion charge of one junction at v, with the
// capacitance per area cj and the built-in potential phi at T.
template <int N>
DevDualN<N> B3SOIPDsidewall(const M* m, const DevDualN<N>& v, const DevDualN<N>& phi, const DevDualN<N>& cj)
{
    using D = DevDualN<N>;
    const D limit = 0.9 * phi;
    const D vc = v.v < limit.v ? v : limit;
    const D t0 = 1.0 - vc / phi;
    const D t1 = m->mjswg == 0.5 ? 1.0 / DEVdualSqrt(t0) : SOIdualPow(t0, -m->mjswg);
    D q = phi * (1.0 - t1 * t0) / (1.0 - m->mjswg);
    if (v.v > limit.v)
        q += (v - limit) * t1;
    return cj * q;
}

// Step 3: the charge of one terminal against the backgate at v on the
// substrate curve, with its capacitance.
struct B3SOIPDboxSide {
    double boxCap, minCap, coefA, coefB, q0;
};

void B3SOIPDbackgate(const M* m, const S* s, const I* here, const B3SOIPDboxSide& c, double v, double* q, double* cap)
{
    B3SOIsubstrateCharge(m, s, here->vsdMid, c, v, *q, *cap);
}

// A charge's capacitances: to the gate, the drain, the source (the
// negative sum of the others, the backgate's `toE` among them) and T.
template <int N> void B3SOIPDcaps(const DevDualN<N>& q, double toE, double* g, double* d, double* s, double* t)
{
    *g = q.d[B3SOIPD_VAR_G];
    *d = q.d[B3SOIPD_VAR_D];
    *s = -(q.d[B3SOIPD_VAR_G] + q.d[B3SOIPD_VAR_D] + q.d[B3SOIPD_VAR_B] + toE);
    *t = B3SOIPDdT(q);
}

} // namespace

template <int N>
void B3SOIPDcharges(const B3SOIPDmodel* m, B3SOIPDinstance* here, const B3SOIPDbias& bias, const B3SOIPDstate<N>& st,
    bool intrinsic, double vse, double vde, B3SOIPDcharge* out)
{
    using D = DevDualN<N>;
    const S* s = here->sizeParams;
    // Step 1.
    D gate(0.0), body(0.0), drain(0.0), backgate(0.0);
    double boxToE = 0.0;
    if (intrinsic) {
        const double wcv = s->weffCV / here->nseg;
        const double coxWL = m->cox * (wcv * s->leffCV + here->agbcp);
        const double coxWLb = m->cox * m->fbody * (wcv * s->leffCVbody + here->agbcp);
        const double cboxWL = s->kb1 * m->fbody * m->cbox * (wcv * s->leffCVbackgate + here->aebcp);
        D vgsteff = st.vgsteff;
        const D nvtm = st.n * st.vtm;
        const double ratio = (st.vgst / (2.0 * nvtm)).v;
        if (ratio > -100.0 && ratio < 100.0)
            vgsteff = nvtm * DEVdualLog(1.0 + DEVdualExp((st.vgst - s->delvt) / nvtm));
        B3SOIPDintrinsic<N> q;
        if (m->capmodUsed == 3) {
            B3SOIPDcapmod3(m, here, bias, st, vgsteff, coxWL, coxWLb, &q);
            gate = q.gate - q.bulk + q.qac0 + q.qsub0;
            here->qinv = -q.gate.v;
        } else {
            B3SOIPDcapmod2(m, s, st, vgsteff, coxWL, coxWLb, &q);
            gate = q.gate + q.qac0 + q.qsub0;
        }
        // The box charge under the body, Qe1 = CboxWL (Ves - vfbb - Vbs).
        backgate = cboxWL * (bias.ves - st.vfbb - st.vbs);
        boxToE = cboxWL;
        body = q.bulk - q.qac0 - q.qsub0 - backgate;
        drain = -(gate + body + backgate + q.source);
        here->dbgQbf = -(q.qsub0 + q.qac0).v;
    }
    // Step 2.
    const D tDiff = st.T - m->tnom;
    const D phiSw = m->pbswg - m->tpbswg * tDiff;
    const double scale = m->cjswg * m->tsi / 1.0e-7;
    const D cjs = scale * bias.sourceWidthCV * (1.0 + m->tcjswg * tDiff);
    const D cjd = scale * bias.drainWidthCV * (1.0 + m->tcjswg * tDiff);
    const D qjs = m->tt * st.sourceDiffusion + B3SOIPDsidewall(m, st.vbs, phiSw, cjs);
    const D qjd = m->tt * st.drainDiffusion + B3SOIPDsidewall(m, st.vbd, phiSw, cjd);
    body += qjs + qjd;
    drain -= qjd;
    here->dbgQjs = qjs.v;
    here->dbgQjd = qjd.v;
    B3SOIPDcaps(gate, 0.0, &here->cggb, &here->cgdb, &here->cgsb, &here->cgT);
    B3SOIPDcaps(body, -boxToE, &here->cbgb, &here->cbdb, &here->cbsb, &here->cbT);
    here->cbeb = -boxToE;
    B3SOIPDcaps(drain, 0.0, &here->cdgb, &here->cddb, &here->cdsb, &here->cdT);
    here->cdeb = 0.0;
    here->ceeb = boxToE;
    here->ceT = B3SOIPDdT(backgate);
    here->dbgCbb = -(here->cbgb + here->cbdb + here->cbsb + here->cbeb);
    here->dbgCbd = here->cbdb;
    here->dbgCbg = here->cbgb;
    // Step 3.
    const B3SOIPDboxSide source { here->sourceBoxCap, here->sourceMinCap, here->csCoefA, here->csCoefB,
        here->sourceCapQ0 };
    const B3SOIPDboxSide drainSide { here->drainBoxCap, here->drainMinCap, here->cdCoefA, here->cdCoefB,
        here->drainCapQ0 };
    B3SOIPDbackgate(m, s, here, source, vse, &here->qse, &here->gcse);
    B3SOIPDbackgate(m, s, here, drainSide, vde, &here->qde, &here->gcde);
    here->qse += here->sourceSidewallCap * vse;
    here->gcse += here->sourceSidewallCap;
    here->qde += here->drainSidewallCap * vde;
    here->gcde += here->drainSidewallCap;
    here->qse *= m->type;
    here->qde *= m->type;
    out->gate = gate.v;
    out->body = body.v;
    out->drain = drain.v;
    out->backgate = backgate.v;
}

template void B3SOIPDcharges<3>(const B3SOIPDmodel*, B3SOIPDinstance*, const B3SOIPDbias&, const B3SOIPDstate<3>&,
    bool, double, double, B3SOIPDcharge*);
template void B3SOIPDcharges<4>(const B3SOIPDmodel*, B3SOIPDinstance*, const B3SOIPDbias&, const B3SOIPDstate<4>&,
    bool, double, double, B3SOIPDcharge*);
