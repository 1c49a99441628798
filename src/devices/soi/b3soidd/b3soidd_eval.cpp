// The B3SOIDD evaluation of one instance at one oriented bias, on the
// kit's derivative numbers (exact in Vgs, Vds, Vbs, Ves, Vps and, under
// self-heating, the temperature rise):
//   1. the temperature values (the size record's, or recomputed at T);
//   2. the dynamically depleted body: Vbs0t, Vbs0, Vbs0mos, the film's
//      threshold, Vbs0eff, the smoothed body voltages and Vbseff, the
//      threshold at Vbseff;
//   3. overdrive, width, series resistance, bulk charge, the body factor
//      Abeff, mobility, saturation voltages;
//   4. the channel current, impact ionisation, GIDL, the body diodes, the
//      parasitic bipolar, tunnelling and the body contact;
//   5. the intrinsic charges (capmod 2 and 3 share one form) and the
//      body-junction charges.
#include "devices/soi/b3soidd/b3soidd_eval.h"
#include "devices/soi/common/b3soifd_eval_parts.h"

#include "devices/soi/common/soi_depletion.h"
#include "devices/soi/common/soi_dual.h"

#include <cmath>

namespace {

using namespace b3soi_eval;

// Step 2.
template <int N>
void body(const M* m, I* h, const DevDualN<N>& vgs, const DevDualN<N>& vds, const DevDualN<N>& vbs,
    const DevDualN<N>& ves, const DevDualN<N>& vps, Work<N>* w)
{
    using D = DevDualN<N>;
    const S* s = h->sizeParams;
    w->vesfb = ves - w->vfbb;
    w->vgsEff = SOIgateDepletion(vgs, s->vfb, w->phi, s->ngate, m->cox, 1.6597727086e-23);
    // Both exponentials fade as leff grows against litl, so the dvbd0 shift of vbs0t matters only
    // in short channels.
    const double x = -s->dvbd1 * s->leff / s->litl;
    w->vbs0t = w->phi - 0.5 * m->qsi / m->csi + s->vbsa
        + s->dvbd0 * (std::exp(0.5 * x) + 2.0 * std::exp(x)) * (w->vbi - w->phi);
    const double phiDelp = w->phi - s->delp;
    // Capacitive divider between film and box. With kb1 = 1 and csiEff = cbox, t0 is 0.5 and t1
    // lies midway between vbs0t and vesfb.
    const double t0 = s->kb1 / (m->csiEff / m->cbox + 1.0);
    const D t1 = w->vbs0t - t0 * (w->vbs0t - w->vesfb);
    w->vbs0 = phiDelp - smoothMax(phiDelp - t1 - 0.005, 0.02);
    const D t4 = smoothMax(w->vbs0t - w->vbs0 - 0.005, 2.5e-5);
    w->vbs0mos = w->vbs0 - 0.5 * t4 * t4 * m->csiEff / m->qsiEff;
    D sqrtPhis0, xdep0, theta00;
    double thetavth = 0.0;
    // This first threshold goes to locals, because the sqrtPhis, xdep and theta0 kept in w must be
    // those at vbseff. The second call below also overwrites thetavth before it is stored in the
    // instance.
    w->vthfd = thresholdAt(m, s, *w, w->vbs0mos, vds, &sqrtPhis0, &xdep0, &theta00, &thetavth);
    const D t5 = smoothMax(w->vthfd - w->vgsEff - 0.02, 0.0004);
    w->vbsmos = w->vbs0t - t5;
    const D t6 = DEVdualSqrt(1.0 + 4.0 * (s->k1 * sqrtPhis0 + w->phi - w->vbs0mos) / (s->k1 * s->k1));
    const D fb = 1.0 / (1.0 + t6 * s->kb3 * m->cbox / m->cox);
    w->vbs0eff = w->vbs0 - fb * t5;
    w->vbsh = (w->vbs0eff + 0.02) + smoothMax(vbs - w->vbs0eff - 0.02 - 0.01, 1.0e-4);
    // The body voltage measured from vbs0eff. It later drives the channel's bulk charge and the
    // body contact's conductance.
    w->vbsdio = w->vbsh - w->vbs0eff;
    w->vpsh = w->vbs0eff + smoothMax(vps - w->vbs0eff + 1.0e-07, 9.999999999999998e-15);
    const D t10 = smoothMax(w->vbsmos - w->vbsh - 0.005, 2.5e-5);
    const D vbs1 = w->vbsh - 0.5 * t10 * t10 * m->csiEff / m->qsiEff;
    w->vbseff = phiDelp - smoothMax(phiDelp - vbs1 - 0.005, 0.02 * phiDelp);
    w->vth = thresholdAt(m, s, *w, w->vbseff, vds, &w->sqrtPhis, &w->xdep, &w->theta0, &thetavth);
    h->thetavth = thetavth;
    h->vth = w->vth.v;
}

// A diode exponential e^(v / nvt), continued linearly above 30.
template <int N> DevDualN<N> diodeExp(const DevDualN<N>& x)
{
    // The line meets the exponential at 30 in value and slope: 30 * 1.0686e13 - 3.09894e14 =
    // 1.0686e13, which is e^30. At 31 it gives about 2.14e13 where e^31 would be 2.9e13, so a
    // large forward bias in an iteration cannot overflow.
    if (x.v < 30.0)
        return DEVdualExp(x);
    return x * 1.0686e13 - 3.09894e14;
}

// A square root whose derivative is taken as 0 at or below 1e-20.
template <int N> DevDualN<N> rootFloor(const DevDualN<N>& x)
{
    // The slope of a root is 0.5 / r and grows without bound as r nears 0. The limit is on the
    // root, not the argument: 1e-20 is reached near x = 1e-40, for e^(v / nvt) at about v = -92
    // nvt.
    const DevDualN<N> r = DEVdualSqrt(x);
    return r.v <= 1.0e-20 ? DevDualN<N>(r.v) : r;
}

// Step 4 and 5.
template <int N>
void currents(const M* m, I* h, const B3SOIFDbias& b, const DevDualN<N>& vgs, const DevDualN<N>& vds,
    const DevDualN<N>& vbs, const DevDualN<N>& vbd, const Work<N>& w, B3SOIFDresult<N>* out)
{
    using D = DevDualN<N>;
    const S* s = h->sizeParams;
    const D& vgsteff = w.vgsteff;
    const D& abeff = w.abeff;
    const D& vdsat = w.vdsat;
    const D& vdseff = w.vdseff;
    // Impact-ionisation saturation voltage.
    D vdsatii = vdsat;
    // Without a positive aii the channel's own vdsat serves. A zero cii leaves ratio at 0, which
    // drops its drain-bias dependence.
    if (s->aii > 0.0) {
        D ratio(0.0);
        if (s->cii != 0.0) {
            const double t0 = s->cii / std::sqrt(3.0) + s->dii;
            const D t1 = vds - t0 - 0.1;
            // The smoothed term is positive and t0 - dii is cii / sqrt(3), so for a positive cii r
            // stays below sqrt(3) and ratio below 3. At large vds the divisor tends to vds - dii -
            // 0.1.
            const D r = s->cii / (0.5 * (t1 + DEVdualSqrt(t1 * t1 + 0.4)) + t0 - s->dii);
            ratio = r * r;
        }
        vdsatii = w.esatL * vgsteff / (w.esatL * (s->bii / s->leff + s->aii) + vgsteff * (1.0 + ratio));
    }
    const D t2 = vdsatii - vds - s->delta;
    // Smooth minimum of vds and vdsatii that is 0 at vds = 0. With vdsatii = 1 and delta = 0.01,
    // t2 is 0.99 and the root 1.01, so the result is 1 - 0.5 * 2 = 0.
    const D vdseffii = vdsatii - 0.5 * (t2 + DEVdualSqrt(t2 * t2 + 4.0 * s->delta * vdsatii));
    const D diffVdsii = vds - vdseffii;
    const D ids = channelCurrent(m, s, vds, w);
    // Impact ionisation.
    D iii(0.0);
    const double ti = s->alpha0 / s->leff + s->alpha1;
    if (ti > 0.0 && s->beta0 > 0.0) {
        // The test keeps the exponent above -34 and also keeps the division away from diffVdsii =
        // 0, since beta0 is positive here.
        const D t1 = diffVdsii.v > s->beta0 / 34.0 ? ti * diffVdsii * DEVdualExp(-s->beta0 / diffVdsii)
                                                   : ti * diffVdsii * SOI_MIN_EXP;
        iii = t1 * ids;
    }
    // GIDL.
    const double tox3 = 3.0 * m->tox;
    // The sign of t1 must be tested before bgidl is divided by it. A zero or negative field gives
    // no current and no derivatives.
    auto gidl = [&](const D& t1) {
        if (s->agidl <= 0.0 || s->bgidl <= 0.0 || t1.v <= 0.0)
            return D(0.0);
        if ((s->bgidl / t1).v < 34.0)
            return s->weff * s->agidl * t1 * DEVdualExp(-s->bgidl / t1);
        return s->weff * s->agidl * t1 * SOI_MIN_EXP;
    };
    // The drain end sees vds, the source end does not. With vds = 1.8, vgsEff = 0 and ngidl = 1.2
    // the numerators are 0.6 and -1.2, so only the drain end conducts.
    const D idgidl = gidl((vds - w.vgsEff - s->ngidl) / tox3);
    const D isgidl = gidl((-w.vgsEff - s->ngidl) / tox3);
    // Body diodes and the parasitic bipolar.
    const double wTsi = m->tsi * s->weff;
    const D nvtm1 = s->ndiode * w.vtm;
    const D nvtm2 = s->ntun * w.vtm;
    const D expVbs1 = diodeExp(vbs / nvtm1);
    const D expVbd1 = diodeExp(vbd / nvtm1);
    D ibs1(0.0), ibd1(0.0), ibs2(0.0), ibd2(0.0), ibs3(0.0), ibd3(0.0), ic(0.0), ibs4(0.0), ibd4(0.0);
    if (w.jdif.v != 0.0) {
        ibs1 = w.jdif * wTsi * (expVbs1 - 1.0);
        ibd1 = w.jdif * wTsi * (expVbd1 - 1.0);
    }
    if (w.jrec.v != 0.0) {
        // The root of e^(v / nvt) is e^(v / 2nvt), so recombination has twice the diffusion slope
        // factor without another exponential. The -1 makes the current 0 at zero bias.
        ibs2 = w.jrec * wTsi * (rootFloor(expVbs1) - 1.0);
        ibd2 = w.jrec * wTsi * (rootFloor(expVbd1) - 1.0);
    }
    if (h->bjtoff != 1 && vds.v != 0.0 && w.jbjt.v != 0.0) {
        D e = (s->leff - s->kbjt1 * vds) / s->edl;
        // Keeps e positive for large vds. The replacement meets e at 0.001 with slope 1 and falls
        // towards 0.0005: e = 0 gives 0.002 / 3, about 0.00067. Above 1, e becomes a constant
        // without derivatives.
        if (e.v < 0.001)
            e = (0.002 - e) / (3.0 - 2000.0 * e);
        else if (e.v > 1.0)
            e = D(1.0);
        const D ic0 = w.jbjt * wTsi * (expVbs1 - expVbd1);
        ibs3 = 0.5 * e * e * w.jbjt * wTsi * expVbs1;
        ibd3 = 0.5 * e * e * w.jbjt * wTsi * expVbd1;
        // The two base shares cut the transport current to (1 - 0.5 e^2) * ic0, so e = 1 leaves
        // half of it.
        ic = ic0 - ibs3 + ibd3;
        h->debugValues[2] = ic0.v;
    }
    if (w.jtun.v != 0.0) {
        // Zero at zero bias and increasingly negative in reverse, where the argument of diodeExp
        // turns positive.
        ibs4 = w.jtun * wTsi * (1.0 - diodeExp(-vbs / nvtm2));
        ibd4 = w.jtun * wTsi * (1.0 - diodeExp(-vbd / nvtm2));
    }
    const D ibs = ibs1 + ibs2 + ibs3 + ibs4;
    const D ibd = ibd1 + ibd2 + ibd3 + ibd4;
    // The body contact.
    D ibp(0.0);
    if (h->bodyMode == B3SOIFD_BODY_RESISTOR) {
        const D vbp = w.vbsh - w.vpsh;
        D g;
        if (s->rbodyScaled < 1.0e-30) {
            g = D(h->rbodyExt <= 1.0e-30 ? 9.999999999999999e+29 : 1.0 / h->rbodyExt);
        } else {
            const double g0 = 1.0 / s->rbodyScaled;
            // Takes the higher of the two ends, body or contact, measured from vbs0eff.
            const D root = DEVdualSqrt(vbp.v >= 0.0 ? w.vbsdio : w.vpsh - w.vbs0eff);
            // Film and external resistance in series. With g0 = 1e-3, root = 0.5 and rbodyExt =
            // 2000, g is 5e-4 / 2 = 2.5e-4, that is 2000 + 2000 ohms.
            g = g0 * root / (1.0 + h->rbodyExt * g0 * root);
        }
        ibp = g * vbp;
    }
    out->ids = ids;
    out->cdrain = ids + ic;
    out->drainJunction = ibd - iii - idgidl;
    out->sourceJunction = ibs - isgidl;
    // Must stay the sum of drainJunction and sourceJunction. The bipolar's ic runs from drain to
    // source and so appears in cdrain only.
    out->cbody = ibs + ibd - iii - idgidl - isgidl;
    out->ibp = ibp;
    // The values the debug nodes and the log show.
    double* v = h->logValues;
    // B3SOIDDevaluate reads these slots back by number for the debug nodes, so their order is
    // fixed.
    v[0] = ids.v, v[1] = ic.v, v[2] = iii.v, v[3] = idgidl.v, v[4] = isgidl.v, v[5] = ibs.v, v[6] = ibd.v;
    v[7] = ibp.v;
    h->debugValues[0] = (ibs3 + ibs4).v;
    h->debugValues[1] = ibs1.v;
    h->debugValues[3] = ic.v;
    h->debugValues[4] = ibd1.v;
    h->vgsteff = vgsteff.v;
    h->vdseff = vdseff.v;
    h->rds = w.rds.v;
    h->qinv = -m->cox * s->weff * s->leff * (vgsteff * (1.0 - 0.5 * abeff * vdseff / w.vgst2Vtm)).v;
    // The neutral-body diffusion currents of the junction charges.
    if (b.charges) {
        const double tt = m->tt;
        const double cj = m->tsi * m->cjswg * s->weff / 1.0e-7;
        auto junction = [m, cj](const D& vb) {
            const double pb = m->pbswg;
            const double mj = m->mjswg;
            // Both branches give 0 at vb = 0 and agree there in slope, cj, and in curvature. The
            // forward polynomial avoids arg reaching 0 at vb = pb. In reverse, vb = -3 pb with mj
            // = 0.5 gives arg 4, sarg 0.5 and a charge of -2 cj pb.
            if (vb.v < 0.0) {
                const D arg = 1.0 - vb / pb;
                const D sarg = mj == 0.5 ? 1.0 / DEVdualSqrt(arg) : DEVdualExp(-mj * DEVdualLog(arg));
                return cj * pb * (1.0 - arg * sarg) / (1.0 - mj);
            }
            return cj * vb * (1.0 + 0.5 * mj * vb / pb);
        };
        const D qjs = junction(vbs) + tt * ibs1;
        const D qjd = junction(vbd) + tt * ibd1;
        // Adds to the intrinsic charges already in out, so this function must run after
        // intrinsicCharges.
        out->qb += qjs + qjd;
        out->qd -= qjd;
        v[8] = qjs.v, v[9] = qjd.v;
    }
    (void)vgs;
}

// Step 5: the intrinsic charges of capmod 2 and 3 (one form) with the
// xpart partition and the box charge of the depleted body.
template <int N>
void intrinsicCharges(const M* m, I* h, const DevDualN<N>& vds, const Work<N>& w, B3SOIFDresult<N>* out)
{
    using D = DevDualN<N>;
    const S* s = h->sizeParams;
    const double coxWL = m->cox * s->weffCV * s->leffCV;
    const D& vgsteff = w.vgsteff;
    const D vfb = w.vth - w.phi - s->k1 * w.sqrtPhis;
    const D v3 = vfb - w.vgsEff + w.vbseff - 0.02;
    // The sign of 0.08 follows vfb so that the root's argument cannot go negative. The result
    // never exceeds vfb, which makes qac0 zero or negative.
    const D vfbeff = vfb - 0.5 * (v3 + DEVdualSqrt(v3 * v3 + (vfb.v >= 0.0 ? 0.08 : -0.08) * vfb));
    const D qac0 = coxWL * (vfbeff - vfb);
    D qsub0(0.0);
    if (s->k1 != 0.0) {
        const double t0 = 0.5 * s->k1;
        const D t3 = w.vgsEff - vfbeff - w.vbseff - vgsteff;
        // The linear branch continues the root with its value 0.5 k1 and slope 1 / k1 at t3 = 0.
        // For k1 = 0.6 and t3 = 0.16 the root is 0.5 and qsub0 is coxWL * 0.6 * 0.2.
        const D t1 = t3.v < 0.0 ? t0 + t3 / s->k1 : DEVdualSqrt(t0 * t0 + t3);
        qsub0 = coxWL * s->k1 * (t1 - t0);
    }
    const D abulkCV = w.abulk0 * s->clcFactor;
    const D vdsatCV = vgsteff / abulkCV;
    const D v4 = vdsatCV - vds - 0.02;
    const D vdseffCV = vdsatCV - 0.5 * (v4 + DEVdualSqrt(v4 * v4 + 0.08 * vdsatCV));
    const D a = abulkCV * vdseffCV;
    // The 1e-20 keeps the divisor of t3 from being 0 when the overdrive vanishes.
    const D t1 = 12.0 * (vgsteff - 0.5 * a + 1.0e-20);
    const D t3 = a * vdseffCV / t1;
    D qgate = coxWL * (vgsteff - 0.5 * vdseffCV + t3);
    D qbulk = coxWL * (1.0 - abulkCV) * (0.5 * vdseffCV - t3);
    D qsrc;
    // Source share of the inversion charge. In saturation (a = vgsteff) with abulkCV = 1 the
    // charge is 2/3 coxWL vgsteff: xpart above 0.5 gives the source all of it, below 0.5 it gets
    // 0.4 coxWL vgsteff, or 60 percent, and at 0.5 half.
    if (m->xpart > 0.5) {
        qsrc = -coxWL * (0.5 * vgsteff + 0.25 * a - a * a / (2.0 * t1));
    } else if (m->xpart < 0.5) {
        const D t = t1 / 12.0;
        qsrc = -(0.5 * coxWL / (t * t))
            * (vgsteff * (2.0 * a * a / 3.0 + vgsteff * (vgsteff - 4.0 * a / 3.0)) - 2.0 * a * a * a / 15.0);
    } else {
        qsrc = -0.5 * (qgate + qbulk);
    }
    // Added only after the partition. The gate gains what qbf loses, so qgate + qbf, and with it
    // the drain charge, still holds the inversion charge alone.
    qgate += qac0 + qsub0;
    const D qbf = qbulk - (qac0 + qsub0);
    const double cbf = m->cbox * s->kb3 * s->weffCV * s->leffCV;
    const D qbe = -cbf * (w.vbs0eff - w.vesfb);
    out->qg = qgate;
    out->qb = qbf + qbe;
    out->qd = -(qgate + qbf + qsrc);
    // The box charge enters qb and leaves through qe, so qg + qb + qd + qe equals -qsrc and the
    // source closes the balance.
    out->qe = -qbe;
    double* v = h->logValues;
    v[10] = (qbf + qbe).v, v[11] = qbf.v, v[12] = qbe.v, v[13] = out->qd.v;
    v[14] = -coxWL * (vgsteff - 0.5 * a + abulkCV * t3).v;
}

} // namespace

template <int N>
void B3SOIDDevaluate(const B3SOIDDmodel* m, B3SOIDDinstance* h, const B3SOIFDbias& b, B3SOIFDresult<N>* out)
{
    using D = DevDualN<N>;
    Work<N> w;
    const D vgs = D::variable(b.vgs, B3SOIFD_VAR_G);
    const D vds = D::variable(b.vds, B3SOIFD_VAR_D);
    const D vbs = D::variable(b.vbs, B3SOIFD_VAR_B);
    const D ves = D::variable(b.ves, B3SOIFD_VAR_E);
    D vps(b.vps);
    // Without a derivative slot for the contact voltage, vps stays a constant and the slot's index
    // is never used.
    if constexpr (N > B3SOIFD_VAR_P)
        vps = D::variable(b.vps, B3SOIFD_VAR_P);
    const D vbd = vbs - vds;
    for (double& x : h->debugValues)
        x = 0.0;
    temperature(m, h, b, &w);
    if (b.selfHeat) {
        h->vtmInst = w.vtm.v;
        // The intrinsic density at T again, for the predictor's phi.
        const double T = w.T.v;
        const double eg = 1.16 - 7.02e-4 * T * T / (T + 1108.0);
        // Near 300.15 K the temperature factor and the exponential are both close to 1, which
        // gives about 1.45e10.
        h->niInst = 1.45e10 * T * std::sqrt(T) * 0.00019230584 * std::exp(21.5565981 - eg / (2.0 * w.vtm.v));
    }
    body(m, h, vgs, vds, vbs, ves, vps, &w);
    channel(m, h, vds, w.vbsdio, &w);
    *out = B3SOIFDresult<N> {};
    // A negative xpart leaves the cleared charges at 0, so only the junction charges are added by
    // currents.
    if (b.charges && m->xpart >= 0.0)
        intrinsicCharges(m, h, vds, w, out);
    currents(m, h, b, vgs, vds, vbs, vbd, w, out);
    double* v = h->logValues;
    v[15] = w.vth.v, v[16] = w.vbs0eff.v, v[17] = w.vdsat.v, v[18] = w.vthfd.v, v[19] = w.vbs0mos.v;
    v[20] = w.vbs0.v, v[21] = w.vbs0t.v, v[22] = w.vbsdio.v, v[23] = w.vbseff.v;
    double* n = h->debugNodeValues;
    n[B3SOIFD_DBG_VBS] = w.vbsh.v;
    n[B3SOIFD_DBG_IDS] = v[0];
    n[B3SOIFD_DBG_IC] = v[1];
    n[B3SOIFD_DBG_IBS] = v[5];
    n[B3SOIFD_DBG_IBD] = v[6];
    n[B3SOIFD_DBG_III] = v[2];
    n[B3SOIFD_DBG_IGIDL] = v[3];
    n[B3SOIFD_DBG_ITUN] = h->debugValues[0];
    n[B3SOIFD_DBG_IBP] = v[7];
    n[B3SOIFD_DBG_ABEFF] = w.abeff.v;
    n[B3SOIFD_DBG_VBS0EFF] = w.vbs0eff.v;
    n[B3SOIFD_DBG_VBSEFF] = w.vbseff.v;
    n[B3SOIFD_DBG_QBODY] = v[10];
    n[B3SOIFD_DBG_QBF] = v[11];
    n[B3SOIFD_DBG_QJS] = v[8];
    n[B3SOIFD_DBG_QJD] = v[9];
    n[B3SOIFD_DBG_VBS0TEFF] = w.vbsmos.v;
    n[B3SOIFD_DBG_VTH] = w.vth.v;
    n[B3SOIFD_DBG_VGSTEFF] = w.vgsteff.v;
    for (int k = 0; k < 5; k++)
        n[B3SOIFD_DBG_DUM1 + k] = h->debugValues[k];
}

// The template body is visible only here, so each derivative count the load table uses needs its
// line: 4 without body contact, 5 with it, 6 under self-heating. A new count also needs the
// header's extern line.
template void B3SOIDDevaluate<4>(const B3SOIDDmodel*, B3SOIDDinstance*, const B3SOIFDbias&, B3SOIFDresult<4>*);
template void B3SOIDDevaluate<5>(const B3SOIDDmodel*, B3SOIDDinstance*, const B3SOIFDbias&, B3SOIFDresult<5>*);
template void B3SOIDDevaluate<6>(const B3SOIDDmodel*, B3SOIDDinstance*, const B3SOIFDbias&, B3SOIFDresult<6>*);
