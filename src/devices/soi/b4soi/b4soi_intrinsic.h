// The intrinsic charges of a B4SOI evaluation (capmod 2 and 3), after the
// currents:
//
//   1. nothing (zero capacitances and charges, the stored qg, qd, qb, qs
//      kept) when xpart is negative or no charge is needed;
//   2. the capacitance overdrive by vgstcvmod, and that of the
//      body-contact gate region (agbcp2, threshold 1.12 V higher);
//   3. accumulation and depletion charges (soimod not 2), the drain
//      saturation for capacitance, bulk and inversion charges, the
//      partition by xpart, the backgate charge; capmod 3 with the charge
//      centroids of accumulation and inversion and the surface-potential
//      drop DeltaPhi;
//   4. capmod other than 2 and 3: zero capacitances and charges, qg, qd,
//      qb, qs stored as 0.
// The capacitances are the exact slopes of the charges (the source slope
// closing each) in the evaluation's orientation; they, qg, qd, qb, qs,
// qinv and the debug body values go to the instance.
#pragma once

#include "devices/soi/b4soi/b4soi_core.h"

struct B4SOIintrinsicInputs {
    // The mode's orientation: the drain voltage, the gate voltage of the
    // body-contact region (undepleted).
    B4SOIdual Vds, Vgs_eff2;
    bool chargeNeeded, selfheat;
};

struct B4SOIintrinsic {
    B4SOIdual qgate, qbody, qdrn, qsrc, qsub, Qac0, Qsub0;
    bool computed; // charges formed (steps 2-3)
};

B4SOIintrinsic B4SOIintrinsicCharges(const B4SOImodel* model, B4SOIinstance* here, const B4SOIdeviceTemp& t,
    const B4SOIcore& core, const B4SOIintrinsicInputs& in);
