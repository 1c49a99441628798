// The device temperature of a HiSIMHV evaluation. Without self-heating the
// ambient temperature and the temperature pass's values, with zero
// temperature partials. With it (a temperature node and a binned rth0 ≠ 0)
// T = ambient + deltemp and the temperature pass's second half is formed
// again at T with its T partials and written back into the instance, so
// that the later stages and the load use the device temperature. cotemp
// picks which temperature feeds the linear and quadratic coefficients:
//   cotemp  vmax, ninvd   Rd, Rs   Rdvd
//   0       ambient       T        ambient
//   1       ambient       ambient  ambient
//   2       T             T        T
// The thermal resistance and the power ratio always use the ambient one.
#include "devices/hisim/common/hsm_const.h"
#include "devices/hisim/common/hsm_smooth_dual.h"
#include "devices/hisim/hisimhv/hsmhv_eval.h"
#include "devices/hisim/hisimhv/hsmhv_tables.h"
#include "devices/hisim/hisimhv/hsmhv_temp.h"

#include <cmath>

namespace {

using D = HSMHVdual;

D HSMHVconstant(double v)
{
    return D(v);
}

// The per-width resistance of one side at the coefficient temperature.
D HSMHVperWidth(double base, double drift, double factor, const D& dt, const D& dt2, const HSMHVmodel& m)
{
    if (!(base > 0.0))
        return D(0.0);
    const D r0 = (base + m.scaled.rdtemp1 * dt + m.scaled.rdtemp2 * dt2) * (drift * factor);
    return HSMsl(r0, 0.005 * base, 0.01 * base);
}

// The drift-region resistance of one side (D = Fd Sf, Lov in µm).
D HSMHVdriftWidth(double d, double lov, const D& dt, const D& dt2, const HSMHVmodel& m, const HSMHVbinned& b)
{
    if (!(b.rdvd > 0.0))
        return D(0.0);
    const double y1 = HSMsl(d * (1.0 + m.HSMHV_rdov11 - m.HSMHV_rdov11 * lov / (m.HSMHV_rdov12 + 1e-50)), d, 0.01).v;
    const double y2 = HSMsu(y1, d * (1.0 + m.HSMHV_rdov11), 5e-5).v;
    const double y3 = HSMsl(y2 + d * (1.0 - b.rdov13) * lov, 0.0, 5e-5).v;
    const D r = y3 * (b.rdvd + m.scaled.rdvdtemp1 * dt + m.scaled.rdvdtemp2 * dt2);
    return HSMsl(r, 0.005 * b.rdvd, 0.01 * b.rdvd);
}

// The drain and source drift factors (rdslp, rdict of both lengths).
double HSMHVdriftFactor(const HSMHVmodel& m, const HSMHVbinned& b, double l1, double l2)
{
    return (b.rdslp1 * l1 * 1e6 + b.rdict1) * (m.HSMHV_rdslp2 * l2 * 1e6 + m.HSMHV_rdict2);
}

// The values of the temperature pass, from the instance.
HSMHVthermal HSMHVambient(const HSMHVinstance* here, double ta)
{
    const HSMHVtempValues& t = here->tv;
    HSMHVthermal th {};
    th.selfHeating = false;
    th.temp = HSMHVconstant(ta);
    th.beta = D(t.beta), th.invBeta = D(t.invBeta), th.bandGap = D(t.bandGap), th.twoFermi = D(t.twoFermiPotential);
    th.cnst1 = D(t.niOverNsubSquared), th.chargeCoeff = D(t.debyeCharge),
    th.pocketThermal = D(t.pocketPotentialThermal);
    th.phonon = D(t.phononMobilityTemp), th.saturationVelocity = D(t.saturationVelocity), th.ninvd = D(t.ninvdTemp);
    th.rdWidth = D(t.drainResistance), th.rsWidth = D(t.sourceResistance);
    th.rdvdD = D(t.driftResistanceD), th.rdvdS = D(t.driftResistanceS);
    th.isD = D(t.junctionCurrentD), th.isS = D(t.junctionCurrentS);
    th.kneeD = D(t.junctionKneeD), th.kneeS = D(t.junctionKneeS), th.slope = D(t.junctionSlope);
    return th;
}

} // namespace

HSMHVthermal HSMHVdeviceTemperature(
    const HSMHVmodel* model, HSMHVinstance* here, const CircuitRecord* circuit, double deltemp)
{
    double ta = circuit ? circuit->temp : 300.15;
    if (DEVisGiven<HSMHVinstanceTable, &HSMHVinstance::dtemp>(here))
        ta += here->dtemp;
    if (here->header.terminalNodes[5] < 1 || here->bin.rth0 == 0.0)
        return HSMHVambient(here, ta);
    const HSMHVmodel& m = *model;
    const HSMHVbinned& b = here->bin;
    HSMHVtempValues& t = here->tv;
    const double tn = m.HSMHV_tnom_kelvin;
    HSMHVthermal th {};
    th.selfHeating = true;
    const D temp = D::variable(ta + deltemp, HSMHV_DT);
    th.temp = temp;
    const D r = temp / tn;
    const D dt = temp - tn, dt2 = temp * temp - tn * tn;
    const D dta(ta - tn), dta2(ta * ta - tn * tn);
    const int cotemp = m.HSMHV_cotemp;
    const D& dtv = cotemp == 2 ? dt : dta; // vmax, ninvd
    const D& dtv2 = cotemp == 2 ? dt2 : dta2;
    const D& dtr = cotemp == 1 ? dta : dt; // Rd, Rs
    const D& dtr2 = cotemp == 1 ? dta2 : dt2;
    const D& dtd = cotemp == 2 ? dt : dta; // Rdvd
    const D& dtd2 = cotemp == 2 ? dt2 : dta2;
    // Band gap, thermal voltage and intrinsic density.
    th.bandGap = t.bandGapTnom - b.bgtmp1 * dt - b.bgtmp2 * dt2;
    const D barrier = m.HSMHV_egig + t.bandGapTnom + m.HSMHV_igtemp2 * (1.0 / temp - 1.0 / tn)
        + m.HSMHV_igtemp3 * (1.0 / (temp * temp) - 1.0 / (tn * tn));
    th.beta = (HSM_Q / HSM_K) / temp;
    th.invBeta = 1.0 / th.beta;
    const double betaTnom = HSM_Q / (HSM_K * tn);
    const D nin = 1.04e16 * HSMHVpow(r, 1.5) * DEVdualExp(0.5 * betaTnom * t.bandGapTnom - 0.5 * th.beta * th.bandGap);
    th.phonon = HSMHVpow(r, b.muetmp) / t.muephFactor;
    th.pocketThermal = t.pocketPotential / th.beta;
    th.saturationVelocity = b.vmax * t.overshootFactor / (1.8 + 0.4 * r + 0.1 * r * r - (1.0 - r) * b.vtmp)
        * (1.0 + m.HSMHV_vmaxt1 * dtv + m.HSMHV_vmaxt2 * dtv2);
    th.ninvd = (1.0 + m.HSMHV_ninvdt1 * dtv + m.HSMHV_ninvdt2 * dtv2) * t.ninvdWidth;
    th.twoFermi = (2.0 / th.beta) * DEVdualLog(t.nsubEff / nin);
    th.chargeCoeff = DEVdualSqrt(3.3163543761348e-29 * t.nsubEff / th.beta);
    th.cnst1 = (nin / t.nsubEff) * (nin / t.nsubEff);
    // Resistances.
    const double fdD = HSMHVdriftFactor(m, b, here->ldrift1, here->ldrift2);
    const double fdS = HSMHVdriftFactor(m, b, here->ldrift1s, here->ldrift2s);
    th.rdWidth = HSMHVperWidth(b.rd, fdD, t.rdsFactor, dtr, dtr2, m);
    th.rsWidth = HSMHVperWidth(b.rs, fdS, t.rdsFactor, dtr, dtr2, m);
    th.rdvdD = HSMHVdriftWidth(fdD * t.rdvdFactor, 1e6 * here->loverld, dtd, dtd2, m, b);
    th.rdvdS = HSMHVdriftWidth(fdS * t.rdvdFactor, 1e6 * here->lovers, dtd, dtd2, m, b);
    // Junctions.
    const D lt = DEVdualLog(r);
    const D eg = t.bandGapTnom * betaTnom - th.beta * th.bandGap;
    const D js = b.js0 * DEVdualExp((m.HSMHV_xti * lt + eg) / b.nj);
    const D jssw = b.js0sw * DEVdualExp((m.HSMHV_xti * lt + eg) / m.HSMHV_njsw);
    const D js2 = b.js0 * DEVdualExp((m.HSMHV_xti2 * lt + eg) / b.nj);
    const D jssw2 = b.js0sw * DEVdualExp((m.HSMHV_xti2 * lt + eg) / m.HSMHV_njsw);
    th.isD = jssw * here->pd + js * here->ad;
    th.isS = jssw * here->ps + js * here->as;
    th.slope = th.beta / b.nj;
    th.kneeD = (b.nj / th.beta) * DEVdualLog(b.vdiffj * r * r / (th.isD + 1e-50) + 1.0);
    th.kneeS = (b.nj / th.beta) * DEVdualLog(b.vdiffj * r * r / (th.isS + 1e-50) + 1.0);
    // Written back for the load, the noise and the later stages.
    t.bandGap = th.bandGap.v;
    t.sqrtBandGap = std::sqrt(t.bandGap);
    t.tunnelBarrierRoot = std::sqrt(barrier.v);
    t.tunnelBarrier15 = barrier.v * t.tunnelBarrierRoot;
    t.beta = th.beta.v, t.invBeta = th.invBeta.v, t.betaSquared = t.beta * t.beta, t.betaTnom = betaTnom;
    t.intrinsicDensity = nin.v;
    t.phononMobilityTemp = th.phonon.v;
    t.phononMobilityTemp0 = th.phonon.v * m.HSMHV_mueph0;
    t.pocketPotentialThermal = th.pocketThermal.v;
    t.saturationVelocity = th.saturationVelocity.v;
    t.ninvdTemp = th.ninvd.v;
    t.thermalResistance = (b.rth0 + m.HSMHV_rthtemp1 * dta.v + m.HSMHV_rthtemp2 * dta2.v) * t.thermalResistanceScale;
    const double pr = b.powrat + m.HSMHV_prattemp1 * dta.v + m.HSMHV_prattemp2 * dta2.v;
    t.powerRatio = HSMsu(HSMsl(pr, 0.0, 0.05).v, 1.0, 0.05).v;
    if (HSMHVblock* k = here->block)
        k->thermalResistance = t.thermalResistance, k->powerRatio = t.powerRatio;
    t.twoFermiPotential = th.twoFermi.v;
    t.bodyCoefficient = std::sqrt(1291908996.1638799 / t.nsubEff);
    t.bodyCoefficientP = std::sqrt(1291908996.1638799 / b.nsubp);
    t.debyeCharge = th.chargeCoeff.v;
    t.niOverNsubSquared = th.cnst1.v;
    HSMHVoverlapCharges(&m, here);
    t.drainResistance = th.rdWidth.v, t.sourceResistance = th.rsWidth.v;
    t.driftResistanceD = th.rdvdD.v, t.driftResistanceS = th.rdvdS.v;
    t.junctionCurrentD = th.isD.v, t.junctionCurrentS = th.isS.v;
    t.junctionCurrentD2 = jssw2.v * here->pd + js2.v * here->ad;
    t.junctionCurrentS2 = jssw2.v * here->ps + js2.v * here->as;
    t.junctionKneeD = th.kneeD.v, t.junctionKneeS = th.kneeS.v;
    t.junctionCapTemp = std::exp((r.v - 1.0) * m.HSMHV_ctemp);
    t.junctionSlope = th.slope.v;
    t.junctionKneeExpD = std::exp(t.junctionSlope * t.junctionKneeD);
    t.junctionKneeExpS = std::exp(t.junctionSlope * t.junctionKneeS);
    t.stiChargeThermal = std::sqrt(t.invBeta) * t.stiCharge;
    t.stiChargeThermalSquared = t.stiChargeThermal * t.stiChargeThermal;
    t.stiNiRatio = nin.v * nin.v * t.invNstiSquared;
    return th;
}
