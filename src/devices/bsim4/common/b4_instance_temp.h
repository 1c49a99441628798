// The per-instance steps of the BSIM4 4.5 and 4.6 temperature pass, after
// the instance's size record: layout stress, well proximity, threshold and
// flat band, the body-bias limit, the body and gate resistances, the
// junction perimeters, areas and series resistances, the junction
// linearisation points and (4.6) the trap-assisted tunnelling currents,
// the mobmod 3 subthreshold factor and the physical oxide from eot.
// Messages go to the standard error stream unless said otherwise.
#pragma once

#include "devices/bsim4/common/b4_constants.h"
#include "devices/bsim4/common/b4_geometry.h"
#include "devices/bsim4/common/b4_pass.h"
#include "devices/bsim4/common/b4_tables.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace b4_instance_temp_detail {

// The stress model applies: both distances to the poly positive, and one
// finger or several with a positive finger distance.
template <class I> bool B4stressOn(const I* here)
{
    return here->sa > 0.0 && here->sb > 0.0 && (here->nf == 1.0 || (here->nf > 1.0 && here->sd > 0.0));
}

// Step 1.
template <class K>
void B4layoutStress(const typename K::Model* m, typename K::Instance* here, const typename K::Size* s)
{
    // The base values are reloaded from the size record before the early return, because the later
    // steps change vth0, k2 and u0temp in place. Without the reload a second pass would add its
    // shifts on top of the first.
    here->u0temp = s->u0temp;
    here->vth0 = s->vth0;
    here->vsattemp = s->vsattemp;
    here->eta0 = s->eta0;
    here->k2 = s->k2;
    if (!B4stressOn(here))
        return;
    // The clamp works on a local copy, so the model's kvsat stays as given and the warning comes
    // again for the next stressed instance.
    double kvsat = m->kvsat;
    if (kvsat < -1.0) {
        std::fprintf(stderr, "Warning: KVSAT = %g is too small; -1.0 is used.\n", m->kvsat);
        kvsat = -1.0;
    }
    if (kvsat > 1.0) {
        std::fprintf(stderr, "Warning: KVSAT = %g is too big; 1.0 is used.\n", m->kvsat);
        kvsat = 1.0;
    }
    const double ldrn = here->l, nf = here->nf;
    double invSa = 0.0, invSb = 0.0;
    // Finger i lies i gate pitches further from one diffusion edge, and the inverse distances to
    // the gate centre are averaged over the fingers. With sa 0.2, l 0.1, sd 0.15 and nf 2 the
    // distances are 0.25 and 0.5, so invSa is (4 + 2) / 2 = 3.
    for (int i = 0; i < nf; i++) {
        const double t0 = 1.0 / nf / (here->sa + 0.5 * ldrn + i * (here->sd + ldrn));
        const double t1 = 1.0 / nf / (here->sb + 0.5 * ldrn + i * (here->sd + ldrn));
        invSa += t0;
        invSb += t1;
    }
    const double invOdEff = invSa + invSb;
    const double rho = m->ku0 / s->ku0Temp * invOdEff;
    // The stress effect is taken relative to the reference layout: an instance whose rho equals
    // rhoRef keeps the size record's mobility and saturation velocity.
    here->u0temp = s->u0temp * (1.0 + rho) / (1.0 + s->rhoRef);
    here->vsattemp = s->vsattemp * (1.0 + kvsat * rho) / (1.0 + kvsat * s->rhoRef);
    // The threshold, k2 and eta0 shifts grow linearly with this difference and vanish when the
    // instance has the reference's inverse distance. k2 and eta0 scale the geometry term by their
    // own exponents.
    const double odOffset = invOdEff - s->invOdRef;
    here->vth0 = s->vth0 + m->kvth0 / s->kvth0Geom * odOffset;
    here->k2 = s->k2 + m->stk2 / std::pow(s->kvth0Geom, m->lodk2) * odOffset;
    here->eta0 = s->eta0 + m->steta0 / std::pow(s->kvth0Geom, m->lodeta0) * odOffset;
}

// The format must take exactly one double; the negative value is printed before it is cleared.
inline void B4notNegativeScatter(double* value, const char* format)
{
    if (*value < 0.0) {
        std::printf(format, *value);
        *value = 0.0;
    }
}

// Step 2.
template <class K>
void B4wellProximity(const typename K::Model* m, typename K::Instance* here, const typename K::Size* s)
{
    if (m->wpemod == 0.0)
        return;
    using I = typename K::Instance;
    // One given scattering value is enough to stop the derivation from sc; the others then keep
    // what the instance holds.
    const bool anyOfThree = B4instanceGiven<K, &I::sca>(here) || B4instanceGiven<K, &I::scb>(here) || B4instanceGiven<K, &I::scc>(here);
    if (!anyOfThree) {
        if (B4instanceGiven<K, &I::sc>(here) && here->sc > 0.0) {
            // The width of one finger; with nf 0 the whole width is used, which avoids a division
            // by zero.
            const double wdrn = here->nf != 0.0 ? here->w / here->nf : here->w;
            const double sc = here->sc, scref = m->scref;
            const double t1 = sc + wdrn;
            // Each of the three values is the mean over the finger width, from sc to sc + wdrn, of
            // a function of the distance x to the well edge: scref^2 / x^2 here, then x / scref
            // times exp(-10 x / scref) and exp(-20 x / scref). The integrals are written in closed
            // form. With sc, wdrn and scref all equal, sca is 1 / (1 * 2) = 0.5.
            here->sca = scref * scref / (sc * t1);
            here->scb = ((0.1 * sc + 0.01 * scref) * std::exp(-10.0 * sc / scref)
                            - (0.1 * t1 + 0.01 * scref) * std::exp(-10.0 * t1 / scref))
                / wdrn;
            here->scc = ((0.05 * sc + 0.0025 * scref) * std::exp(-20.0 * sc / scref)
                            - (0.05 * t1 + 0.0025 * scref) * std::exp(-20.0 * t1 / scref))
                / wdrn;
        } else if (K::v6) {
            std::printf("Warning: No WPE as none of SCA, SCB, SCC, SC is given and/or SC not positive.\n");
        }
    }
    // The clamps come after the derivation, so they cover given and derived values alike and the
    // weighted sum below starts from values that are not negative.
    if constexpr (K::v6) {
        B4notNegativeScatter(&here->sca, "Warning: SCA = %g is negative. Set to 0.0.\n");
        B4notNegativeScatter(&here->scb, "Warning: SCB = %g is negative. Set to 0.0.\n");
        B4notNegativeScatter(&here->scc, "Warning: SCC = %g is negative. Set to 0.0.\n");
        B4notNegativeScatter(&here->sc, "Warning: SC = %g is negative. Set to 0.0.\n");
    }
    // One weighted sum drives all three shifts. They are applied on top of the layout stress
    // results, so this step must follow that one.
    const double w = here->sca + m->web * here->scb + m->wec * here->scc;
    here->vth0 += s->kvth0we * w;
    here->k2 += s->k2we * w;
    // The mobility factor is cut at 0 so that it cannot turn the sign of u0temp: ku0we -0.5 with w
    // 3 gives 1 - 1.5 = -0.5, which becomes 0.
    double t3 = 1.0 + s->ku0we * w;
    if (t3 <= 0.0) {
        std::printf("Warning: ku0we = %g is negatively too high. Negative mobility! \n", K::v6 ? s->ku0we : t3);
        t3 = 0.0;
    }
    here->u0temp *= t3;
}

// Steps 3 to 5.
template <class K>
void B4thresholdValues(const typename K::Model* m, typename K::Instance* here, const B4PassTemps& t,
    const typename K::Size* s)
{
    const int polarity = m->polarity;
    here->vth0 += here->delvto;
    // Unlike vth0, vfb is assigned afresh from the size record, so nothing accumulates from an
    // earlier pass.
    here->vfb = s->vfb + polarity * here->delvto;
    // delvto enters both vth0 and vfb with the same polarity factor and cancels here, so the two
    // vtfbphi values do not depend on it.
    const double t3 = polarity * here->vth0 - here->vfb - s->phi;
    // For t3 0.3 this gives 0.6 with polarity 1 and 0.75 otherwise, while vtfbphi2 is 1.2 for
    // both. Negative results are cut to 0 below.
    here->vtfbphi1 = (polarity == 1 ? 2.0 : 2.5) * t3;
    here->vtfbphi2 = 4.0 * t3;
    if (here->vtfbphi1 < 0.0)
        here->vtfbphi1 = 0.0;
    if (here->vtfbphi2 < 0.0)
        here->vtfbphi2 = 0.0;
    if (here->k2 < 0.0) {
        // With a negative k2 the body-effect terms k1 * sqrt(phi - vbs) - k2 * vbs have a turning
        // point at vbs = phi - (k1 / (2 k2))^2. The limit is 0.9 of that, held between -30 and -3.
        // For k1 0.5, k2 -0.05 and phi 0.9, t0 is -5 and vbsc is 0.9 * (0.9 - 25) = -21.69.
        const double t0 = 0.5 * s->k1 / here->k2;
        here->vbsc = 0.9 * (s->phi - t0 * t0);
        if (here->vbsc > -3.0)
            here->vbsc = -3.0;
        else if (here->vbsc < -30.0)
            here->vbsc = -30.0;
    } else {
        // Without a negative k2 there is no such turning point, and a k2 of 0 must not reach the
        // division above, so the widest limit is taken.
        here->vbsc = -30.0;
    }
    // The more negative of the two limits wins, so vbm can widen the range but not narrow it.
    if (s->vbm < here->vbsc)
        here->vbsc = s->vbm;
    // k2ox and vfbzb use the instance's k2 and vth0, which must already hold the stress, well
    // proximity and delvto shifts.
    here->k2ox = here->k2 * t.toxe / m->toxm;
    here->vfbzb = polarity * here->vth0 + s->vfbzbFactor;
    here->cgsoEff = s->cgsoTotal;
    here->cgdoEff = s->cgdoTotal;
}

// A body resistance conductance: 1000 below 1 milliohm, else 1/r + gbmin.
inline double B4bodyConductance(double r, double gbmin)
{
    // The first branch also takes zero and negative resistances, so the division sees at least 1
    // milliohm. 50 ohm gives 0.02 + gbmin.
    return r < 1.0e-3 ? 1.0e3 : 1.0 / r + gbmin;
}

// Step 6.
template <class K>
void B4bodyResistances(const typename K::Model* m, typename K::Instance* here, const typename K::Size* s)
{
    // With rbodymod 0 the conductance fields are left as they were.
    if (here->rbodymod == 0)
        return;
    // 4.4 has no scalable body resistances: none given.
    int bodymode = 5;
    // The mode says how much of the network can be scaled: 1 only rbpb, 3 also rbps and rbpd, 5
    // all five. Lacking rbps0 or rbpd0 gives 1. Mode 5 needs, for source and drain each, at least
    // one of the x and y parameters.
    if (!B4givenIfAny<K, &B4model::rbps0>(m) || !B4givenIfAny<K, &B4model::rbpd0>(m))
        bodymode = 1;
    else if ((!B4givenIfAny<K, &B4model::rbsbx0>(m) && !B4givenIfAny<K, &B4model::rbsby0>(m)) || (!B4givenIfAny<K, &B4model::rbdbx0>(m) && !B4givenIfAny<K, &B4model::rbdby0>(m)))
        bodymode = 3;
    const double gbmin = m->gbmin;
    if (here->rbodymod == 2) {
        // The sizes go into the logarithm in micrometres, so a length or width of 1 um contributes
        // 0 and leaves the base value unscaled.
        const double lnl = std::log(s->leff * 1.0e6);
        const double lnw = std::log(s->weff * 1.0e6);
        const double lnnf = here->nf > 0.0 ? std::log(here->nf) : 0.0;
        auto q = [&](double p0, double pl, double pw, double pnf) {
            // This is p0 * L^pl * W^pw * nf^pnf in logarithmic form, and p0 must be positive for
            // the logarithm. With p0 50, L 2 um, pl -1 and the other exponents 0 it gives 25.
            return std::exp(std::log(p0) + pl * lnl + pw * lnw + pnf * lnnf);
        };
        // The x and y paths are two resistors side by side: 50 and 50 ohm give 25.
        auto parallel = [](double x, double y) { return x * y / (x + y); };
        if (bodymode == 5) {
            here->rbsb = parallel(q(m->rbsbx0, m->rbsdbxl, m->rbsdbxw, m->rbsdbxnf),
                q(m->rbsby0, m->rbsdbyl, m->rbsdbyw, m->rbsdbynf));
            // The drain side has its own base values but shares the scaling exponents of the
            // source side.
            here->rbdb = parallel(q(m->rbdbx0, m->rbsdbxl, m->rbsdbxw, m->rbsdbxnf),
                q(m->rbdby0, m->rbsdbyl, m->rbsdbyw, m->rbsdbynf));
        }
        if (bodymode == 3 || bodymode == 5) {
            here->rbps = q(m->rbps0, m->rbpsl, m->rbpsw, m->rbpsnf);
            here->rbpd = q(m->rbpd0, m->rbpdl, m->rbpdw, m->rbpdnf);
        }
        // rbpb is scaled in all three modes; the scaled values replace the instance's own, and the
        // conductances below are taken from them.
        here->rbpb = parallel(q(m->rbpbx0, m->rbpbxl, m->rbpbxw, m->rbpbxnf),
            q(m->rbpby0, m->rbpbyl, m->rbpbyw, m->rbpbynf));
    }
    here->grbpb = B4bodyConductance(here->rbpb, gbmin);
    // With rbodymod 1 the instance's five resistances are used as they stand, whatever bodymode
    // came out.
    if (here->rbodymod == 1 || bodymode == 5) {
        here->grbdb = B4bodyConductance(here->rbdb, gbmin);
        here->grbps = B4bodyConductance(here->rbps, gbmin);
        here->grbsb = B4bodyConductance(here->rbsb, gbmin);
        here->grbpd = B4bodyConductance(here->rbpd, gbmin);
    } else if (bodymode == 3) {
        // In mode 3 the two outer branches are left open except for gbmin, so the body current
        // passes through rbps, rbpd and rbpb.
        here->grbsb = here->grbdb = gbmin;
        here->grbps = B4bodyConductance(here->rbps, gbmin);
        here->grbpd = B4bodyConductance(here->rbpd, gbmin);
    } else {
        here->grbsb = here->grbdb = gbmin;
        // In mode 1 the source and drain body points are tied to the centre by 1000 mho, which
        // leaves rbpb as the resistance that counts.
        here->grbpd = here->grbps = 1.0e3;
    }
}

// Step 7.
template <class K>
void B4gateElectrode(const typename K::Model* m, typename K::Instance* here, const typename K::Size* s)
{
    const double lnew = here->l + m->xl;
    const double den = here->ngcon * here->nf * (lnew - m->xgl);
    // A zero ngcon also makes den zero, so the inner division by ngcon is not reached then. With
    // rshg 0.1, xgw 0, weffCJ 3 um, one contact, one finger and lnew - xgl 0.1 um, r is 0.1 * 1 /
    // 0.1 = 1 ohm.
    const double r = den != 0.0 ? m->rshg * (here->xgw + s->weffCJ / 3.0 / here->ngcon) / den : 0.0;
    if (r > 0.0) {
        here->grgeltd = 1.0 / r;
    } else {
        // Zero and negative resistances end here, for example when xgl exceeds lnew. The value is
        // set for any rgatemod, but the message appears only when a gate resistance model is on.
        here->grgeltd = 1.0e3;
        if (here->rgatemod != 0)
            std::printf("Warning: The gate conductance reset to 1.0e3 mho.\n");
    }
}

// Step 8, one side: the given perimeter (less the gate edges unless
// permod 0) or the layout's.
template <class K>
double B4perimeter(const typename K::Model* m, const typename K::Instance* here, const typename K::Size* s, bool given,
    double value, double layout, const char* negativeText)
{
    // The 4.5 forms return the value as computed, which can be negative once the gate edges are
    // taken off; the 4.6 forms below floor it at 0.
    if constexpr (!K::v6) {
        if (!given)
            return layout;
        return m->permod == 0 ? value : value - s->weffCJ * here->nf;
    }
    double p;
    if (!given) {
        p = layout;
    } else if (value == 0.0) {
        p = 0.0;
    } else if (value < 0.0) {
        std::printf("%s", negativeText);
        p = 0.0;
    } else {
        // A given 4 um with weffCJ 1 um and two fingers leaves 2 um. A given 1 um would leave -1
        // um, which the last line turns into 0.
        p = m->permod == 0 ? value : value - s->weffCJ * here->nf;
    }
    return p < 0.0 ? 0.0 : p;
}

// Steps 8 and 9.
template <class K>
void B4junctionGeometry(const typename K::Model* m, typename K::Instance* here, const typename K::Size* s)
{
    using I = typename K::Instance;
    const B4Distances d = B4modelDistances(m);
    double ps = 0.0, pd = 0.0, as = 0.0, ad = 0.0;
    // One call works out the layout values for both sides; each is then used only where the
    // instance gives none of its own.
    BSIM4areaPerimeterGeo(here->nf, here->geomod, here->min, s->weffCJ, d.dmcg, d.dmci, d.dmdg, &ps, &pd, &as, &ad);
    here->pseff = B4perimeter<K>(m, here, s, B4instanceGiven<K, &I::ps>(here), here->ps, ps,
        "Warning: Source Perimeter is specified as negative, it is set to zero.\n");
    here->pdeff = B4perimeter<K>(m, here, s, B4instanceGiven<K, &I::pd>(here), here->pd, pd,
        "Warning: Drain Perimeter is specified as negative, it is set to zero\n");
    // A given area is taken as it stands, with no floor and no gate edge correction.
    here->aseff = B4instanceGiven<K, &I::as>(here) ? here->as : as;
    here->adeff = B4instanceGiven<K, &I::ad>(here) ? here->ad : ad;
    auto resistance = K::v6 ? RdseffGeo : RdseffGeoV4;
    auto conductance = [&](int prime, int terminal, bool squaresGiven, double squares, int side, const char* text) {
        // When the inner node is the terminal itself there is no series resistor, so the
        // conductance is 0 and no message is printed.
        if (prime == terminal)
            return 0.0;
        // Given squares take precedence over the geometry, even when they are 0. If neither source
        // yields a positive resistance, the fallback of 1000 mho applies. rsh 10 with 2 squares
        // gives 20 ohm, so 0.05 mho.
        double r = 0.0;
        if (squaresGiven)
            r = m->rsh * squares;
        else if (here->rgeomod > 0)
            resistance(here->nf, here->geomod, here->rgeomod, here->min, s->weffCJ, m->rsh, d.dmcg, d.dmci, d.dmdg,
                side, &r);
        if (r > 0.0)
            return 1.0 / r;
        std::printf("%s", text);
        return 1.0e3;
    };
    const int* t = here->header.terminalNodes;
    here->sourceConductance = conductance(here->sNodePrime, t[MOS_SOURCE_TERMINAL], B4instanceGiven<K, &I::nrs>(here), here->nrs,
        B4_SIDE_SOURCE, "Warning: Source conductance reset to 1.0e3 mho.\n");
    here->drainConductance = conductance(here->dNodePrime, t[MOS_DRAIN_TERMINAL], B4instanceGiven<K, &I::nrd>(here), here->nrd,
        B4_SIDE_DRAIN, "Warning: Drain conductance reset to 1.0e3 mho.\n");
}

// The linearisation points of one junction (step 10).
struct B4JunctionSide {
    double area, perimeter, bottom, sidewall, gateSidewall;
    double nj, ijthFwd, ijthRev, bv, xjbv;
    const char* revText;
    // These point into the instance, which lets one routine fill the source and the drain fields.
    // They must outlive the call to B4junctionPoints.
    double *xExpBV, *vjmFwd, *ivjmFwd, *slpFwd, *vjmRev, *ivjmRev, *slpRev;
};

inline void B4junctionPoints(const B4JunctionSide& j, double vtm, double weffCJnf, int diomod, bool v6)
{
    // The thermal voltage times the junction's emission coefficient, the scale of every
    // exponential below.
    const double nvtm = vtm * j.nj;
    double is;
    if (j.area > 0.0 || j.perimeter > 0.0)
        is = j.area * j.bottom + j.perimeter * j.sidewall + weffCJnf * j.gateSidewall;
    else if (v6)
        return;
    else
        is = 1.0e-14;
    // The currents below are divided by the saturation current, so a zero, negative or NaN value
    // leaves the outputs as they were.
    if (!(is > 0.0))
        return;
    auto xExp = [&] {
        const double x = j.bv / nvtm;
        *j.xExpBV = j.xjbv * (x > B4_EXP_THRESHOLD ? B4_MIN_EXP : std::exp(-x));
    };
    switch (diomod) {
    case 0: xExp(); break;
    // The voltage at which is * (exp(v / nvtm) - 1) reaches ijthFwd. For ijthFwd 0.1, a saturation
    // current of 1e-14 and nvtm 0.026, it is 0.026 * ln(1e13), about 0.78 V. The stored current is
    // the exponential term alone, ijthFwd + is.
    case 1:
        *j.vjmFwd = nvtm * std::log(1.0 + j.ijthFwd / is);
        *j.ivjmFwd = is * std::exp(*j.vjmFwd / nvtm);
        break;
    case 2: {
        // This must run first, because the breakdown term it stores enters the forward solution
        // below.
        xExp();
        const double x = *j.xExpBV;
        // With u = exp(v / nvtm), the current is * (u - x / u + x - 1) equals ijthFwd when u^2 -
        // t3 * u - x = 0. The next line takes the logarithm of the positive root.
        const double t3 = 1.0 + j.ijthFwd / is - x;
        *j.vjmFwd = nvtm * std::log(0.5 * (t3 + std::sqrt(t3 * t3 + 4.0 * x)));
        // From here the current at that voltage and its derivative are stored, so the curve can be
        // continued as a straight line.
        const double t4 = std::exp(*j.vjmFwd / nvtm);
        *j.ivjmFwd = is * (t4 - x / t4 + x - 1.0);
        *j.slpFwd = is * (t4 + x / t4) / nvtm;
        double t2 = j.ijthRev / is;
        // A reverse limit below the saturation current would put a negative number into the
        // logarithm, so it is replaced by 10 times that current. With xjbv 1 the point then lies
        // nvtm * ln(9) beyond -bv.
        if (t2 < 1.0) {
            t2 = 10.0;
            std::fprintf(stderr, "%s", j.revText);
        }
        *j.vjmRev = -j.bv - nvtm * std::log((t2 - 1.0) / j.xjbv);
        // The breakdown term at the limit; it works out to t2 - 1, so the stored current is t2
        // times the saturation current.
        const double t1 = j.xjbv * std::exp(-(j.bv + *j.vjmRev) / nvtm);
        *j.ivjmRev = is * (1.0 + t1);
        *j.slpRev = -is * t1 / nvtm;
        break;
    }
    default: std::printf("Specified dioMod = %d not matched\n", diomod);
    }
}

template <class K> void B4junctionLimits(const typename K::Model* m, typename K::Instance* h, const typename K::Size* s)
{
    // The whole gate edge of the junction, one effective width per finger. The areas and
    // perimeters come from B4junctionGeometry, which must have run before.
    const double wnf = s->weffCJ * h->nf;
    const B4JunctionSide source { h->aseff, h->pseff, m->sJctTempSatCurDensity, m->sJctSidewallTempSatCurDensity,
        m->sJctGateSidewallTempSatCurDensity, m->njs, m->ijthsfwd, m->ijthsrev, m->bvs, m->xjbvs,
        "Warning: ijthsrev too small and set to 10 times IsbSat.\n", &h->xExpBVS, &h->vjsmFwd, &h->ivjsmFwd,
        &h->sslpFwd, &h->vjsmRev, &h->ivjsmRev, &h->sslpRev };
    const B4JunctionSide drain { h->adeff, h->pdeff, m->dJctTempSatCurDensity, m->dJctSidewallTempSatCurDensity,
        m->dJctGateSidewallTempSatCurDensity, m->njd, m->ijthdfwd, m->ijthdrev, m->bvd, m->xjbvd,
        "Warning: ijthdrev too small and set to 10 times IdbSat.\n", &h->xExpBVD, &h->vjdmFwd, &h->ivjdmFwd,
        &h->dslpFwd, &h->vjdmRev, &h->ivjdmRev, &h->dslpRev };
    B4junctionPoints(source, m->vtm, wnf, m->diomod, K::v6);
    B4junctionPoints(drain, m->vtm, wnf, m->diomod, K::v6);
}

// Step 11.
template <class K>
void B4trapAssisted(typename K::Model* m, typename K::Instance* h, const B4PassTemps& t, const typename K::Size* s)
{
    // tempRatio is T / Tnom - 1, so at Tnom the factors stay as given. At a ratio of 0.1, njts 20
    // with tnjts 0.5 becomes 20 * 1.05 = 21. The model fields are recomputed from the unscaled
    // parameters, so repeating this for each instance does not compound.
    const double tr = t.tempRatio;
    m->njtsTemp = m->njts * (1.0 + m->tnjts * tr);
    m->njtsswTemp = m->njtssw * (1.0 + m->tnjtssw * tr);
    m->njtsswgTemp = m->njtsswg * (1.0 + m->tnjtsswg * tr);
    if constexpr (K::v6) {
        m->njtsdTemp = m->njtsd * (1.0 + m->tnjtsd * tr);
        m->njtsswdTemp = m->njtsswd * (1.0 + m->tnjtsswd * tr);
        m->njtsswgdTemp = m->njtsswgd * (1.0 + m->tnjtsswgd * tr);
        // The exponent is 0 at Tnom, where each current is simply its area or length times its
        // density, apart from the edge factor.
        const double t7 = t.eg0 / m->vtm * tr;
        // The clamp is written to the model, before the square root needs it, so later instances
        // find 0 and print no message.
        if (m->jtweff < 0.0) {
            m->jtweff = 0.0;
            std::fprintf(stderr, "TAT width dependence effect is negative. Jtweff is clamped to zero.\n");
        }
        // Narrow devices get a larger gate edge current: jtweff at a quarter of weffCJ gives 1 +
        // 0.5 = 1.5. The area and sidewall currents do not use it.
        const double edge = 1.0 + std::sqrt(m->jtweff / s->weffCJ);
        const double wnf = s->weffCJ * h->nf;
        h->sjctTempRevSatCur = h->aseff * B4limitedExp(m->xtss * t7) * m->jtss;
        h->djctTempRevSatCur = h->adeff * B4limitedExp(m->xtsd * t7) * m->jtsd;
        h->sswTempRevSatCur = h->pseff * B4limitedExp(m->xtssws * t7) * m->jtssws;
        h->dswTempRevSatCur = h->pdeff * B4limitedExp(m->xtsswd * t7) * m->jtsswd;
        h->sswgTempRevSatCur = wnf * B4limitedExp(m->xtsswgs * t7) * edge * m->jtsswgs;
        h->dswgTempRevSatCur = wnf * B4limitedExp(m->xtsswgd * t7) * edge * m->jtsswgd;
    }
    if constexpr (!K::v6) {
        // The 4.5 kind's tunnelling saturation currents: the same forms
        // without the jtweff edge factor (its perimeters may be negative).
        const double t7 = t.eg0 / m->vtm * tr;
        const double wnf = s->weffCJ * h->nf;
        h->sjctTempRevSatCur = h->aseff * B4limitedExp(m->xtss * t7) * m->jtss;
        h->djctTempRevSatCur = h->adeff * B4limitedExp(m->xtsd * t7) * m->jtsd;
        h->sswTempRevSatCur = h->pseff * B4limitedExp(m->xtssws * t7) * m->jtssws;
        h->dswTempRevSatCur = h->pdeff * B4limitedExp(m->xtsswd * t7) * m->jtsswd;
        h->sswgTempRevSatCur = wnf * B4limitedExp(m->xtsswgs * t7) * m->jtsswgs;
        h->dswgTempRevSatCur = wnf * B4limitedExp(m->xtsswgd * t7) * m->jtsswgd;
    }
}

// The subthreshold swing factor nz from tmp3.
inline double B4swingFactor(double tmp3)
{
    // The branches meet at -0.5, where both give 0.5. Below that the second form levels off
    // towards 3/8 instead of going through zero: -1 gives -2 / -5 = 0.4.
    return tmp3 >= -0.5 ? 1.0 + tmp3 : (1.0 + 3.0 * tmp3) / (3.0 + 8.0 * tmp3);
}

// Step 12 (4.6, mobmod 3).
template <class K>
void B4mobility3(const typename K::Model* m, typename K::Instance* h, const B4PassTemps& t, typename K::Size* s)
{
    const double theta0 = B4shortChannelFactor(s->dvt1 * s->leff / (m->factor1 * s->sqrtXdep0));
    const double tmp1 = t.epssub / s->xdep0;
    h->nstar = m->vtm / B4_CHARGE * (m->coxe + tmp1 + s->cit);
    const double nz = B4swingFactor((s->nfactor * tmp1 + s->cdsc * theta0 + s->cit) / m->coxe);
    const double t0 = nz * m->vtm;
    const double t2 = s->voffcbn / t0;
    double t3;
    // The exponential is replaced by fixed bounds outside the threshold, so an extreme voffcbn /
    // t0 cannot overflow it.
    if (t2 < -B4_EXP_THRESHOLD)
        t3 = m->coxe * B4_MIN_EXP / s->cdep0;
    else if (t2 > B4_EXP_THRESHOLD)
        t3 = m->coxe * B4_MAX_EXP / s->cdep0;
    else
        t3 = std::exp(t2) * m->coxe / s->cdep0;
    // ln(2) is ln(1 + exp(0)), the numerator of the effective overdrive with the gate at
    // threshold. The result is written to the shared size record; it depends only on model and
    // size values, so instances of one size store the same number.
    s->vgsteffVth = t0 * std::log(2.0) / (s->mstar + t3 * nz);
}

// Step 13 (4.6, mtrlmod 1): the physical oxide thickness from eot at vddeot.
template <class K>
void B4oxideFromEot(typename K::Model* m, typename K::Instance* h, const B4PassTemps& t, const typename K::Size* s)
{
    if constexpr (K::v47) {
        // 4.7 with mtrlcompatmod keeps the toxp of the model pass.
        if (m->mtrlcompatmod != 0)
            return;
    }
    const int polarity = m->polarity;
    // The thermal voltage here is that of tempeot, the temperature at which eot is specified, not
    // that of the pass.
    const double vtm0eot = B4_KB_Q * m->tempeot;
    const double ni2 = t.ni * t.ni;
    const double vbieot = vtm0eot * std::log(s->nsd * s->ndep / ni2);
    const double phieot = vtm0eot * std::log(s->ndep / t.ni) + s->phin + 0.4;
    const double tmp2 = h->vfb + phieot;
    const double vddeot = polarity * m->vddeot;
    double vgsEff = vddeot;
    // Gate depletion is counted only for doping within these bounds and a bias above flat band
    // plus phieot. An epsrgate of 0 is excluded because t1 would be 0 and is divided by.
    if (s->ngate > 1.0e18 && s->ngate < 1.0e25 && vddeot > tmp2 && m->epsrgate != 0.0) {
        const double t1 = B4_Q_1E6 * m->epsrgate * B4_EPS0 * s->ngate / (m->coxe * m->coxe);
        const double t8 = vddeot - tmp2;
        const double t4 = std::sqrt(1.0 + 2.0 * t8 / t1);
        // t2 solves t2 + t2^2 / (2 t1) = t8. Written this way it avoids subtracting nearly equal
        // numbers when t8 is small; t3 is then the voltage lost in the gate.
        const double t2 = 2.0 * t8 / (t4 + 1.0);
        const double t3 = 0.5 * t2 * t2 / t1;
        // A smooth cap keeps the loss t5 below 1.12. With t3 0, t7 is 1.07 and t6 is sqrt(1.3689)
        // = 1.17, so t5 is exactly 0.
        const double t7 = 1.12 - t3 - 0.05;
        const double t6 = std::sqrt(t7 * t7 + 0.224);
        const double t5 = 1.12 - 0.5 * (t7 + t6);
        vgsEff = vddeot - t5;
    }
    const double v0 = vbieot - phieot;
    const double lt1 = m->factor1 * s->sqrtXdep0;
    const double theta0 = B4shortChannelFactor(s->dvt1 * m->leffeot / lt1);
    const double deltVth = s->dvt0 * theta0 * v0;
    const double t2 = s->dvt0w * B4shortChannelFactor(s->dvt1w * m->weffeot * m->leffeot / lt1) * v0;
    const double sqrtPhi = std::sqrt(phieot);
    // The threshold is evaluated again at leffeot, weffeot and tempeot. h->vth0 and h->vfb must
    // therefore already carry the stress, well proximity and delvto shifts.
    double vth = polarity * h->vth0 + (s->k1ox - s->k1) * sqrtPhi * std::sqrt(1.0 + s->lpeb / m->leffeot) - deltVth
        - t2 + s->k3 * t.toxe * phieot / (m->weffeot + s->w0)
        + s->k1ox * (std::sqrt(1.0 + s->lpe0 / m->leffeot) - 1.0) * sqrtPhi
        + (s->kt1 + s->kt1l / m->leffeot) * (m->tempeot / t.tnom - 1.0);
    const double tmp1 = t.epssub / s->xdep0;
    h->nstar = vtm0eot / B4_CHARGE * (m->coxe + tmp1 + s->cit);
    const double nz = B4swingFactor((s->nfactor * tmp1 + s->cdsc * theta0 + s->cit) / m->coxe);
    if (s->dvtp0 > 0.0)
        vth -= nz * vtm0eot * std::log(m->leffeot / (m->leffeot + 2.0 * s->dvtp0));
    // The gate overdrive left after the depletion loss, held constant through the iteration below.
    const double vgsteff = vgsEff - vth;
    const double vtfbphi2eot = std::max(4.0 * (polarity * h->vth0 - h->vfb - phieot), 0.0);
    double toxpf = t.toxe;
    // toxp depends on the charge centroid, which depends on the field across toxp, so it is found
    // by repeated substitution from the electrical thickness. The loop ends after five rounds or
    // once a round moves it by no more than 1e-12 m.
    for (int round = 0; round < 5; round++) {
        const double toxpi = toxpf;
        const double t0 = (vgsteff + vtfbphi2eot) / (2.0e8 * toxpi);
        const double tcen = m->ados * 1.9e-9 / (1.0 + std::exp(0.7 * m->bdos * std::log(t0)));
        // The centroid depth is converted to an equivalent oxide thickness before it is
        // subtracted. With t0 1 and ados 1 it is 0.95 nm, and epsrsub 11.7 turns that into about
        // 0.32 nm.
        toxpf = t.toxe - 3.9 / m->epsrsub * tcen;
        if (std::fabs(toxpf - toxpi) <= 1.0e-12)
            break;
    }
    m->toxp = toxpf;
    m->coxp = t.epsox / toxpf;
}

} // namespace b4_instance_temp_detail

// Every per-instance step in its order.
template <class K>
void B4instanceTemperature(typename K::Model* m, typename K::Instance* here, const B4PassTemps& t)
{
    using namespace b4_instance_temp_detail;
    // Not const, because the size record also receives results in the last steps.
    typename K::Size* s = here->sizeParams;
    // The order matters: stress loads the base values, well proximity shifts them, and the
    // threshold step adds delvto and derives vbsc, k2ox and vfbzb from the result. Likewise the
    // junction geometry must precede the limits and tunnelling currents, which read its areas and
    // perimeters.
    B4layoutStress<K>(m, here, s);
    B4wellProximity<K>(m, here, s);
    B4thresholdValues<K>(m, here, t, s);
    B4bodyResistances<K>(m, here, s);
    B4gateElectrode<K>(m, here, s);
    B4junctionGeometry<K>(m, here, s);
    B4junctionLimits<K>(m, here, s);
    B4trapAssisted<K>(m, here, t, s);
    if constexpr (K::v47)
        s->dvtp2factor = s->dvtp5 + s->dvtp2 * B4limitedExp(-s->dvtp3 * std::log(s->leff));
    if constexpr (K::v6) {
        if (m->mobmod == 3)
            B4mobility3<K>(m, here, t, s);
        // Independent of the mobmod test above. When both steps run, this one comes second and its
        // nstar, taken at tempeot, is the one that stays.
        if (m->mtrlmod == 1)
            B4oxideFromEot<K>(m, here, t, s);
    }
}
