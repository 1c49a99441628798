// The first stage of a B4SOI evaluation: where the voltages of this
// iteration come from, their limiting, the bypass test and the
// orientation.
//
//   1. selfheat: the model's shmod 1 and the instance's rth0 not 0;
//   2. the voltages by the circuit's mode, first match: initSmallSignal
//      (state0, vbsusr when given, nodes from rhsOld), initTransient
//      (state1), initJunction without off (the initial conditions, or the
//      start bias type vth0 + 0.1 when vds, vgs, vbs are all 0),
//      initJunction/initFixed with off (all 0), initPredictor (extrapolated
//      from state1 and state2, state1 copied into state0, the node
//      voltages rebuilt from the backgate), else rhsOld through
//      SOIstepLimit (3 V) against state0;
//   3. the bypass test (not in the predictor, nor with the bypass option
//      off, nor once anything was limited): every change strictly below
//      its tolerance, the predicted currents against the stored ones;
//   4. not bypassed: the body voltages (0.2 V) and the temperature rise
//      (5 K) limited against state0;
//   5. the orientation: mode +1 for vds >= 0, else -1 with drain and source
//      exchanged; the charge flag.
// All voltages are type times the node differences (the n-channel frame).
#pragma once

#include "devices/soi/b4soi/b4soi_defs.h"

struct B4SOIvoltages {
    // Branch voltages against the internal source, the temperature rise.
    double vbs, vgs, vds, ves, vps, vges, vgms, vdbs, vsbs, vses, vdes, delTemp;
    double vbd, vdbd; // vbs - vds, vdbs - vds
    // Node voltages: internal gate, drain, source, body contact, backgate,
    // external gate, mid-gate.
    double vg, vd, vs, vp, ve, vgext, vgm;
};

// How the evaluation goes on after the bias stage.
enum class B4SOIbiasPath {
    Evaluate, // the model equations at the new bias
    BypassCharges, // bypassed; the stored capacitances and charges go on into the integration
    BypassStatic, // bypassed; no charge terms
};

struct B4SOIbiasFlags {
    int selfheat;
    int check; // something was limited
    int chargeNeeded;
};

// The voltages in the mode's orientation.
struct B4SOIoriented {
    double Vds, Vgs, Vbs, Vbd, Vps, Ves;
    double vbsJct, vbdJct; // the junction voltages (the body network's sides with rbodymod)
};

// Steps 1 to 4 and the charge flag.
B4SOIbiasPath B4SOIbias(const B4SOImodel* model, B4SOIinstance* here, const CircuitRecord* circuit, B4SOIvoltages* v,
    B4SOIbiasFlags* flags);
// Step 5: sets the instance's mode.
B4SOIoriented B4SOIorient(B4SOIinstance* here, const B4SOIvoltages& v);
