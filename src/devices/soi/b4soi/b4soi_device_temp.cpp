// The temperature-dependent values of the B4SOI evaluation
// (b4soi_device_temp.h).
#include "devices/soi/b4soi/b4soi_device_temp.h"

#include "devices/soi/common/soi_constants.h"
#include "devices/soi/common/soi_dual.h"

#include <cmath>

namespace {

using D = B4SOIdual;

} // namespace

// Without self-heating the values are copied from the size set and the instance. With it, T is the
// one independent variable, and the dual arithmetic carries its slope through every law below by
// the chain rule, so no derivative is coded by hand.
B4SOIdeviceTemp B4SOIdeviceTemperature(const B4SOImodel* m, const B4SOIinstance* h, double temp, double delTemp,
    bool selfheat)
{
    const B4SOIsizeParams* s = h->sizeParams;
    B4SOIdeviceTemp t {};
    if (!selfheat) {
        t.T = D(temp + delTemp);
        t.tempRatio = D(m->tempRatio);
        t.vtm = D(m->vtm);
        t.eg = D(m->eg);
        t.ni = D(m->ni);
        t.vbi = D(s->vbi), t.vfbb = D(s->vfbb), t.phi = D(s->phi), t.sqrtPhi = D(s->sqrtPhi);
        t.Xdep0 = D(s->Xdep0), t.cdep0 = D(s->cdep0), t.theta0vb0 = D(s->theta0vb0), t.thetaRout = D(s->thetaRout);
        t.jbjts = D(s->jbjts), t.jdifs = D(s->jdifs), t.jrecs = D(s->jrecs), t.Ahlis = D(s->Ahlis);
        t.jtuns = D(s->jtuns), t.jbjtd = D(s->jbjtd), t.jdifd = D(s->jdifd), t.jrecd = D(s->jrecd);
        t.Ahlid = D(s->Ahlid), t.jtund = D(s->jtund);
        // These two come from the instance, not the size set, because stress can make them differ
        // between instances that share a set.
        t.u0temp = D(h->u0temp), t.vsattemp = D(h->vsattemp);
        t.rds0 = D(s->rds0), t.rd0 = D(s->rd0), t.rdwmin = D(s->rdmin), t.rs0 = D(s->rs0), t.rswmin = D(s->rsmin);
        t.uaT = D(s->uaT), t.ubT = D(s->ubT), t.ucT = D(s->ucT);
        return t;
    }
    const D T = D::variable(temp + delTemp, B4SOI_VAR_T);
    t.T = T;
    t.tempRatio = T / m->tnom;
    // The relative rise is 0 at tnom, so each law linear in it gives its unheated parameter there;
    // with tnom = 300 and T = 330 it is 0.1.
    const D delta = t.tempRatio - 1.0;
    t.vtm = SOI_KB_Q * T;
    const double vtm0 = SOI_KB_Q * m->tnom;
    if (m->mtrlmod != 0) {
        t.eg = m->bg0sub - m->tbgasub * T * T / (T + m->tbgbsub);
        t.ni = m->ni0sub * t.tempRatio * DEVdualSqrt(t.tempRatio) * DEVdualExp(m->eg0 / (2.0 * vtm0) - t.eg / (2.0 * t.vtm));
    } else {
        t.eg = 1.16 - 7.02e-4 * T * T / (T + 1108.0);
        t.ni = 1.45e10 * T * DEVdualSqrt(T) * 0.00019230584 * DEVdualExp(21.5565981 - t.eg / (2.0 * t.vtm));
    }
    const double eps = m->mtrlmod != 0 ? m->epsrsub * 8.85418e-12 : 1.03594e-10;
    const double epsRatio = m->mtrlmod != 0 ? 3.9 : m->epsrox;
    const double toxe = m->mtrlmod != 0 ? m->eot : m->tox;
    t.vbi = t.vtm * DEVdualLog(1.0e20 * s->nch / (t.ni * t.ni));
    // With a positive nsub the intrinsic densities cancel and only vtm carries a slope. A negative
    // nsub needs the minus sign to keep the logarithm's argument positive.
    t.vfbb = s->nsub > 0.0 ? -m->type * t.vtm * std::log(s->nch / s->nsub)
                           : -m->type * t.vtm * DEVdualLog(-s->nch * s->nsub / (t.ni * t.ni));
    t.phi = 2.0 * t.vtm * DEVdualLog(s->nch / t.ni);
    t.sqrtPhi = DEVdualSqrt(t.phi);
    // The doping is per cubic centimetre and eps is in farads per metre; the 1.0e6 brings the
    // doping to cubic metres.
    t.Xdep0 = std::sqrt(2.0 * eps / (SOI_CHARGE * s->nch * 1.0e6)) * t.sqrtPhi;
    t.cdep0 = DEVdualSqrt(0.5 * SOI_CHARGE * eps * s->nch * 1.0e6 / t.phi);
    const D lt0 = DEVdualSqrt(eps / (8.85418e-12 * epsRatio) * toxe * t.Xdep0);
    const D e0 = DEVdualExp(-0.5 * s->dsub * s->leff / lt0);
    t.theta0vb0 = e0 + 2.0 * e0 * e0;
    const D e1 = DEVdualExp(-0.5 * s->drout * s->leff / lt0);
    t.thetaRout = s->pdiblc1 * (e1 + 2.0 * e1 * e1) + s->pdiblc2;
    // At tnom this is 0, so the junction exponentials start from an argument of 0. The tunnelling
    // terms use delta alone, without the division by vtm.
    const D e = delta * 1.115 / t.vtm;
    t.jbjts = s->isbjt * SOIdualDexp(s->xbjt * e / s->ndiode);
    t.jdifs = s->isdif * SOIdualDexp(s->xdif * e / s->ndiode);
    t.jrecs = s->isrec * SOIdualDexp(s->xrec * e / s->nrecf0);
    t.Ahlis = s->ahli * SOIdualDexp(s->xbjt * e / s->ndiode);
    t.jtuns = s->istun * SOIdualDexp(s->xtun * delta);
    t.jbjtd = s->idbjt * SOIdualDexp(s->xbjt * e / s->ndioded);
    t.jdifd = s->iddif * SOIdualDexp(s->xdifd * e / s->ndioded);
    t.jrecd = s->idrec * SOIdualDexp(s->xrecd * e / s->nrecf0d);
    t.Ahlid = s->ahlid * SOIdualDexp(s->xbjt * e / s->ndioded);
    t.jtund = s->idtun * SOIdualDexp(s->xtund * delta);
    // Mobility and velocity, with the instance's stress (an unstressed
    // instance, as in the pass, has none).
    t.u0temp = s->u0 * SOIdualPow(t.tempRatio, s->ute);
    t.vsattemp = s->vsat - s->at * delta;
    // B4SOIstress leaves stressInv at 0 for an unstressed instance. Otherwise the stress is
    // applied relative to the reference: when stressInv equals stressRefSum both ratios are 1 and
    // the values stay as they are.
    if (h->stressInv != 0.0) {
        const D factor = (1.0 + m->tku0 * delta) * s->ku0Factor + 1e-9;
        const D rho = m->ku0 * h->stressInv / factor;
        const D rhoRef = m->ku0 * s->stressRefSum / factor;
        t.u0temp = t.u0temp * (1.0 + rho) / (1.0 + rhoRef);
        t.vsattemp = t.vsattemp * (1.0 + h->kvsat * rho) / (1.0 + h->kvsat * rhoRef);
    }
    // Without rdsmod the four split resistances keep the 0 from the initialisation. They are
    // divided by the finger count as well, which rds0 is not.
    if (m->rdsmod != 0) {
        const double width = s->rdsWidthFactor * h->nf;
        t.rd0 = (s->rdw + s->prt * delta) / width;
        t.rdwmin = (m->rdwmin + s->prt * delta) / width;
        t.rs0 = (s->rsw + s->prt * delta) / width;
        t.rswmin = (m->rswmin + s->prt * delta) / width;
    }
    t.rds0 = (s->rdsw + s->prt * delta) / s->rdsWidthFactor;
    t.uaT = s->ua + s->ua1 * delta;
    t.ubT = s->ub + s->ub1 * delta;
    t.ucT = s->uc + s->uc1 * delta;
    return t;
}
