// The body and gate currents of the B4SOI evaluation (b4soi_currents.h).
#include "devices/soi/b4soi/b4soi_currents.h"

#include "devices/soi/common/soi_dual.h"

#include <cmath>

namespace {

using D = B4SOIdual;
using M = B4SOImodel;
using S = B4SOIsizeParams;

// e^x held at exp(+-100), with zero slope, outside [-100, 100].
D B4SOIcappedExp(const D& x)
{
    // Beyond either limit the derivative is dropped along with the growth, so the Newton matrix
    // receives no huge entries from an extreme trial voltage.
    if (x.v > 100.0)
        return D(SOI_EXP_MAX);
    if (x.v < -100.0)
        return D(SOI_EXP_MIN);
    return DEVdualExp(x);
}

// The values of one junction side, in the mode's orientation.
struct B4SOIside {
    // Filled by position in the two functions below, so a reordered member would still compile
    // there but receive another parameter's value.
    double wdio, ndiode, nrecf0, nrecr0, vrec0, ntun, vtun0;
    double a, b, c, e, r, k, f; // the GIDL (drain) or GISL (source) set
    D jdif, jrec, jtun, jbjt, Ahli;
};

B4SOIside B4SOIsourceSide(const S* s, const B4SOIdeviceTemp& t)
{
    return { s->wdios, s->ndiode, s->nrecf0, s->nrecr0, s->vrec0, s->ntun, s->vtun0, s->agisl, s->bgisl, s->cgisl,
        s->egisl, s->rgisl, s->kgisl, s->fgisl, t.jdifs, t.jrecs, t.jtuns, t.jbjts, t.Ahlis };
}

// The same member order as B4SOIsourceSide, with the drain junction's parameters and the GIDL set.
B4SOIside B4SOIdrainSide(const S* s, const B4SOIdeviceTemp& t)
{
    return { s->wdiod, s->ndioded, s->nrecf0d, s->nrecr0d, s->vrec0d, s->ntund, s->vtun0d, s->agidl, s->bgidl,
        s->cgidl, s->egidl, s->rgidl, s->kgidl, s->fgidl, t.jdifd, t.jrecd, t.jtund, t.jbjtd, t.Ahlid };
}

// The leakage of one side: t0 the field voltage before the oxide scale,
// vb the side's junction voltage.
D B4SOIgidl(const M* m, const B4SOIside& p, const D& t0, const D& vb, double toxScale)
{
    // The guards below ensure a positive field voltage before it becomes a divisor. With gidlmod 0
    // a forward-biased junction gives no leakage, so vb is zero or negative from there on.
    const D t1 = t0 / toxScale;
    const bool bodyTest = m->gidlmod == 0 && vb.v > 0.0;
    if (p.a <= 0.0 || p.b <= 0.0 || t1.v <= 0.0 || p.c < 0.0 || bodyTest)
        return D(0.0);
    const D t2 = p.b / t1;
    D i = t2.v < 100.0 ? p.a * p.wdio * t1 * DEVdualExp(-t2) : p.a * p.wdio * t1 * SOI_EXP_MIN;
    if (m->gidlmod == 0) {
        // The factor is -vb^3 / (c - vb^3): with c = 0.5 and vb = -1 it is 1 / 1.5 = 0.67, and at
        // vb = 0 it is 0. A c below the tiny limit skips it, since c = 0 with vb = 0 would be 0 /
        // 0.
        if (p.c >= SOI_EXP_MIN) {
            const D vb3 = vb * vb * vb;
            i = i * (-vb3) / (p.c - vb3);
        }
        return i;
    }
    const D t4 = vb - p.f;
    // k / (vb - f) has no value at vb = f, so the exponential's upper cap stands in for it. The
    // same cap holds for ratios of 100 and above.
    if (t4.v == 0.0)
        return i * SOI_EXP_MAX;
    const D t5 = p.k / t4;
    return t5.v < 100.0 ? i * DEVdualExp(t5) : i * SOI_EXP_MAX;
}

// The exponential of the recombination and tunnelling barriers: below
// 1 mV from the barrier the plain form with zero slope.
D B4SOIbarrier(double v0, const D& vb, const D& nvt)
{
    // Prevents a division by zero at vb = v0 and the change of sign beyond it. At a distance of
    // exactly 1 mV both forms have the same exponent, -1000 v0 vb / nvt, so the value is
    // continuous.
    if (v0 - vb.v < 0.001)
        return D(std::exp(-1000.0 * v0 * vb.v / nvt.v));
    return SOIdualDexp(-v0 * vb / (nvt * (v0 - vb)));
}

struct B4SOIjunction {
    D I, exp1, ehli, factor, neutral, diffusion, tunnel;
};

// Called once for the source and once for the drain with the same two flags. vb is the voltage of
// the side described by p, and the bipolar share is added by the caller.
B4SOIjunction B4SOIjunctionSide(const M* m, const S* s, const B4SOIdeviceTemp& t, const B4SOIside& p, const D& vb,
    bool bjt, bool tun)
{
    B4SOIjunction j {};
    const double area = p.wdio * m->tsi;
    j.exp1 = SOIdualDexp(vb / (p.ndiode * t.vtm));
    const D diffusion = p.jdif.v == 0.0 ? D(0.0) : p.jdif * area * (j.exp1 - 1.0);
    // The thermal voltage is a fixed 0.026 here. Temperature enters through ntrecf and ntrecr and
    // through the current densities in t.
    const D nvtf = 0.026 * p.nrecf0 * (1.0 + s->ntrecf * (t.tempRatio - 1.0));
    const D nvtr = 0.026 * p.nrecr0 * (1.0 + s->ntrecr * (t.tempRatio - 1.0));
    D recombination(0.0);
    if (p.jrec.v != 0.0)
        recombination = p.jrec * area * (SOIdualDexp(vb / nvtf) - B4SOIbarrier(p.vrec0, vb, nvtr));
    // Stays 1 without bipolar action or at low injection, so the caller can multiply by it in
    // either case.
    j.factor = D(1.0);
    if (bjt) {
        j.ehli = p.Ahli * (j.exp1 - 1.0);
        // Reverse bias makes exp1 - 1 negative, and this cut removes it, so the root's argument is
        // never below 1. An ehli of 3 gives a factor of 1 / sqrt(4) = 0.5.
        if (j.ehli.v < 1.0e-5)
            j.ehli = D(0.0);
        else
            j.factor = 1.0 / DEVdualSqrt(1.0 + j.ehli);
    }
    if (tun)
        j.tunnel = p.jtun * area * (1.0 - B4SOIbarrier(p.vtun0, vb, D(0.026 * p.ntun)));
    j.I = diffusion + recombination + j.tunnel;
    return j;
}

// Copies values and partial derivatives to the instance. The voltages are referred to the source,
// so each source conductance is minus the sum of the other terminal conductances, and a common
// shift of all nodes changes no current.
void B4SOIstoreGate(B4SOIinstance* h, const B4SOIcurrents& c)
{
    h->igcs = c.Igcs.v, h->gIgcsg = c.Igcs.d[B4SOI_VAR_G], h->gIgcsd = c.Igcs.d[B4SOI_VAR_D];
    h->gIgcsb = c.Igcs.d[B4SOI_VAR_B];
    h->igcd = c.Igcd.v, h->gIgcdg = c.Igcd.d[B4SOI_VAR_G], h->gIgcdd = c.Igcd.d[B4SOI_VAR_D];
    h->gIgcdb = c.Igcd.d[B4SOI_VAR_B];
    h->gIgcss = -(h->gIgcsg + h->gIgcsd + h->gIgcsb);
    h->gIgcds = -(h->gIgcdg + h->gIgcdd + h->gIgcdb);
    // Igs depends on Vgs alone and Igd on Vgd alone, so one gate derivative and its negative
    // describe the edge completely.
    h->igs = c.Igs.v, h->gIgsg = c.Igs.d[B4SOI_VAR_G], h->gIgss = -h->gIgsg;
    h->igd = c.Igd.v, h->gIgdg = c.Igd.d[B4SOI_VAR_G], h->gIgdd = -h->gIgdg;
    h->ig = c.Igb.v, h->gigg = c.Igb.d[B4SOI_VAR_G], h->gigd = c.Igb.d[B4SOI_VAR_D];
    h->gigb = c.Igb.d[B4SOI_VAR_B], h->gige = c.Igb.d[B4SOI_VAR_E], h->gigT = c.Igb.d[B4SOI_VAR_T];
    // gigT is left out of the sum because temperature is not a terminal voltage.
    h->gigs = -(h->gigg + h->gigd + h->gigb + h->gige);
    h->igp = c.Igp.v, h->gigpg = c.Igp.d[B4SOI_VAR_G], h->gigpp = -h->gigpg;
}

// The oxide potential of the gate-to-body tunnelling: voxh - smooth
// (voxh - v - deltavox).
D B4SOIoxide(const M* m, const D& v)
{
    // The result approaches voxh from below for large v. At v = 0 the root is voxh + deltavox, for
    // positive parameters, so the result is exactly 0.
    const D t = m->voxh - v - m->deltavox;
    return m->voxh - 0.5 * (t + DEVdualSqrt(t * t + 4.0 * m->deltavox * m->voxh));
}

// The current is proportional to vgb, so the two bias regions of the caller meet at zero current
// when vgb = 0.
D B4SOIgateBody(const M* m, const S* s, const D& area, const D& vgb, const D& vox, const D& vaux, double vgb0,
    double kExp, double alpha, double beta, double prefactor)
{
    D t5(1.0);
    // A vgb0 of 0 switches the divisor off. Otherwise the floor of 0.01 stops it from reaching
    // zero or changing sign as vox nears vgb0.
    if (vgb0 != 0.0) {
        t5 = 1.0 - vox / vgb0;
        if (t5.v < 0.01)
            t5 = D(0.01);
    }
    const D t6 = -kExp * m->toxqm * (alpha - beta * vox) / t5;
    return area * (prefactor * s->oxideRatio) * vgb * vaux * SOIdualDexp(t6);
}

} // namespace

B4SOIcurrents B4SOIbodyCurrents(
    const M* m, B4SOIinstance* h, const B4SOIdeviceTemp& t, const B4SOIcore& core, const B4SOIcurrentInputs& in)
{
    const S* s = h->sizeParams;
    // Currents start at zero, and blocks that do not apply leave them so. With soimod 2 this
    // covers the junction, leakage, bipolar, gate-to-body and impact-ionisation currents.
    B4SOIcurrents out {};
    const bool film = h->soimod != 2;
    const bool forward = h->mode >= 0;
    // In reverse mode the drain's parameters serve the side that now acts as source. The voltages
    // in the inputs already follow the mode, so parameters and voltages must be swapped together.
    const B4SOIside source = forward ? B4SOIsourceSide(s, t) : B4SOIdrainSide(s, t);
    const B4SOIside drain = forward ? B4SOIdrainSide(s, t) : B4SOIsourceSide(s, t);
    const double leff = core.Leff;
    D ehlis(0.0), ehlid(0.0);
    if (film) {
        // GIDL and GISL.
        const double toxScale = m->mtrlmod == 0 ? m->tox * 11.7 / m->epsrox : m->eot * m->epsrsub / 3.9;
        const double vfbsd = m->mtrlmod != 0 ? s->vfbsd : 0.0;
        const double rs = m->gidlmod == 0 ? 1.0 : source.r;
        const double rd = m->gidlmod == 0 ? 1.0 : drain.r;
        // The source expression is the drain's with the ends exchanged: -Vds for Vds and Vgd for
        // Vgs. With Vds = 1, Vgs = -0.5, unit r, zero offsets and no poly depletion, the field
        // voltage is -1 + 1.5 = 0.5 at the source and 1 + 0.5 = 1.5 at the drain.
        out.Igisl = B4SOIgidl(m, source, -in.Vds - rs * core.Vgd_eff - source.e + vfbsd, in.Vbs, toxScale);
        out.Igidl = B4SOIgidl(m, drain, in.Vds - rd * core.Vgs_eff - drain.e + vfbsd, in.Vbd, toxScale);
        // The junctions.
        const bool bjt = source.jbjt.v != 0.0 || drain.jbjt.v != 0.0;
        // One flag serves both sides, so a side whose own density is zero still runs the
        // calculation and gets zero from the product.
        const bool tun = source.jtun.v != 0.0 || drain.jtun.v != 0.0;
        const B4SOIjunction js = B4SOIjunctionSide(m, s, t, source, in.Vbs, bjt, tun);
        const B4SOIjunction jd = B4SOIjunctionSide(m, s, t, drain, in.Vbd, bjt, tun);
        out.Ibs = js.I;
        out.Ibd = jd.I;
        D ibd3(0.0);
        if (bjt) {
            const double wtsi = s->weff / h->nseg * m->tsi;
            // The share 1 - arfabjt of the bipolar current flows through the body junctions, while
            // the share arfabjt becomes the collector current Ic below.
            out.Ibs = out.Ibs + (1.0 - s->arfabjt) * source.jbjt * (wtsi * s->lratio) * (js.exp1 - 1.0) * js.factor;
            ibd3 = (1.0 - s->arfabjt) * drain.jbjt * (wtsi * s->lratio) * (jd.exp1 - 1.0) * jd.factor;
            out.Ibd = out.Ibd + ibd3;
            // Kept apart from Ibs and Ibd, with lratiodif in place of lratio, and not added to any
            // current here.
            out.diffusionS = source.jbjt * (wtsi * s->lratiodif) * (js.exp1 - 1.0) * js.factor;
            out.diffusionD = drain.jbjt * (wtsi * s->lratiodif) * (jd.exp1 - 1.0) * jd.factor;
            ehlis = js.ehli, ehlid = jd.ehli;
            if (h->bjtoff != 1 && in.Vds.v != 0.0) {
                const D t0 = 1.0 + (in.Vbs + in.Vbd) / s->vearly;
                // Joins the Early effect in t0 with high injection. Without bias t0 = 1 and t2 =
                // 1. An ehli sum of 2 at t0 = 1 gives t3 = 3 and t2 = 2, which halves Ic.
                const D t3 = DEVdualSqrt(t0 * t0 + 4.0 * (ehlis + ehlid));
                const D t2 = 0.5 * (t0 + t3);
                // The reciprocal is held at 10, the value it has at t2 = 0.1, so strong reverse
                // bias cannot make it blow up or turn negative.
                const D second = t2.v < 0.1 ? D(10.0) : 1.0 / t2;
                out.Ic = s->arfabjt * drain.jbjt * (wtsi * s->lratio) * (js.exp1 - jd.exp1) * second;
            }
        }
        h->debugValues[B4SOI_DBG_IC] = out.Ic.v;
        h->debugValues[B4SOI_DBG_ITUN] = -(ibd3.v + jd.tunnel.v);
    } else {
        h->debugValues[B4SOI_DBG_IC] = 0.0;
        h->debugValues[B4SOI_DBG_ITUN] = 0.0;
    }
    h->igidl = out.Igidl.v;
    h->igisl = out.Igisl.v;
    // ibs and ibd return to the device's own source and drain, whereas igidl and igisl stay in the
    // mode's orientation.
    h->ibs = forward ? out.Ibs.v : out.Ibd.v;
    h->ibd = forward ? out.Ibd.v : out.Ibs.v;
    // The oxide voltages.
    const D& vgsEff = core.Vgs_eff;
    const double vth0 = m->type * h->vth0;
    D vfb(0.0), voxacc(0.0), voxdepinv(0.0);
    if (m->igmod != 0 || m->igcmod != 0) {
        vfb = vth0 - t.phi - s->k1eff * t.sqrtPhi;
        const D t3 = vfb - vgsEff + core.Vbs - 0.02;
        // The sign follows vfb so that the added term is never negative and the root stays real.
        // vfbeff becomes a smooth minimum of vfb and Vgs_eff - Vbs, and voxacc is what it loses
        // against vfb.
        const D t0 = DEVdualSqrt(vfb.v <= 0.0 ? t3 * t3 - 0.08 * vfb : t3 * t3 + 0.08 * vfb);
        const D vfbeff = vfb - 0.5 * (t3 + t0);
        voxacc = vfb - vfbeff;
        if (voxacc.v < 0.0)
            voxacc = D(0.0);
        const D u = vgsEff - core.Vgsteff - vfbeff - core.Vbseff;
        if (s->k1ox != 0.0) {
            // For u >= 0, t1 solves t1^2 + k1ox t1 = u: k1ox = 0.5 and u = 0.5 give t1 = 0.5. For
            // negative u it continues as the tangent at zero, with slope 1 / k1ox.
            const D t1 = u.v < 0.0 ? u / s->k1ox
                                   : 0.5 * s->k1ox * (DEVdualSqrt(1.0 + 4.0 * u / (s->k1ox * s->k1ox)) - 1.0);
            voxdepinv = vgsEff - (t1 * t1 + core.Vbs) - vfb;
        }
    }
    // Gate to channel and the gate edges.
    if (m->igcmod != 0) {
        // vaux is a smooth max(Vgs_eff - vth0, 0). The outer ranges use the straight line and
        // zero, so the exponential is evaluated between -100 and 100.
        const D vxNVt = (vgsEff - vth0) / (s->nigc * t.vtm);
        D vaux(0.0);
        if (vxNVt.v > 100.0)
            vaux = vgsEff - vth0;
        else if (vxNVt.v >= -100.0)
            vaux = s->nigc * t.vtm * DEVdualLog(1.0 + DEVdualExp(vxNVt));
        const D t7 = s->Bechvb * (s->aigc - s->bigc * voxdepinv) * (1.0 + s->cigc * voxdepinv);
        const D igc = s->Aechvb * vgsEff * vaux * B4SOIcappedExp(t7);
        const D p1 = s->pigcd * in.Vds;
        const D p2 = p1 * p1 + 0.0002;
        const D p3 = B4SOIcappedExp(-p1);
        // Splits igc between source and drain. The 0.0001 and 0.0002 resolve the 0 / 0 at Vds = 0,
        // where both shares are 0.0001 / 0.0002 = 0.5. At p1 = 2 the shares are about 0.28 and
        // 0.15.
        out.Igcs = igc * (p1 + p3 - 1.0 + 0.0001) / p2;
        out.Igcd = igc * (1.0 - (p1 + 1.0) * p3 + 0.0001) / p2;
        auto edge = [&](const D& vg, double prefactor) {
            // A smooth distance from vfbsd that never falls below 0.01. The factor vg in the
            // result gives the current its sign and its zero at vg = 0.
            const D ve = DEVdualSqrt((vg - s->vfbsd) * (vg - s->vfbsd) + 0.0001);
            const D e7 = s->BechvbEdge * (s->aigsd - s->bigsd * ve) * (1.0 + s->cigsd * ve);
            return prefactor * vg * ve * B4SOIcappedExp(e7);
        };
        out.Igs = edge(in.Vgs, s->AechvbEdgeS);
        out.Igd = edge(in.Vgd, s->AechvbEdgeD);
    }
    // Gate to body and to the body contact.
    if (m->igmod != 0 && film) {
        const D area = h->agbcpd / h->nf + core.Weff * leff / h->nseg;
        const D vgb = vgsEff - core.Vbs;
        if (vgb.v >= 0.0) {
            const D vox = B4SOIoxide(m, voxdepinv);
            const D vaux = m->vevb * DEVdualLog(1.0 + SOIdualDexp((vox - m->ebg) / m->vevb));
            out.Igb = B4SOIgateBody(m, s, area, vgb, vox, vaux, m->vgb1, 3.1051e10, s->alphagb1, s->betagb1, 3.7622e-7);
        } else {
            const D vox = B4SOIoxide(m, voxacc);
            const D vaux = m->vecb * DEVdualLog(1.0 + SOIdualDexp((vfb - vgb) / m->vecb));
            out.Igb = B4SOIgateBody(m, s, area, vgb, vox, vaux, m->vgb2, 2.357e10, s->alphagb2, s->betagb2, 4.9758e-7);
        }
        // At the edge of this condition t1 = 0 and vox = 0.5 (0.01 - 0.01) = 0, so the contact
        // current starts from zero. Inside it t1 is negative and vox positive.
        if (h->bodyMod != 0 && h->agbcp2 > 0.0 && vfb.v + 1.12 > in.Vgp.v) {
            const D t1 = in.Vgp - vfb - 1.12;
            const D vox = 0.5 * (DEVdualSqrt(t1 * t1 + 0.0001) - t1 - 0.01);
            const double a = m->type == 1 ? 3.42537e-7 : 4.97232e-7;
            const double b = m->type == 1 ? 1.16645e12 : 7.45669e11;
            const D t7 = -b * m->toxqm
                * (s->aigbcp2 + (s->cigbcp2 * s->aigbcp2 - s->bigbcp2) * vox - s->cigbcp2 * s->bigbcp2 * vox * vox);
            out.Igp = a * h->agbcp2 * s->oxideRatio * in.Vgp * vox * B4SOIcappedExp(t7);
        }
    }
    // Runs even when the gate models are off, so the instance then holds zeros and not the values
    // of an earlier evaluation.
    B4SOIstoreGate(h, out);
    // Impact ionisation.
    if (film) {
        D ratio(0.0);
        if (s->alpha0 > 0.0) {
            const D vdsatii0 = (1.0 + m->tii * (t.tempRatio - 1.0)) * s->vdsatii0 - s->lii / leff;
            const double tii = s->sii0 * leff * s->esatii / (1.0 + leff * s->esatii);
            const D vdsatii
                = vdsatii0 + tii * (1.0 / (1.0 + s->sii1 * core.Vgsteff) + s->sii2) * core.Vgst / (1.0 + s->siid * in.Vds);
            const D diff = in.Vds - vdsatii;
            D t1 = s->beta2 + s->beta1 * diff + s->beta0 * diff * diff;
            // A positive t1 is needed for the division and for the two comparisons that follow.
            if (t1.v < 1.0e-5)
                t1 = D(1.0e-5);
            // Compares without dividing: t1 < diff / 100 means diff / t1 > 100 because t1 is
            // positive. The exponential is then replaced by its cap.
            if (t1.v < diff.v / 100.0 && diff.v > 0.0)
                ratio = D(s->alpha0 * SOI_EXP_MAX);
            else if (t1.v < diff.v / -100.0 && diff.v < 0.0)
                ratio = D(s->alpha0 * SOI_EXP_MIN);
            else
                ratio = s->alpha0 * DEVdualExp(diff / t1);
            // Bounds the multiplication at ten times the driving current, with zero slope above
            // that.
            if (ratio.v > 10.0)
                ratio = D(10.0);
        }
        // Both forms use Ic, so the bipolar block must come first. With iiimod 0 a non-positive
        // alpha0 turns impact ionisation off, while in the other form it removes the channel part
        // and leaves the bipolar part.
        if (m->iiimod == 0) {
            if (s->alpha0 > 0.0)
                out.Iii = ratio * (in.Ids + s->fbjtii * out.Ic);
        } else {
            const D t0 = (1.0 + m->tvbci * (t.tempRatio - 1.0)) * s->vbci - (in.Vbs - in.Vds);
            // The power is taken for a positive base; otherwise the exponent is 0 and the
            // exponential is 1.
            const D t8 = t0.v > 0.0 ? -s->abjtii * SOIdualPow(t0, s->mbjtii - 1.0) : D(0.0);
            out.Iii = ratio * in.Ids + t0 * (s->ebjtii + s->cbjtii / leff) * out.Ic * B4SOIcappedExp(t8);
        }
    }
    h->isub = out.Iii.v;
    return out;
}
