// The terminal stage of a B4SOI evaluation, after the channel, junction,
// bipolar, leakage, impact-ionisation and tunnelling currents:
//
//   1. the body-contact current (bodyMod 1: 1/(rbodyext + rbody), 1000 or
//      1/rbodyext when the set's rbody is below 1e-3);
//   2. the terminal currents and their conductances;
//   3. the gate-resistance conductance (rgatemod 2 and 3; in series with
//      the electrode for 2);
//   4. the bias-dependent source and drain resistances (rdsmod);
//   5. the self-heating power terms;
//   6. the linearised junction, body and gate equivalents, the inversion
//      charge;
//   7. the finger scaling (nf not 1).
// The currents come with their derivatives in the mode's orientation
// (B4SOIvar); the results go to the instance.
#pragma once

#include "devices/common/dev_dual.h"
#include "devices/soi/b4soi/b4soi_defs.h"

// The variables of the evaluation's derivatives: gate, drain, body,
// backgate, body contact, temperature (each against the source).
enum B4SOIvar : int { B4SOI_VAR_G, B4SOI_VAR_D, B4SOI_VAR_B, B4SOI_VAR_E, B4SOI_VAR_P, B4SOI_VAR_T, B4SOI_VARS };
using B4SOIdual = DevDualN<B4SOI_VARS>;

struct B4SOIterminalInputs {
    // The mode's orientation.
    double Vds, Vgs, Vbs, Vbd, Ves, Vps, Vbp, delTemp;
    // The junctions' voltages, those their currents' body slopes are
    // taken in: with rbodymod the body network's sides, not the body's.
    double VbsJct, VbdJct;
    // The terminals' (n-channel frame): for the series resistances.
    double vgs, vgd, vbs, vbd, vses, vdes, vds;
    // The resistances at the device temperature, the flat band of the
    // source/drain overlap.
    double Rs0, Rswmin, Rd0, Rdwmin, vfbsd;
    // The currents of one segment (Ids) and of the device.
    B4SOIdual Ids, Ic, Ibs, Ibd, Igidl, Igisl, Iii, Igb;
    // The channel's gain factor and Ids / Vdseff (gate resistance).
    B4SOIdual beta, idovvds;
    // The inversion charge's factors.
    double Vgsteff, inversionFactor, Leff;
};

void B4SOIterminalStage(const B4SOImodel* model, B4SOIinstance* here, const B4SOIterminalInputs& in);
