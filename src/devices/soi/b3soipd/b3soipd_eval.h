// The B3SOIPD evaluation of one instance at one oriented bias: the
// temperature values, the threshold, the channel, junction, bipolar,
// gate-tunnelling, impact-ionisation and body-contact currents, each with
// its exact partial derivatives in the oriented Vgs, Vds, Vbs and, under
// self-heating, the temperature rise (the kit's DevDualN: 3 variables, or
// 4 with self-heating). The charges (b3soipd_charge.cpp) start from the
// values it leaves.
//
//   1. temperature values (from the size record, or recomputed at T);
//   2. poly-gate depletion, the smoothed body voltage, the threshold;
//   3. subthreshold factor, effective overdrive, width, series resistance,
//      bulk charge, mobility, saturation and effective drain voltage;
//   4. output resistance and the channel current;
//   5. GIDL, junction and neutral-body currents, the parasitic bipolar,
//      gate-to-body tunnelling, impact ionisation, the body contact;
//   6. the values the load stores in the instance.
#pragma once

#include "devices/common/dev_dual.h"
#include "devices/soi/b3soipd/b3soipd_defs.h"

// The variables of the evaluation's derivative numbers.
enum : int { B3SOIPD_VAR_G = 0, B3SOIPD_VAR_D = 1, B3SOIPD_VAR_B = 2, B3SOIPD_VAR_T = 3 };

// A value's derivative by T; 0 without the temperature variable.
template <int N> double B3SOIPDdT(const DevDualN<N>& x)
{
    if constexpr (N > B3SOIPD_VAR_T)
        return x.d[B3SOIPD_VAR_T];
    else
        return 0.0;
}

// The bias of one evaluation, in the mode's orientation (drain and source
// exchanged when the physical vds is negative), with the diode widths of
// the oriented source and drain.
struct B3SOIPDbias {
    double vgs, vds, vbs, vbd, ves, vps, delTemp;
    double temp; // the circuit's
    double sourceWidth, drainWidth, sourceWidthCV, drainWidthCV;
    bool selfHeat;
};

// What the charges read of the evaluation.
template <int N> struct B3SOIPDstate {
    using D = DevDualN<N>;
    D vgs, vds, vbs, vbd; // the oriented variables
    D T, tempRatio1, vtm, vfbb; // T, T / Tnom - 1, the thermal voltage, the substrate flat band
    D vgsEff, vbseff, sqrtPhis, vth, vthZeroBias, n, vgst, vgsteff, abulk0;
    D sourceDiffusion, drainDiffusion; // the neutral-body diffusion currents (the junction charges' tt part)
    double phi, sqrtPhi;
};

// Evaluates the currents into the instance's stored values (Parts of the
// load: cd, cb, cdrain and the conductances, the debug values, vth, vdsat,
// ueff, thetavth, vgsteff, vdseff, rds, abovVgst2Vtm, qinv, vtmInst,
// niInst) and the state the charges read.
template <int N>
void B3SOIPDevaluate(const B3SOIPDmodel* model, B3SOIPDinstance* here, const B3SOIPDbias& bias, B3SOIPDstate<N>* out);

extern template void B3SOIPDevaluate<3>(
    const B3SOIPDmodel*, B3SOIPDinstance*, const B3SOIPDbias&, B3SOIPDstate<3>*);
extern template void B3SOIPDevaluate<4>(
    const B3SOIPDmodel*, B3SOIPDinstance*, const B3SOIPDbias&, B3SOIPDstate<4>*);
