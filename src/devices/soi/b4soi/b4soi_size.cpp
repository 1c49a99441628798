// Building a B4SOI size set, the recipe of one geometry (W' = w / nf):
//   1. offsets and effective sizes (fatal when one is not positive);
//   2. the unbinned copies and the binning of the 179 values;
//   3. adjusted values, thermal and body values, the values at the
//      circuit temperature and the series resistances;
//   4. the parameter check (a fatal finding ends the pass);
//   5. overlaps, the doping from gamma1, junction, surface, depletion and
//      gate-tunnelling values, k1 and k2, the threshold terms and the
//      stress factors.
#include "devices/soi/b4soi/b4soi_tables.h"
#include "devices/soi/b4soi/b4soi_temp.h"
#include "devices/soi/common/soi_exp.h"

#include "devices/common/dev_binning.h"
#include "devices/soi/common/soi_binning.h"
#include "devices/soi/common/soi_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;
using S = B4SOIsizeParams;

// Adds to base one term per size dependence, each coefficient divided by its power of length, of
// width or of both. With base 1e-8, byL 1e-15, pl 1e-7 and the other coefficients zero, the offset
// is 2e-8.
double B4SOIoffset(double base, double byL, double byW, double byLW, double pl, double pw)
{
    return base + byL / pl + byW / pw + byLW / (pl * pw);
}

// Step 1.
ErrorCode B4SOIgeometry(const M* m, const I* here, S* s)
{
    const double l = here->l;
    const double w = here->w / here->nf;
    double pl = std::pow(l, m->lln);
    double pw = std::pow(w, m->lwn);
    // The three length offsets share one pair of powers. dlCV and dlIG also share their
    // coefficients and differ only in the base.
    s->dl = B4SOIoffset(m->lint, m->ll, m->lw, m->lwl, pl, pw);
    s->dlCV = B4SOIoffset(m->dlc, m->llc, m->lwc, m->lwlc, pl, pw);
    s->dlIG = B4SOIoffset(m->dlcig, m->llc, m->lwc, m->lwlc, pl, pw);
    // pl and pw are refilled with the width exponents here, so a length offset computed below this
    // point would use the wrong powers.
    pl = std::pow(l, m->wln);
    pw = std::pow(w, m->wwn);
    s->dw = B4SOIoffset(m->wint, m->wl, m->ww, m->wwl, pl, pw);
    s->dwCV = B4SOIoffset(m->dwc, m->wlc, m->wwc, m->wwlc, pl, pw);
    s->leff = l - 2.0 * s->dl;
    // The negated test also stops a NaN length, which a plain <= 0 comparison would let through.
    // The other size tests are written the same way.
    if (!(s->leff > 0.0))
        return B4SOIfatal("B4SOI: mosfet %s, model %s: Effective channel length <= 0", here, m);
    // Each unit of nbc trades one dw for one dwbc: nbc 0 gives w - 2 dw, nbc 1 gives w - dwbc -
    // dw.
    s->weff = w - here->nbc * m->dwbc - (2.0 - here->nbc) * s->dw;
    if (!(s->weff > 0.0))
        return B4SOIfatal("B4SOI: mosfet %s, model %s: Effective channel width <= 0", here, m);
    s->wdiod = s->weff / here->nseg + here->pdbcp;
    s->wdios = s->weff / here->nseg + here->psbcp;
    s->leffCV = l - 2.0 * s->dlCV;
    if (!(s->leffCV > 0.0))
        return B4SOIfatal("B4SOI: mosfet %s, model %s: Effective channel length for C-V <= 0", here, m);
    s->weffCV = w - here->nbc * m->dwbc - (2.0 - here->nbc) * s->dwCV;
    if (!(s->weffCV > 0.0))
        return B4SOIfatal("B4SOI: mosfet %s, model %s: Effective channel width for C-V <= 0", here, m);
    s->wdiodCV = s->weffCV / here->nseg + here->pdbcp;
    s->wdiosCV = s->weffCV / here->nseg + here->psbcp;
    // The lengths form a chain: dlcb comes off leffCV once, then dlbg is added twice to that
    // result, so a change to dlcb moves both.
    s->leffCVb = s->leffCV - m->dlcb;
    if (!(s->leffCVb > 0.0))
        return B4SOIfatal("B4SOI: mosfet %s, model %s: Effective channel length for C-V (body) <= 0", here, m);
    s->leffCVbg = s->leffCVb + 2.0 * m->dlbg;
    if (!(s->leffCVbg > 0.0))
        return B4SOIfatal("B4SOI: mosfet %s, model %s: Effective channel length for C-V (backgate) <= 0", here, m);
    return ERR_OK;
}

// Step 2: the 168 listed values, then the 11 with rows of their own.
void B4SOIbinning(const M* m, S* s)
{
    // The three size factors returned here are reused for the rows below, so all binned values of
    // a set see the same geometry.
    const auto [invL, invW, invLW] = SOIbinSums(m, s, B4SOIbinnedSums);
    // One output member of the set and its four model sources. The sources have the same type, so
    // the compiler does not notice two swapped columns; keep the order base, l, w, p.
    struct Own {
        double S::*value;
        double M::*base;
        double M::*l;
        double M::*w;
        double M::*p;
    };
    static constexpr Own own[] = {
        { &S::dvtp0, &M::dvtp0, &M::ldvtp0, &M::wdvtp0, &M::pdvtp0 },
        { &S::dvtp1, &M::dvtp1, &M::ldvtp1, &M::wdvtp1, &M::pdvtp1 },
        { &S::dvtp2, &M::dvtp2, &M::ldvtp2, &M::wdvtp2, &M::pdvtp2 },
        { &S::dvtp3, &M::dvtp3, &M::ldvtp3, &M::wdvtp3, &M::pdvtp3 },
        { &S::dvtp4, &M::dvtp4, &M::ldvtp4, &M::wdvtp4, &M::pdvtp4 },
        { &S::minv, &M::minv, &M::lminv, &M::wminv, &M::pminv },
        { &S::fprout, &M::fprout, &M::lfprout, &M::wfprout, &M::pfprout },
        { &S::pdits, &M::pdits, &M::lpdits, &M::wpdits, &M::ppdits },
        { &S::pditsd, &M::pditsd, &M::lpditsd, &M::wpditsd, &M::ppditsd },
        { &S::minvcv, &M::minvcv, &M::lminvcv, &M::wminvcv, &M::pminvcv },
        { &S::voffcv, &M::voffcv, &M::lvoffcv, &M::wvoffcv, &M::pvoffcv },
    };
    for (const Own& o : own)
        s->*o.value = m->*o.base + m->*o.l * invL + m->*o.w * invW + m->*o.p * invLW;
}

// Steps 3 to 8.
void B4SOIsizeValues(M* m, const I* here, S* s)
{
    // The set takes its own copies because B4SOIthresholdValues may rewrite gamma1, gamma2, vbx
    // and vbm for this geometry, while the model serves other geometries too.
    s->gamma1 = m->gamma1;
    s->gamma2 = m->gamma2;
    s->vbx = m->vbx;
    s->vbm = m->vbm;
    s->xt = m->xt;
    s->cf = m->cf;
    s->clc = m->clc;
    s->cle = m->cle;
    s->abulkCVfactor = 1.0 + std::pow(s->clc / s->leff, s->cle);
    // Must come before the adjustments below, which scale binned values in place or derive others
    // from them.
    B4SOIbinning(m, s);
    // The factor is 1 at nch 2e16 and falls slowly with doping: 3.2e17 is 16 times as much and
    // gives 0.5.
    s->acde *= std::pow(s->nch / 2.0e16, -0.25);
    // The arctangent squeezes any minv into the range from 0 to 1, with 0 mapping to 0.5.
    s->mstar = 0.5 + std::atan(s->minv) / 3.141592654;
    if (m->vgstcvmod == 0)
        std::printf("vgstcvMod = 0, users are suggested to use vgstcvMod = 1 or 2.\n");
    s->mstarcv = 0.5 + std::atan(s->minvcv) / 3.141592654;
    // The width enters in micrometres: weff 2e-6 with wr 1 gives 2. Both rds0 and the rdsmod parts
    // divide by this factor.
    s->rdsWidthFactor = std::pow(s->weff * 1.0e6, s->wr);
    // Resistance and capacitance scale inversely, so the product rthEff * cthEff stays rth0 * cth0
    // for every geometry.
    s->rthEff = here->rth0 / (s->weff + m->wth0) * here->nseg / here->nf;
    s->cthEff = (s->weff + m->wth0) * here->cth0 / here->nseg * here->nf;
    // Zero is handled apart because the quotient would be 0/0 if rhalo were zero as well.
    s->rbody = m->rbody == 0.0 ? 0.0
        : here->frbody * m->rbody * m->rhalo / (2.0 * m->rbody + m->rhalo * s->leff) * s->weff / here->nseg
            / here->nf;
    s->oxideRatio = std::pow(m->toxref / m->toxqm, m->ntox) / (m->toxqm * m->toxqm);
    const double delta = m->tempDelta;
    s->uaT = s->ua + s->ua1 * delta;
    s->ubT = s->ub + s->ub1 * delta;
    s->ucT = s->uc + s->uc1 * delta;
    // A mobility above 1 is scaled down by 1e4, so 400 becomes 0.04, while 0.04 stays. This has to
    // precede u0temp, which starts from the result.
    if (s->u0 > 1.0)
        s->u0 /= 1.0e4;
    s->u0temp = s->u0 * std::pow(m->tempRatio, s->ute);
    s->vsattemp = s->vsat - s->at * delta;
    s->rds0 = (s->rdsw + s->prt * delta) / s->rdsWidthFactor;
    if (m->rdsmod != 0) {
        struct Part {
            double value;
            double S::*out;
            const char* text;
        };
        const Part parts[] = {
            { s->rdw + s->prt * delta, &S::rd0, "Warning: Rdw at current temperature is negative; set to 0.\n" },
            { m->rdwmin + s->prt * delta, &S::rdmin, "Warning: Rdwmin at current temperature is negative; set to 0.\n" },
            { s->rsw + s->prt * delta, &S::rs0, "Warning: Rsw at current temperature is negative; set to 0.\n" },
            { m->rswmin + s->prt * delta, &S::rsmin, "Warning: Rswmin at current temperature is negative; set to 0.\n" },
        };
        // A part that temperature drives below zero is reported and set to 0 before scaling: rdw
        // 100 with prt -2 and delta 60 gives -20, hence 0.
        for (const Part& p : parts) {
            double v = p.value;
            if (v < 0.0) {
                v = 0.0;
                std::printf("%s", p.text);
            }
            s->*p.out = v / (here->nf * s->rdsWidthFactor);
        }
    }
}

// Step 12: junction, surface and depletion values.
void B4SOIjunctionValues(M* m, const I* here, S* s)
{
    const double delta = m->tempDelta;
    const double vtm = m->vtm;
    const double e = delta * 1.115 / vtm;
    const double eps = m->epssub;
    const double ni = m->ni;
    const int type = m->type;
    s->Ahlis = s->ahli * SOIdexp(e * s->xbjt / s->ndiode);
    s->jbjts = s->isbjt * SOIdexp(e * s->xbjt / s->ndiode);
    s->jdifs = s->isdif * SOIdexp(e * s->xdif / s->ndiode);
    s->jrecs = s->isrec * SOIdexp(e * s->xrec / s->nrecf0);
    // Tunnelling scales with tempDelta alone, without the thermal voltage or an ideality factor.
    s->jtuns = s->istun * SOIdexp(delta * s->xtun);
    // The drain side has its own ideality factors, but Ahlid and jbjtd take the same xbjt as the
    // source side.
    s->Ahlid = s->ahlid * SOIdexp(e * s->xbjt / s->ndioded);
    s->jbjtd = s->idbjt * SOIdexp(e * s->xbjt / s->ndioded);
    s->jdifd = s->iddif * SOIdexp(e * s->xdifd / s->ndioded);
    s->jrecd = s->idrec * SOIdexp(e * s->xrecd / s->nrecf0d);
    s->jtund = s->idtun * SOIdexp(delta * s->xtund);
    // The sign of nsub selects the doping case. The minus in the second form makes the ratio
    // positive again for the logarithm.
    const double r = s->nsub > 0.0 ? s->nch / s->nsub : -s->nsub * s->nch / (ni * ni);
    s->vfbb = -type * vtm * std::log(r);
    if (!B4SOIgiven<&M::vsdfb>(m)) {
        if (s->nsub > 0.0)
            s->vsdfb = -type * (vtm * std::log(1.0e20 * s->nsub / (ni * ni)) - 0.3);
        else if (s->nsub < 0.0)
            s->vsdfb = -type * (vtm * std::log(-1.0e20 / s->nsub) + 0.3);
    }
    const double phisd = 2.0 * vtm * std::log(std::fabs(s->nsub) / ni);
    const double gammasd = std::sqrt(std::fabs(s->nsub)) * m->bodyEffect / m->cbox;
    if (!B4SOIgiven<&M::vsdth>(m)) {
        const bool sameSign = (s->nsub > 0.0 && type > 0) || (s->nsub < 0.0 && type < 0);
        // Builds on vsdfb, so it must follow the block above. phisd and gammasd use the magnitude
        // of nsub; its sign against type decides whether they are added or subtracted.
        s->vsdth = sameSign ? s->vsdfb + phisd + gammasd * std::sqrt(phisd) : s->vsdfb - phisd - gammasd * std::sqrt(phisd);
    }
    // Kept per set: every geometry has its own nsub.
    if (B4SOIgiven<&M::csdmin>(m)) {
        s->csdmin = m->csdmin;
    } else {
        const double xmax = std::sqrt(2.0 * eps * phisd / (std::fabs(s->nsub) * SOI_CHARGE * 1.0e6));
        // Two capacitances in series, eps / xmax and cbox: if they are equal, csdmin is half of
        // either.
        s->csdmin = (eps / xmax) * m->cbox / (eps / xmax + m->cbox);
    }
    // Needs nch above ni, or phi is not positive and the roots and divisions below fail. For phi
    // 0.81, sqrtPhi is 0.9 and phis3 0.729.
    s->phi = 2.0 * vtm * std::log(s->nch / ni);
    s->sqrtPhi = std::sqrt(s->phi);
    s->phis3 = s->sqrtPhi * s->phi;
    s->Xdep0 = std::sqrt(2.0 * eps / (s->nch * SOI_CHARGE * 1.0e6)) * s->sqrtPhi;
    s->sqrtXdep0 = std::sqrt(s->Xdep0);
    s->litl = m->mtrlmod != 0 ? std::sqrt(s->xj * eps * m->eottox / (m->epsratio * SOI_EPS0))
                              : std::sqrt(s->xj * (11.7 / m->epsrox) * m->tox);
    s->vbi = vtm * std::log(1.0e20 * s->nch / (ni * ni));
    // Algebraically this equals eps / Xdep0, so the two must keep the same doping and phi.
    s->cdep0 = std::sqrt(eps * SOI_CHARGE * 1.0e6 * s->nch * 0.5 / s->phi);
    if (m->mtrlmod != 0)
        s->vfbgate = m->phig - (m->eg0 / 2.0 + m->easub - type * std::min(m->eg0 / 2.0, m->vtm0 * std::log(s->nsd / ni)));
    else
        s->vfbgate = s->ngate > 0.0 ? m->vtm0 * std::log(s->ngate / 1.0e20) : 0.0;
    const double fox = std::pow(m->toxref / m->toxqm, m->ntox) / (m->toxqm * m->toxqm);
    // The same expression as fox with the oxide scaled by poxedge; at poxedge 1 the two agree.
    const double fedge = std::pow(m->toxref / (s->poxedge * m->toxqm), m->ntox)
        / ((m->toxqm * s->poxedge) * (m->toxqm * s->poxedge));
    // a and b form a pair chosen by type, and both have to switch together.
    const double a = type == 1 ? 4.97232e-7 : 3.42537e-7;
    const double b = type == 1 ? 7.45669e11 : 1.16645e12;
    s->AechvbEdgeS = fedge * s->dlIG * (s->weff / here->nseg + here->psbcp) * a;
    s->AechvbEdgeD = fedge * s->dlIG * (s->weff / here->nseg + here->pdbcp) * a;
    s->BechvbEdge = -b * m->toxqm * s->poxedge;
    s->Aechvb = fox * (s->leff * s->weff / here->nseg + here->agbcpd / here->nf) * a;
    s->Bechvb = -b * m->toxqm;
}

// Steps 13 and 14: the body effect and the threshold terms.
void B4SOIthresholdValues(M* m, S* s)
{
    // Giving either k1 or k2 selects this branch, and the missing one gets a fixed default: k2
    // -0.05 alone is paired with k1 0.53.
    if (B4SOIgiven<&M::k1>(m) || B4SOIgiven<&M::k2>(m)) {
        if (!B4SOIgiven<&M::k1>(m)) {
            std::printf("Warning: k1 should be specified with k2.\n");
            s->k1 = 0.53;
        }
        if (!B4SOIgiven<&M::k2>(m)) {
            std::printf("Warning: k2 should be specified with k1.\n");
            s->k2 = -0.0186;
        }
        // given and names run in parallel under one index, so a new entry needs both lists and the
        // loop bound changed.
        const bool given[] = { B4SOIgiven<&M::xt>(m), B4SOIgiven<&M::vbx>(m), B4SOIgiven<&M::vbm>(m),
            B4SOIgiven<&M::gamma1>(m), B4SOIgiven<&M::gamma2>(m) };
        const char* names[] = { "xt", "vbx", "vbm", "gamma1", "gamma2" };
        for (int k = 0; k < 5; k++) {
            if (given[k])
                std::printf("Warning: %s is ignored because k1 or k2 is given.\n", names[k]);
        }
    } else {
        if (!B4SOIgiven<&M::vbx>(m)) {
            const double c = m->mtrlmod == 0 ? 0.00077348 : 8.01095e-20 * 1.0e6 / m->epssub;
            // With nch 1.7e17, xt 1.55e-7, phi 0.8 and mtrlmod 0, the product is about 3.16 and
            // vbx about -2.36.
            s->vbx = s->phi - c * s->nch * s->xt * s->xt;
        }
        // Given and computed values alike are made non-positive, so phi - vbx and phi - vbm are at
        // least phi and their roots exist.
        if (s->vbx > 0.0)
            s->vbx = -s->vbx;
        if (s->vbm > 0.0)
            s->vbm = -s->vbm;
        if (!B4SOIgiven<&M::gamma1>(m))
            s->gamma1 = std::sqrt(s->nch) * m->bodyEffect / m->cox;
        if (!B4SOIgiven<&M::gamma2>(m))
            s->gamma2 = std::sqrt(s->nsub) * m->bodyEffect / m->cox;
        const double t0 = s->gamma1 - s->gamma2;
        const double t1 = std::sqrt(s->phi - s->vbx) - s->sqrtPhi;
        const double t2 = std::sqrt(s->phi * (s->phi - s->vbm)) - s->phi;
        // k2 comes first because k1 is derived from it. Equal gammas make t0 zero, which leaves k2
        // 0 and k1 equal to gamma2.
        s->k2 = t0 * t1 / (2.0 * t2 + s->vbm);
        s->k1 = s->gamma2 - 2.0 * s->k2 * std::sqrt(s->phi - s->vbm);
    }
    // The floor of 1e-8 keeps the divisor positive when a negative k1w2 outweighs weff.
    s->k1eff = s->k1 * (1.0 + s->k1w1 / std::max(s->weff + s->k1w2, 1.0e-8));
    // vfb and vth0 are derived from each other, and this order covers every case: with both given
    // neither changes, and with neither given vfb is -1 and vth0 follows from it.
    if (!B4SOIgiven<&M::vfb>(m)) {
        s->vfb = B4SOIgiven<&M::vth0>(m) ? m->type * s->vth0 - s->phi - s->k1eff * s->sqrtPhi : -1.0;
    }
    if (!B4SOIgiven<&M::vth0>(m))
        s->vth0 = m->type * (s->vfb + s->phi + s->k1eff * s->sqrtPhi);
    s->k1ox = s->k1eff * m->tox / m->toxm;
    const double f = m->mtrlmod == 0 ? 3.000000289592089 * m->tox : m->epssub / (m->epsratio * SOI_EPS0) * m->tox;
    const double lt0 = std::sqrt(f * s->Xdep0);
    double e = std::exp(-0.5 * s->dsub * s->leff / lt0);
    // Fades to zero as leff grows; e 0.1 gives 0.12. thetaRout repeats the form with drout and so
    // tends to pdiblc2 for long channels.
    s->theta0vb0 = e + 2.0 * e * e;
    e = std::exp(-0.5 * s->drout * s->leff / lt0);
    s->thetaRout = s->pdiblc1 * (e + 2.0 * e * e) + s->pdiblc2;
    s->dvtp2factor = s->dvtp2 / std::pow(s->leff, s->dvtp3);
}

// Step 15: the stress factors of the set.
void B4SOIstressValues(M* m, const I* here, S* s)
{
    // The reset is written to the model itself, so the next set built from it sees 0 and does not
    // warn again.
    if (m->wlod < 0.0) {
        std::fprintf(stderr, "Warning: WLOD = %g is less than 0. Set to 0.0\n", m->wlod);
        m->wlod = 0.0;
    }
    const double l = here->l;
    const double w = here->w / here->nf + m->wlod;
    const double lu = std::pow(l, m->llodku0);
    const double wu = std::pow(w, m->wlodku0);
    s->ku0Factor = 1.0 + m->lku0 / lu + m->wku0 / wu + m->pku0 / (lu * wu);
    const double lv = std::pow(l, m->llodvth);
    const double wv = std::pow(w, m->wlodvth);
    const double x = 1.0 + m->lkvth0 / lv + m->wkvth0 / wv + m->pkvth0 / (lv * wv);
    // A smooth magnitude that cannot reach zero: x 0 gives about 3.2e-5, and x 1 stays practically
    // 1.
    s->kvth0Factor = std::sqrt(x * x + 1.0e-9);
    s->ku0TempFactor = (1.0 + m->tku0 * m->tempDelta) * s->ku0Factor + 1.0e-9;
    s->stressRefSum = 1.0 / (m->sbref + 0.5 * l) + 1.0 / (m->saref + 0.5 * l);
    // Divides by ku0TempFactor, so that value has to be ready first.
    s->stressRefRatio = m->ku0 / s->ku0TempFactor * s->stressRefSum;
}

} // namespace

// Fills the set that here->sizeParams already points to. An error return leaves it partly filled.
// The model is not const because the stress step may reset wlod.
ErrorCode B4SOIbuildSize(M* m, I* here)
{
    S* s = here->sizeParams;
    if (ErrorCode error = B4SOIgeometry(m, here, s))
        return error;
    B4SOIsizeValues(m, here, s);
    if (B4SOIcheckModel(m, here))
        return B4SOIfatal("Fatal error(s) detected during B4SOIV3 parameter checking for %s in model %s", here, m);
    s->cgdoEff = (m->cgdo + s->cf) * s->wdiodCV;
    s->cgsoEff = (m->cgso + s->cf) * s->wdiosCV;
    s->cgeoEff = m->cgeo * s->leffCV * here->nf;
    // A given gamma1 replaces nch only if nch was not given, and quadratically: twice the gamma1
    // means four times the nch. It stands before the junction step, which takes phi and Xdep0 from
    // nch; acde was already scaled with the earlier value.
    if (!B4SOIgiven<&M::nch>(m) && B4SOIgiven<&M::gamma1>(m))
        s->nch = 3.021e22 * (m->cox * s->gamma1) * (m->cox * s->gamma1);
    // Has to run before the threshold step, which reads phi, sqrtPhi and Xdep0 from the set.
    B4SOIjunctionValues(m, here, s);
    B4SOIthresholdValues(m, s);
    B4SOIstressValues(m, here, s);
    return ERR_OK;
}
