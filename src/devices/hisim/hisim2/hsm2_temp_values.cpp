// The doping, mobility, temperature and junction values of a HiSIM2
// instance's temperature pass, in the units of the evaluation (cm,
// cm^-3, kelvin; Lbin and Wbin in um).
#include "devices/hisim/hisim2/hsm2_tables.h"
#include "devices/hisim/hisim2/hsm2_temp.h"

#include "devices/hisim/common/hsm_const.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The stress correction of a value with coefficients c1, c2 (k = 1 / (c2
// + 1)) and exponent e at the instance's distance a against the
// reference's.
double HSM2stressFactor(double c1, double c2, double e, const HSM2tempLocals& locals)
{
    // Needs locals.a > 0, which both callers test first. The ratio is 1 when the instance sits at
    // the reference distance; with c2 = 0, e = 1, c1 = a = 1e-5 and aRef = 2e-5 it is (1 + 1) / (1
    // + 0.5) = 1.33.
    const double k = 1.0 / (c2 + 1.0);
    return (1.0 + k * std::pow(c1 / locals.a, e)) / (1.0 + k * std::pow(c1 / locals.aRef, e));
}

// The length factor of the pocket doping, a smooth step between nsubpfac
// at short gates and 1.
double HSM2pocketLengthFactor(const HSM2model* model, double Lbin)
{
    const double fac = model->HSM2_nsubpfac;
    // The inner bracket is a straight line in Lbin, equal to nsubpfac at nsubpl / 2 and to 1 at
    // nsubpl. This step and the next cap it smoothly at 1, and the return line keeps it above
    // nsubpfac. With nsubpfac = 0.5 and Lbin = nsubpl the rounded corner gives about 0.907 instead
    // of 1.
    const double x = 1.0 - ((1.0 - fac) * 2.0 / model->HSM2_nsubpl * Lbin + 2.0 * fac - 1.0) - 0.01;
    const double y = 1.0 - 0.5 * (x + std::sqrt(x * x + 0.04)) - fac - 0.01;
    return 0.5 * (y + std::sqrt(y * y + 4.0 * fac * 0.01)) + fac;
}

// The substrate doping with its width dependence, limited smoothly to
// nsubcmax; 1e15 with a warning when the parameters drive it to 0 or less.
double HSM2substrateDoping(const HSM2model* model, double nsubc, double Wbin)
{
    const double t = model->HSM2_nsubcmax / nsubc;
    const double c = 1.0 + model->HSM2_nsubcw / std::pow(Wbin, model->HSM2_nsubcwp);
    // All in units of nsubc: t is the cap and s the room left below it. With t = 10, a width
    // product of 2 gives about 1.998, while a product of 20 gives about 9.99, just under the cap.
    const double s = t - (1.0 + model->HSM2_nsubcw2 / std::pow(Wbin, model->HSM2_nsubcwp2)) * c - 0.01;
    const double doped = (t - 0.5 * (std::sqrt(4.0 * t * 0.01 + s * s) + s)) * nsubc;
    if (doped > 0.0)
        return doped;
    std::fprintf(stderr, "*** warning(HiSIM): actual NSUBC value is negative -> reset to 1E+15.\n");
    std::fprintf(stderr, "    The model parameter  NSUBCW/NSUBCWP and/or NSUBCW2/NSUBCW2P might be wrong.\n");
    return 1.0e15;
}

// Four logarithms of the surface potential at the gate voltage vg (a
// fixed point of psi = kappa ln((vg - psi) / h), started from psi = 0).
double HSM2surfacePotential(double vg, double kappa, double h)
{
    // A fixed number of steps without a convergence test; vg - psi must stay positive for the
    // logarithm. With vg = 3, kappa = 0.05 and h = 1e-8, psi runs 0.976, 0.956, 0.957.
    double psi = kappa * std::log(vg / h);
    for (int i = 0; i < 3; i++)
        psi = kappa * std::log((vg - psi) / h);
    return psi;
}

} // namespace

// Runs after HSM2dfmValues, which may rescale mueph1. L and W are in um, so the offsets muepwd and
// muepld are brought from metres by 1e6. A size factor whose coefficient is 0 is exactly 1.
void HSM2mobilityValues(const HSM2model* model, HSM2instance* here, const HSM2tempLocals& locals)
{
    HSM2instanceWork& w = here->work;
    const HSM2binned& b = w.binned;
    const double L = w.Lbin;
    const double W = w.Wbin;
    w.muecb0L = std::pow(L, model->HSM2_muecb0lp) * b.muecb0;
    w.muecb1L = std::pow(L, model->HSM2_muecb1lp) * b.muecb1;
    double mueph = b.mueph1 * (1.0 + model->HSM2_muephw / std::pow(W + model->HSM2_muepwd * 1.0e6, model->HSM2_muepwp))
        * (1.0 + model->HSM2_muephl / std::pow(L + model->HSM2_muepld * 1.0e6, model->HSM2_mueplp))
        * (1.0 + model->HSM2_muephw2 / std::pow(W, model->HSM2_muepwp2))
        * (1.0 + model->HSM2_muephl2 / std::pow(L, model->HSM2_mueplp2))
        * (1.0 + model->HSM2_muephs / std::pow(L * W, model->HSM2_muepsp));
    // a = 0 marks an instance without stress distances; the factor would divide by it.
    if (locals.a > 0.0)
        mueph *= HSM2stressFactor(b.muesti1, b.muesti2, b.muesti3, locals);
    w.muepheff = mueph;
    w.muesreff = model->HSM2_muesr0 * (1.0 + model->HSM2_muesrl / std::pow(L, model->HSM2_mueslp))
        * (1.0 + model->HSM2_muesrw / std::pow(W, model->HSM2_mueswp));
}

void HSM2depletionValues(const HSM2model* model, HSM2instance* here)
{
    HSM2instanceWork& w = here->work;
    const double lengthTerm = std::pow(w.Lbin, model->HSM2_ndeplp);
    const double widthTerm = std::pow(w.Wbin, model->HSM2_ndepwp);
    // Each factor has the form x / (coefficient + x), so it tends to 1 for large sizes when the
    // exponent is positive; ndepl = 1 at Lbin = 1 um gives one half. The floor of 1e-8 keeps the
    // denominator positive when a negative coefficient outweighs x.
    w.ndep_o_esi = w.binned.ndep * (lengthTerm / std::max(model->HSM2_ndepl + lengthTerm, 1.0e-8))
        * (widthTerm / std::max(model->HSM2_ndepw + widthTerm, 1.0e-8)) / HSM_EPS_SI;
    w.ninv_o_esi = w.binned.ninv / HSM_EPS_SI;
}

// Must follow HSM2gateSizeTerms, which sets lgatesm; that length is in cm and is taken to um here
// to match Wbin.
void HSM2stiWidth(const HSM2model* model, HSM2instance* here)
{
    HSM2instanceWork& w = here->work;
    w.wstieff = w.binned.wsti * (1.0 + model->HSM2_wstil / std::pow(w.lgatesm * 1.0e4, model->HSM2_wstilp))
        * (1.0 + model->HSM2_wstiw / std::pow(w.Wbin, model->HSM2_wstiwp));
}

// Overwrites nsubp and nsubc in the binned values, so it may run only once per pass;
// HSM2binnedValues forms them afresh for the next. The width and stress corrections of the pocket
// go only into nsubpEff, so later readers of b.nsubp see the length factor alone.
void HSM2channelDoping(const HSM2model* model, HSM2instance* here, HSM2tempLocals* locals)
{
    HSM2instanceWork& w = here->work;
    HSM2binned& b = w.binned;
    const double Lgate = w.Lgate;
    const double lp = model->work.lp;
    b.nsubp *= HSM2pocketLengthFactor(model, w.Lbin);
    double nsubpEff = b.nsubp * (1.0 + model->HSM2_nsubpw / std::pow(w.Wbin, model->HSM2_nsubpwp));
    if (locals->a > 0.0)
        nsubpEff *= HSM2stressFactor(b.nsubpsti1, b.nsubpsti2, b.nsubpsti3, *locals);
    locals->nsubpEff = nsubpEff;
    b.nsubc = HSM2substrateDoping(model, b.nsubc, w.Wbin);
    const double nsubc = b.nsubc;
    const double npext = locals->npext;
    // Only warns: npext is used below unchanged. The upper bound is nsubp without its width and
    // stress corrections.
    if (npext < nsubc || npext > b.nsubp) {
        std::fprintf(
            stderr, "*** warning(HiSIM): actual NPEXT value is smaller than NSUBC and/or greater than NSUBP.\n");
        std::fprintf(stderr, "    ( Npext = %e , NSUBC = %e , NSUBP = %e ) \n", npext, nsubc, b.nsubp);
        std::fprintf(stderr, "    The model parameter  NPEXTW and/or NPEXTWP might be wrong.\n");
    }
    // Average doping along the gate, with a pocket length lp at nsubpEff. Below lp the overlapping
    // pockets raise it further, and the two branches meet at nsubpEff. With nsubc = 1e17 and
    // nsubpEff = 5e17, Lgate = 4 lp gives 2e17 and Lgate = lp / 2 gives 7e17.
    const double nsub0 = Lgate > lp ? (nsubc * (Lgate - lp) + nsubpEff * lp) / Lgate
                                    : nsubpEff + (nsubpEff - nsubc) * (lp - Lgate) / lp;
    const double u = 0.5 * Lgate - lp;
    // A smooth max(u, 0), equal to 1e-8 cm at u = 0. Staying above 0, it keeps tail + lpx nonzero
    // when lpext is 0, and the tail then adds nothing to Nsub.
    const double tail = 0.5 * (u + std::sqrt(u * u + 4.0e-16));
    const double lpx = std::max(model->work.lpext, 0.0);
    w.Nsub = nsub0 + tail * lpx / (tail + lpx) * (npext - nsubc) / Lgate;
    w.qnsub = w.Nsub * HSM_Q;
    w.qnsub_esi = w.qnsub * HSM_EPS_SI;
    w.qnsub_esi2 = 2.0 * w.qnsub_esi;
    // The logarithm reaches 0 at Lgate = 2 lp, so the switch to 0 leaves no step. With nsubpEff =
    // 5 nsubc and Lgate = lp it is ln 5 = 1.61; HSM2temperatureValues divides it by beta.
    w.ptovr0 = Lgate <= 2.0 * lp ? std::log((2.0 * nsubpEff - Lgate * (nsubpEff - nsubc) / lp - nsubc) / nsubc) : 0.0;
    w.cnststi = std::sqrt(b.nsti * 3.2043836e-19 * HSM_EPS_SI);
    w.nstiinv2 = 1.0 / (b.nsti * b.nsti);
    w.vovereff = (1.0 + model->HSM2_vover / std::pow(w.Lbin, model->HSM2_voverp))
        * (1.0 + model->HSM2_vovers / std::pow(w.Lbin * w.Wbin, model->HSM2_voversp));
    // Both use the fixed reference density and so ignore the instance's temperature, unlike Pb2,
    // which is formed later from nin.
    w.Pb20 = HSM_PB2_FACTOR * std::log(w.Nsub / HSM_NIN_REF);
    w.Pb2c = HSM_PB2_FACTOR * std::log(nsubc / HSM_NIN_REF);
    w.pgd1L = std::pow(1.0 / w.Lbin + 1.0, model->HSM2_pgd4) * b.pgd1;
}

// Needs Weff and Weff_nf from HSM2effectiveWidth. The svgs, svbs, slg and sub terms take Lgate in
// cm while the others take Lbin in um; swapping the two would rescale the coefficients by powers
// of 1e4.
void HSM2shortChannelValues(const HSM2model* model, HSM2instance* here)
{
    HSM2instanceWork& w = here->work;
    const HSM2binned& b = w.binned;
    const double Lgate = w.Lgate;
    const double x = w.Lbin * model->HSM2_ddltslp + model->HSM2_ddltict;
    // Saturates at 1 + ddltmax for large x: with ddltmax = 10, x = 0 gives 1 and x = 10 gives 6.
    w.ddlt = 1.0 + model->HSM2_ddltmax * x / (model->HSM2_ddltmax + x);
    const double weffTerm = std::pow(here->Weff, model->HSM2_svgswp);
    w.svgseff = b.svgs * (1.0 + model->HSM2_svgsl / std::pow(Lgate, model->HSM2_svgslp)) * weffTerm
        / (model->HSM2_svgsw + weffTerm);
    w.svbseff = b.svbs * (1.0 + model->HSM2_svbsl / std::pow(Lgate, model->HSM2_svbslp));
    w.slgeff = model->HSM2_slg * (1.0 + model->HSM2_slgl / std::pow(Lgate, model->HSM2_slglp));
    w.sub1eff = b.sub1 * (1.0 + model->HSM2_sub1l / std::pow(Lgate, model->HSM2_sub1lp));
    w.sub2eff = b.sub2 * (1.0 + model->HSM2_sub2l / Lgate);
    w.cfrng = here->Weff_nf * 2.1983327444149835e-13 * std::log(model->work.tpoly / model->work.tox + 1.0);
    w.cqy = here->Weff_nf * 1.0e4 * model->HSM2_xqy1 / std::pow(w.Lbin, model->HSM2_xqy2);
    w.ptl0 = model->HSM2_ptl * std::pow(w.Lbin, -model->HSM2_ptlp);
    w.pt40 = model->HSM2_pt4 * std::pow(w.Lbin, -model->HSM2_pt4p);
    w.gdl0 = model->HSM2_gdl * std::pow(w.Lbin + model->HSM2_gdld * 1.0e6, -model->HSM2_gdlp);
}

void HSM2temperatureValues(const HSM2model* model, HSM2instance* here, const CircuitRecord* circuit)
{
    HSM2instanceWork& w = here->work;
    const HSM2binned& b = w.binned;
    const double tnom = model->work.tnom;
    // The instance's own temperature replaces the circuit's, and dtemp adds to whichever was
    // chosen: 27 C on the instance with dtemp = 10 gives 310.15 K.
    double T = circuit->temp;
    if (DEVisGiven<HSM2instanceTable, &HSM2instance::HSM2_temp>(here))
        T = w.temp;
    if (DEVisGiven<HSM2instanceTable, &HSM2instance::HSM2_dtemp>(here))
        T += here->HSM2_dtemp;
    w.temperature = T;
    const double Tr = T / tnom;
    w.Eg = w.egtnom - (T - tnom) * b.bgtmp1 - (T * T - tnom * tnom) * b.bgtmp2;
    w.eg12 = std::sqrt(w.Eg);
    const double gap = model->HSM2_egig + w.egtnom + model->HSM2_igtemp2 * (1.0 / T - 1.0 / tnom)
        + model->HSM2_igtemp3 * (1.0 / (T * T) - 1.0 / (tnom * tnom));
    w.egig12 = std::sqrt(gap);
    w.egig32 = gap * w.egig12;
    w.beta = HSM_Q / (HSM_K * T);
    w.beta_inv = 1.0 / w.beta;
    w.beta2 = w.beta * w.beta;
    w.betatnom = HSM_Q / (HSM_K * tnom);
    // At T = tnom the power and the exponential are both 1, which leaves the reference density.
    w.nin = HSM_NIN_REF * std::pow(Tr, 1.5) * std::exp(0.5 * (w.betatnom * w.egtnom - w.beta * w.Eg));
    w.mphn0 = std::pow(Tr, b.muetmp) / w.muepheff;
    w.mphn1 = w.mphn0 * model->HSM2_mueph0;
    w.ptovr = w.ptovr0 / w.beta;
    // At T = tnom the denominator is 2.3 and vtmp has no effect.
    w.Vmax = w.vovereff * b.vmax / (1.8 + 0.4 * Tr + 0.1 * Tr * Tr - b.vtmp * (1.0 - Tr));
    w.cnst0 = std::sqrt(w.Nsub * 3.3163543761348e-31 / w.beta);
    w.cnst0over = std::sqrt(b.nover / w.Nsub) * w.cnst0;
    w.Pb2 = 2.0 / w.beta * std::log(w.Nsub / w.nin);
    // Without overlap doping the logarithm and the division by the field would not be finite, so
    // both results are set to 0.
    if (b.nover == 0.0) {
        w.Pb2over = 0.0;
        w.ovcoef = 0.0;
    } else {
        w.Pb2over = 2.0 / w.beta * std::log(b.nover / w.nin);
        const double ratio = b.nover / w.nin;
        const double field = w.cnst0over * model->work.tox / w.epsox;
        w.ovcoef = ratio * ratio / (field * field);
    }
    w.xsub1 = std::sqrt(12919089.961638799 / w.Nsub);
    w.xsub2 = std::sqrt(12919089.961638799 / b.nsubp);
    w.cnst1 = (w.nin / w.Nsub) * (w.nin / w.Nsub);
}

// Runs after HSM2temperatureValues, whose temperature, beta, Eg and nin it reads. At tnom both dE
// and lt are 0, so the current densities equal js0 and js0sw.
void HSM2junctionValues(const HSM2model* model, HSM2instance* here)
{
    HSM2instanceWork& w = here->work;
    const HSM2binned& b = w.binned;
    const double Tr = w.temperature / model->work.tnom;
    const double lt = std::log(Tr);
    const double dE = w.betatnom * w.egtnom - w.beta * w.Eg;
    const double js = b.js0 * std::exp((dE + model->HSM2_xti * lt) / b.nj);
    const double jssw = b.js0sw * std::exp((dE + model->HSM2_xti * lt) / model->HSM2_njsw);
    const double js2 = b.js0 * std::exp((dE + model->HSM2_xti2 * lt) / b.nj);
    const double jssw2 = b.js0sw * std::exp((dE + model->HSM2_xti2 * lt) / model->HSM2_njsw);
    w.isbd = js * w.ad + jssw * w.pd;
    w.isbd2 = js2 * w.ad + jssw2 * w.pd;
    w.isbs = js * w.as + jssw * w.ps;
    w.isbs2 = js2 * w.as + jssw2 * w.ps;
    // The forward voltage at which isbd (exp(v beta / nj) - 1) reaches vdiffj Tr^2. HSM_TINY keeps
    // the quotient finite for a junction with no area or perimeter. A quotient of 1e10 with nj = 1
    // at 300 K gives about 0.6 V.
    w.vbdt = b.nj / w.beta * std::log(b.vdiffj * Tr * Tr / (w.isbd + HSM_TINY) + 1.0);
    w.vbst = b.nj / w.beta * std::log(b.vdiffj * Tr * Tr / (w.isbs + HSM_TINY) + 1.0);
    w.exptemp = std::exp((Tr - 1.0) * model->HSM2_ctemp);
    w.jdBetaNj = w.beta / b.nj;
    w.jdExpVbdt = std::exp(w.vbdt * w.jdBetaNj);
    w.jdExpVbst = std::exp(w.vbst * w.jdBetaNj);
    w.stifac = std::sqrt(w.beta_inv) * w.cnststi;
    w.stifac2 = w.stifac * w.stifac;
    w.nin_sti = w.nin * w.nin * w.nstiinv2;
}

// The upper bound of sc3 from the body-bias slope of the threshold at the
// bulk bias sc3vbs and a gate bias of 2 V; it replaces sc3 when below
// 0.999 sc3 (never below 1e-20).
void HSM2sc3Limit(const HSM2model* model, HSM2instance* here)
{
    // Comes last because it reads the doping, size and temperature results and may overwrite sc3,
    // which the next pass bins again.
    HSM2instanceWork& w = here->work;
    HSM2binned& b = w.binned;
    if (b.sc3 == 0.0 || !(model->HSM2_sc3vbs < 0.0))
        return;
    const HSM2modelWork& m = model->work;
    const double cox = w.epsox / m.tox;
    const double beta = w.beta;
    const double kappa = 2.0 * w.beta_inv;
    const double c0 = w.cnst0 / cox;
    const double h = std::sqrt(w.cnst1) * c0;
    const double vb = model->HSM2_sc3vbs;
    const double psiA = HSM2surfacePotential(2.0 - b.vfbc, kappa, h);
    const double d = psiA - vb;
    const double sqrtD = std::sqrt(d);
    const double k2 = 2.0 * (model->HSM2_vbi - w.Pb20) * w.xsub2 * HSM_EPS_SI / (cox * m.lp * m.lp);
    const double p = (std::sqrt(w.qnsub_esi2) - std::sqrt(b.nsubc * 3.2043836e-19 * HSM_EPS_SI)) / cox + w.ptovr;
    const double s = b.scp3 * d / m.lp + b.scp1;
    const double t = k2 * sqrtD * p * s;
    // The derivative of t with respect to vb, where d falls by 1 as vb rises by 1; rSlope below is
    // likewise that of r. A change to t or r needs the matching change here.
    const double tSlope = -s * p * k2 / (2.0 * sqrtD) - k2 * sqrtD * p * b.scp3 / m.lp;
    const double channel = w.Lgate - m.parl2;
    const double k1 = 2.0 * w.xsub1 * HSM_EPS_SI * (model->HSM2_vbi - w.Pb20) / (channel * channel * cox);
    const double r = std::sqrt(kappa * std::log(-model->HSM2_type * model->HSM2_vgsmin / c0) + d);
    const double rSlope = -0.5 / r;
    // The gate drive with the threshold shifts added, computed with the sc3 still unlimited; the
    // width term vanishes when wfc is 0.
    const double vg = (2.0 - b.vfbc) + (1.0 / cox - 1.0 / (b.wfc / here->Weff + cox)) * std::sqrt(w.qnsub_esi2)
        + b.wvth0 / w.Wgate + r * k1 * (b.sc3 * d / w.Lgate + b.sc1) + t + w.wl2term;
    const double psiB = HSM2surfacePotential(vg, kappa, h);
    const double u = vg - psiB;
    const double e = psiB - vb;
    const double root = std::sqrt(beta * e - 1.0);
    const double f = root * c0 + u;
    const double inversion = w.cnst1 * std::exp(beta * psiB);
    // The body-bias slope of the short-channel and pocket terms is linear in sc3, so it is solved
    // for the sc3 that gives the slope in the first quotient. The divisor rSlope e - r comes from
    // differentiating r d and is negative while e is positive.
    double bound = (w.Lgate / k1)
        * (-beta * (0.5 * c0 * inversion / root + f) / (2.0 * u * f / (c0 * c0) - inversion) - tSlope
            - b.sc1 * k1 * rSlope)
        / (rSlope * e - r);
    // A negative bound becomes 1e-20. One that is not a number passes through std::max and fails
    // the comparison, so sc3 stays as it was.
    bound = std::max(bound, 1.0e-20);
    if (bound < 0.999 * b.sc3)
        b.sc3 = bound;
}
