// The B4SOI instance temperature values, right after the instance found
// or made its size set, in this order: the stress effect, delvto, the
// source and drain bottom terms, the series conductances, the overlaps,
// the bipolar transport values, the physical oxide thickness, the
// zero-bias flat band, the gate and body-network conductances, the Debye
// term and the overdrive at threshold of mobmod 4.
//
// The stress reference sum stays the set's (no instance without stress
// parameters zeroes it, so sharers agree in any list order), and the
// bottom-curve coefficients are the instance's own (they follow its as and
// ad), from the least capacitance of the set's own nsub; only the
// transition voltage is the set's.
#include "devices/soi/b4soi/b4soi_temp.h"
#include "devices/soi/common/soi_exp.h"

#include "devices/soi/common/soi_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;
using S = B4SOIsizeParams;

// e + 2 e^2 of a short-channel exponent, the floor when it is -100 or less.
double B4SOItheta(double exponent)
{
    if (exponent <= -100.0)
        return SOI_EXP_MIN;
    // An exponent of -1 gives 0.368 + 2 * 0.135 = 0.639.
    const double e = std::exp(exponent);
    return e + 2.0 * e * e;
}

// Step 1.
void B4SOIstress(const M* m, I* here, const S* s)
{
    const double l = here->l;
    // A single finger needs only sa and sb; with several, the finger spacing sd enters the sums
    // and must be positive too.
    const bool stressed
        = here->sa > 0.0 && here->sb > 0.0 && (here->nf == 1.0 || (here->nf > 1.0 && here->sd > 0.0));
    // The size set's values are copied on every pass, so nothing from an earlier pass survives.
    // The zero stressInv also tells B4SOIdeviceTemperature to leave out the stress.
    if (!stressed) {
        here->u0temp = s->u0temp;
        here->vsattemp = s->vsattemp;
        here->vth0 = s->vth0;
        here->k2 = s->k2;
        here->eta0 = s->eta0;
        here->stressInv = 0.0;
        here->kvsat = 0.0;
        return;
    }
    // The limit is applied to a local copy and stored in the instance; the model keeps its own
    // value, so each stressed instance warns again.
    double kvsat = m->kvsat;
    if (kvsat < -1.0) {
        std::fprintf(stderr, "Warning: KVSAT = %g is too small; Reset to -1.0.\n", m->kvsat);
        kvsat = -1.0;
    } else if (kvsat > 1.0) {
        std::fprintf(stderr, "Warning: KVSAT = %g is too big; Reset to 1.0.\n", m->kvsat);
        kvsat = 1.0;
    }
    here->kvsat = kvsat;
    double inv = 0.0;
    // The loop averages the inverse distance from mid-channel to each edge over the fingers. With
    // nf = 2 and sa, sb, sd and l all 1, each side gives 1 / (2 * 1.5) + 1 / (2 * 3.5) = 0.476,
    // together 0.952.
    const int fingers = static_cast<int>(here->nf);
    for (int i = 0; i < fingers; i++) {
        inv += 1.0 / (here->nf * (here->sa + 0.5 * l + i * (here->sd + l)));
        inv += 1.0 / (here->nf * (here->sb + 0.5 * l + i * (here->sd + l)));
    }
    here->stressInv = inv;
    // Mobility and velocity scale by ratios to the reference stress, while threshold, k2 and eta0
    // shift by the difference; an instance at the reference keeps the set's values. With rho = 0.1
    // and rhoRef = 0.05 the mobility rises by the factor 1.1 / 1.05 = 1.048.
    const double rho = m->ku0 / s->ku0TempFactor * inv;
    const double rhoRef = s->stressRefRatio;
    here->u0temp = (1.0 + rho) / (1.0 + rhoRef) * s->u0temp;
    here->vsattemp = (1.0 + kvsat * rho) / (1.0 + kvsat * rhoRef) * s->vsattemp;
    const double d = inv - s->stressRefSum;
    here->vth0 = s->vth0 + m->kvth0 / s->kvth0Factor * d;
    here->k2 = s->k2 + m->stk2 / std::pow(s->kvth0Factor, m->lodk2) * d;
    here->eta0 = s->eta0 + m->steta0 / std::pow(s->kvth0Factor, m->lodeta0) * d;
}

// Step 3: the source and drain bottom terms and the sidewalls.
void B4SOIbottomTerms(const M* m, I* here, S* s)
{
    here->csbox = m->cbox * here->as;
    here->csmin = s->csdmin * here->as;
    here->cdbox = m->cbox * here->ad;
    here->cdmin = s->csdmin * here->ad;
    // The sign of the substrate doping against the channel type decides which of the two voltages
    // starts the transition and which bottom capacitance is subtracted from the other.
    const bool accumulates = (s->nsub > 0.0 && m->type > 0) || (s->nsub < 0.0 && m->type < 0);
    const double t0 = accumulates ? s->vsdth - s->vsdfb : s->vsdfb - s->vsdth;
    const double vref = accumulates ? s->vsdfb : s->vsdth;
    // The transition voltage lies the fraction asd of the way between the two voltages: -1 and 1
    // with asd = 0.3 give -0.4. It depends on set and model values alone, so sharers write the
    // same number.
    s->sdt1 = vref + m->asd * t0;
    const double ts = accumulates ? here->csbox - here->csmin : here->csmin - here->csbox;
    const double td = accumulates ? here->cdbox - here->cdmin : here->cdmin - here->cdbox;
    // The two coefficients split ts at the transition: st2 * (asd * t0)^2 is asd * ts and st3 *
    // ((1 - asd) * t0)^2 is the remainder. This needs t0 other than 0 and asd other than 0 and 1.
    here->st2 = ts / (t0 * t0) / m->asd;
    here->st3 = ts / (t0 * t0) / (1.0 - m->asd);
    here->dst2 = td / (t0 * t0) / m->asd;
    here->dst3 = td / (t0 * t0) / (1.0 - m->asd);
    here->qseOffset = (1.0 + m->asd) * t0 * ts / 3.0 - (accumulates ? here->csmin * s->vsdfb : here->csbox * s->vsdth);
    here->qdeOffset = (1.0 + m->asd) * t0 * td / 3.0 - (accumulates ? here->cdmin * s->vsdfb : here->cdbox * s->vsdth);
    const double sidewall = std::log(1.0 + m->tsi / m->tbox) * m->csdesw;
    // The edge along the channel does not count, so the width is taken off the perimeter; a
    // perimeter no longer than the width gives 0.
    here->csesw = here->ps - here->w > 0.0 ? sidewall * (here->ps - here->w) : 0.0;
    here->cdesw = here->pd - here->w > 0.0 ? sidewall * (here->pd - here->w) : 0.0;
    here->phi = s->phi;
}

// Step 6.
void B4SOIbipolar(M* m, S* s)
{
    // The floor keeps the divisions by ln finite. It is written to the model and so holds for its
    // other instances too.
    if (m->ln < 1.0e-15)
        m->ln = 1.0e-15;
    s->arfabjt = SOIdexp(-0.5 * (s->leff / m->ln) * (s->leff / m->ln));
    const double t = s->lbjt0 * (1.0 / m->ln + 1.0 / s->leff);
    s->lratio = std::pow(t, s->nbjt);
    s->lratiodif = 1.0 + m->ldif0 * std::pow(t, m->ndif);
    s->vearly = std::max(s->vabjt + s->aely * s->leff, 1.0);
}

// The subthreshold swing factor n from the short-channel theta.
double B4SOIswing(const M* m, const S* s, double theta)
{
    const double x = (s->nfactor * m->epssub / s->Xdep0 + theta * s->cdsc + s->cit) / m->cox;
    // The second form takes over where 1 + x would run towards zero. Both give 0.5 at x = -0.5,
    // and below that the factor falls only towards 3/8, so it stays positive.
    return x < -0.5 ? (1.0 + 3.0 * x) / (3.0 + 8.0 * x) : 1.0 + x;
}

// Step 7: the physical oxide thickness.
void B4SOIphysicalOxide(M* m, const I* here, const S* s)
{
    if (m->mtrlmod == 0) {
        m->toxp = m->tox - m->dtoxcv;
        return;
    }
    const int type = m->type;
    const double ni = m->ni;
    const double vtmE = 8.617087e-05 * m->tempeot;
    const double vbiE = vtmE * std::log(1.0e20 * s->nch / (ni * ni));
    const double phiE = 2.0 * vtmE * std::log(s->nch / ni);
    const double vgs = type * m->vddeot;
    const double epsg = m->epsrgate * 8.85418e-12;
    double vgsEff = vgs;
    // Gate depletion counts only for a gate doping inside this window and a gate voltage above
    // flat band plus surface potential; the epsg test keeps t1 from being a zero divisor.
    if (s->ngate > 1.0e18 && s->ngate < 1.0e25 && vgs > phiE + here->vfb && epsg != 0.0) {
        const double t1 = 1.0e6 * SOI_CHARGE * epsg * s->ngate / (m->cox * m->cox);
        const double t8 = vgs - phiE - here->vfb;
        const double t4 = std::sqrt(1.0 + 2.0 * t8 / t1);
        const double t2 = t1 * (t4 - 1.0);
        const double t3 = 0.5 * t2 * t2 / t1;
        const double t7 = 1.12 - t3 - 0.05;
        // This smoothly holds the depletion drop t3 below 1.12 V: a t3 of 0.1 lowers vgs by about
        // 0.095.
        vgsEff = vgs - (1.12 - 0.5 * (t7 + std::sqrt(t7 * t7 + 0.224)));
    }
    const double lt = m->factor1 * s->sqrtXdep0;
    const double theta = B4SOItheta(-0.5 * s->dvt1 * m->leffeot / lt);
    const double thetaW = B4SOItheta(-0.5 * s->dvt1w * m->weffeot * m->leffeot / lt);
    const double n = B4SOIswing(m, s, theta);
    // For a positive dvtp0 the logarithm is negative, so subtracting dits raises the threshold;
    // dvtp0 at half of leffeot gives log(0.5) = -0.693.
    const double dits = s->dvtp0 > 0.0 ? n * vtmE * std::log(m->leffeot / (m->leffeot + 2.0 * s->dvtp0)) : 0.0;
    const double sqrtPhiE = std::sqrt(phiE);
    const double vth = type * here->vth0 + std::sqrt(1.0 + s->lpeb / m->leffeot) * sqrtPhiE * (s->k1ox - s->k1eff)
        - s->dvt0 * theta * (vbiE - phiE) - s->dvt0w * thetaW * (vbiE - phiE) + s->k3 * phiE * m->eot / (s->w0 + m->weffeot)
        + (std::sqrt(1.0 + s->lpe0 / m->leffeot) - 1.0) * s->k1ox * sqrtPhiE
        + (s->kt1l / m->leffeot + s->kt1) * (m->tempeot / m->tnom - 1.0) - dits;
    const double vgst = vgsEff - vth;
    const double nv = n * vtmE;
    double vgsteff;
    // The outer two branches are the limits of the general formula and avoid overflowing
    // exponentials. Far above threshold, log(1 + exp(x)) approaches x, mstar cancels and vgst
    // itself is left.
    if (s->mstar * vgst / nv > 100.0) {
        vgsteff = vgst;
    } else {
        const double t9 = (s->voff - (1.0 - s->mstar) * vgst) / nv;
        if (t9 > 100.0)
            vgsteff = vtmE * s->cdep0 / m->cox * std::exp((vgst - s->voff) / nv);
        else
            vgsteff = nv * std::log(1.0 + std::exp(s->mstar * vgst / nv))
                / (s->mstar + n * (m->cox / s->cdep0) * std::exp(t9));
    }
    const double v = vgsteff + std::max(4.0 * (type * here->vth0 - here->vfb - phiE), 0.0);
    double toxp = m->eot;
    // The thickness depends on the field it sets, so it is iterated from eot. At most five passes
    // run, and the last value is kept even if it has not settled.
    for (int step = 0; step < 5; step++) {
        const double next
            = m->eot - m->ados * 1.9e-9 * (3.9 / m->epsrsub) / (1.0 + std::pow(v / (toxp * 2.0e8), 0.7 * m->bdos));
        const bool settled = std::fabs(next - toxp) <= 1.0e-12;
        toxp = next;
        if (settled)
            break;
    }
    m->toxp = toxp;
}

// Step 8: the body charge constant and the zero-bias flat band.
void B4SOIzeroBiasFlatBand(const M* m, I* here, S* s)
{
    const double delta = m->tempDelta;
    s->qsi = SOI_CHARGE * 1.0e6 * m->nch * (1.0 + s->lpe0 / s->leff) * m->tsi;
    const double lt = m->factor1 * s->sqrtXdep0;
    const double theta1 = B4SOItheta(-0.5 * s->dvt1 * s->leff / lt);
    const double thetaW1 = B4SOItheta(-0.5 * s->dvt1w * s->weff * s->leff / lt);
    // The set's value uses the set's own vth0, without delvto; the instance's shift is added to
    // its own copy only, so it does not reach other instances sharing the set.
    s->vfbzb = (std::sqrt(1.0 + s->lpe0 / s->leff) - 1.0) * s->k1ox * s->sqrtPhi + (s->kt1l / s->leff + s->kt1) * delta
        + m->type * s->vth0 - s->dvt0w * thetaW1 * (s->vbi - s->phi) - s->dvt0 * theta1 * (s->vbi - s->phi)
        + s->k3 * s->phi * m->toxp / (s->w0 + s->weff) - s->phi - s->sqrtPhi * s->k1;
    here->vfbzb = s->vfbzb + m->type * here->delvto;
    // The flat band of the source/drain overlap (gate-edge tunnelling, the
    // series resistances and, with mtrlmod, GIDL).
    if (m->mtrlmod != 0) {
        // The Fermi shift is held to half the gap. With eg0 = 1.12, vtm0 = 0.02585 and nsd / ni =
        // 6.9e9 the logarithm term is 0.586, so 0.56 is used.
        const double half = 0.5 * m->eg0;
        s->vfbsd = m->phig - (half + m->easub - m->type * std::min(half, m->vtm0 * std::log(s->nsd / m->ni)));
    } else {
        s->vfbsd = s->ngate > 0.0 ? m->vtm0 * std::log(s->ngate / s->nsd) : 0.0;
    }
}

// Steps 9 and 10.
void B4SOIconductances(const M* m, I* here, const S* s)
{
    // The effective width is divided by three and by the contacts and segments. With rshg = 5, no
    // xgw, weff = 3 um, l - xgl = 0.1 um and all counts 1, the result is 50 ohms.
    const double rg = m->rshg * (m->xgw + s->weff / (3.0 * m->ngcon * here->nseg))
        / ((here->l - m->xgl) * m->ngcon * here->nf);
    if (rg > 0.0) {
        here->gateElectrodeConductance = 1.0 / rg;
    } else {
        here->gateElectrodeConductance = 1.0e3;
        if (here->rgatemod != 0)
            std::printf("Warning: The gate conductance reset to 1.0e3 mho.\n");
    }
    if (here->rbodymod != 0) {
        // A resistance below 0.001 ohm is treated as a short with a finite conductance of 1000; 50
        // ohms gives 0.02 plus gbmin.
        here->bodyDrainConductance = here->rbdb >= 0.001 ? 1.0 / here->rbdb + m->gbmin : 1000.0;
        here->bodySourceConductance = here->rbsb >= 0.001 ? 1.0 / here->rbsb + m->gbmin : 1000.0;
    }
}

// Step 12: the overdrive at threshold of mobmod 4.
void B4SOIthresholdOverdrive(const M* m, I* here, const S* s)
{
    const double lt = m->factor1 * s->sqrtXdep0;
    const double x = s->dvt1 * s->leff / lt;
    double theta;
    if (x < 100.0) {
        const double e = std::exp(x);
        // The small term keeps the denominator above zero when x is 0 and e is 1; x = 2 gives
        // about 0.181. From x = 100 on, a constant replaces the exponential.
        theta = e / ((e - 1.0) * (e - 1.0) + 2.0 * e * SOI_EXP_MIN);
    } else {
        theta = 3.7200759757663865e-44;
    }
    const double n = B4SOIswing(m, s, theta);
    const double exponent = s->voff / (n * m->vtm0);
    const double g = exponent < -100.0 ? SOI_EXP_MIN : exponent > 100.0 ? SOI_EXP_MAX : std::exp(exponent);
    // This is the general vgsteff formula of B4SOIphysicalOxide at vgst = 0, where log(1 + exp(0))
    // is log(2), taken at vtm0.
    here->vgsteffvth = std::log(2.0) * n * m->vtm0 / (s->mstar + n * (m->cox / s->cdep0) * g);
}

} // namespace

// The order matters: the stress step sets vth0, k2 and eta0 afresh, and later steps read them
// along with the shifted vfb.
void B4SOIinstanceTemp(M* m, I* here)
{
    S* s = here->sizeParams;
    B4SOIstress(m, here, s);
    here->k2ox = here->k2 * m->tox / m->toxm;
    // Adding in place is right only because B4SOIstress has just assigned vth0 in both of its
    // branches; otherwise delvto would pile up with every temperature pass.
    here->vth0 += here->delvto;
    here->vfb = s->vfb + here->delvto * m->type;
    B4SOIbottomTerms(m, here, s);
    here->drainConductance = here->nrd * m->rsh > 0.0 ? 1.0 / (here->nrd * m->rsh) : 0.0;
    here->sourceConductance = here->nrs * m->rsh > 0.0 ? 1.0 / (here->nrs * m->rsh) : 0.0;
    here->cgso = s->cgsoEff;
    here->cgdo = s->cgdoEff;
    B4SOIbipolar(m, s);
    // The oxide step must come before the flat-band step, whose k3 term reads toxp.
    B4SOIphysicalOxide(m, here, s);
    B4SOIzeroBiasFlatBand(m, here, s);
    B4SOIconductances(m, here, s);
    s->ldeb = std::sqrt(m->vtm0 * m->epssub / (s->nch * SOI_CHARGE * 1.0e6)) / 3.0;
    const double f = m->type == 1 ? 2.0 : 2.5;
    // delvto cancels in this difference, since vth0 and vfb both carry it; a negative result is
    // cut to 0.
    here->vtfbphi2 = std::max(0.0, f * (m->type * here->vth0 - here->vfb - s->phi));
    if (m->mobmod == 4)
        B4SOIthresholdOverdrive(m, here, s);
}
