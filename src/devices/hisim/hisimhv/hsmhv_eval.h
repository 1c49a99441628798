// The stages of the HiSIMHV evaluation, each a free function on values
// that carry their partials by the internal Vbs, Vds, Vgs and the device
// temperature (HSMHVdual, in that order):
//
//   HSMHVdeviceTemperature  the temperature values, refreshed with their T
//                           partials under self-heating (hsmhv_eval_temp.cpp)
//   HSMHVseriesResistances  the bias-dependent external Rd, Rs (corsrd 1, 3)
//                           (hsmhv_eval_resist.cpp)
//   HSMHVthreshold          clamped biases, oxide capacitance, threshold
//                           shifts and the effective gate voltage
//                           (hsmhv_eval_threshold.cpp)
//   HSMHVsurfacePotentials  Ps0, Psl, the zone and Pds (hsmhv_eval_potential.cpp)
//   HSMHVchannel            charges, length modulation, mobility and Ids
//                           (hsmhv_eval_current.cpp)
//
// HSMHVevaluateDevice (hsmhv_eval.cpp) runs them in that order and writes
// the output record; it is the program's HSMHVevaluate.
#pragma once

#include "devices/common/dev_dual.h"
#include "devices/hisim/hisimhv/hsmhv_defs.h"

#include <cmath>

using HSMHVdual = DevDualN<4>;
enum : int { HSMHV_DVBS = 0, HSMHV_DVDS = 1, HSMHV_DVGS = 2, HSMHV_DT = 3 };

// x^p for a constant exponent.
template <int N> inline DevDualN<N> HSMHVpow(const DevDualN<N>& x, double p)
{
    const double v = std::pow(x.v, p);
    return DEVdualChain(x, v, p * v / x.v);
}
inline HSMHVdual HSMHVcbrt(const HSMHVdual& x)
{
    const double v = std::cbrt(x.v);
    return DEVdualChain(x, v, v / (3.0 * x.v));
}

// sl and su whose limit carries partials too.
template <int N> inline DevDualN<N> HSMHVlowerLimit(const DevDualN<N>& x, const DevDualN<N>& xmin, double d)
{
    const DevDualN<N> t = x - xmin - d;
    return xmin + 0.5 * (t + DEVdualSqrt(t * t + 4.0 * d * xmin));
}
template <int N> inline DevDualN<N> HSMHVupperLimit(const DevDualN<N>& x, const DevDualN<N>& xmax, double d)
{
    const DevDualN<N> t = xmax - x - d;
    return xmax - 0.5 * (t + DEVdualSqrt(t * t + 4.0 * d * xmax));
}

// The temperature values the later stages read, at the device temperature.
struct HSMHVthermal {
    bool selfHeating;
    HSMHVdual temp;
    HSMHVdual beta, invBeta, bandGap, twoFermi, cnst1, chargeCoeff, pocketThermal;
    HSMHVdual phonon, saturationVelocity, ninvd;
    HSMHVdual rdWidth, rsWidth, rdvdD, rdvdS; // per-width resistances
    HSMHVdual isD, isS, kneeD, kneeS, slope; // junction saturation currents, knees, 1/(nj vt)
};

HSMHVthermal HSMHVdeviceTemperature(
    const HSMHVmodel* model, HSMHVinstance* here, const CircuitRecord* circuit, double deltemp);

// The external drain and source resistances with their partials by Vdse,
// Vgse, Vbse, Vsubs and T (in the physical orientation: the drain side is
// the physical drain).
struct HSMHVresistance {
    double v, dvdse, dvgse, dvbse, dvsubs, dt;
};
struct HSMHVseries {
    HSMHVresistance rd, rs;
};
// The resistance mode: corsrd when it is 1, 2 or 3 and a per-width value is
// positive, else 0.
int HSMHVresistanceMode(const HSMHVmodel* model, const HSMHVthermal& th);
HSMHVseries HSMHVseriesResistances(
    const HSMHVmodel* model, const HSMHVinstance* here, const HSMHVthermal& th, const HSMHVbiases& b, int mode);

struct HSMHVthresholdValues {
    double vbsMax, vbsBound;
    HSMHVdual vbsc, vzadd, vgsz, vbsz, vdsz, cox, cnst0, vthq, dvth, dvthSC, vth, satMeasure, vgp;
    HSMHVdual qb0;
};
HSMHVthresholdValues HSMHVthreshold(const HSMHVmodel* model, const HSMHVinstance* here, const HSMHVthermal& th,
    const HSMHVdual& vbs, const HSMHVdual& vds, const HSMHVdual& vgs);

enum HSMHVzone : int { HSMHV_ZONE_ACCUMULATION = 0, HSMHV_ZONE_1 = 1, HSMHV_ZONE_2 = 2, HSMHV_ZONE_3 = 3 };

// The seeds of the potential solves from the stored previous solution.
struct HSMHVreuse {
    int level; // 0, 1 or 2
    double dvbs, dvds, dvgs, dtemp; // present minus previous
};
HSMHVreuse HSMHVreuseLevel(
    const HSMHVmodel* model, const HSMHVinstance* here, double vbs, double vds, double vgs, double temp);

struct HSMHVpotentials {
    HSMHVdual ps0, psl, pds, qn0, fd0, weight, vdseff;
    double ps0IniA;
    int zone;
    bool noCharge; // accumulation, zone 1, or the no-charge shortcut
    bool skipped; // accumulation or the shortcut: no current stage
    int ps0Passes, pslPasses; // residuals formed by the two solves
};
HSMHVpotentials HSMHVsurfacePotentials(const HSMHVmodel* model, const HSMHVinstance* here, const HSMHVthermal& th,
    const HSMHVthresholdValues& v, const HSMHVdual& vds, const HSMHVdual& vgs, HSMHVreuse reuse, const HSMHVbiases& b);

// The charge function Fs at ψ and its depletion part, for the carrier
// factor c (χ = β (ψ − Vbsc)); the inversion term beside them.
struct HSMHVfsValues {
    HSMHVdual fs, fd, inversion;
};
HSMHVfsValues HSMHVchargeFunction(const HSMHVdual& chi, const HSMHVdual& c);

struct HSMHVchannelValues {
    HSMHVdual idd, qi, qb, qdrat, ps0z, lred, lch, eeff, mu, ids;
    double rdrift; // the drift resistance of the correction (0 without)
    double idsDrdrift; // the corrected current's sensitivity to it
    double rdriftDvdse, rdriftDvgse, rdriftDvbse;
};
// The current stage with the charges; in accumulation and the no-charge
// shortcut only the charges (Qi 0, Qb by the charge balance).
HSMHVchannelValues HSMHVchannel(const HSMHVmodel* model, const HSMHVinstance* here, const HSMHVthermal& th,
    const HSMHVthresholdValues& v, const HSMHVpotentials& p, const HSMHVdual& vds, const HSMHVbiases& b, int rmode);

ErrorCode HSMHVevaluateDevice(
    const HSMHVbiases* b, HSMHVinstance* here, HSMHVblock* block, HSMHVmodel* model, CircuitRecord* circuit);
