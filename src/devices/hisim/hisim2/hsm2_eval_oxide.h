// The oxide values of a HiSIM2 bias pass, with their partials by the
// internal Vbs, Vds, Vgs (HSM2dual): the quantum-mechanical thickening of
// the oxide (when the model's correction is on), Cox = epsox/(tox + dTox),
// fac1 = cnst0/Cox with its square, and the floor Ps0_min of the source
// potential.
#pragma once

#include "devices/hisim/hisim2/hsm2_eval_currents.h"

struct HSM2oxideInputs {
    HSM2dual vgs, vbsc; // internal
    bool qme; // the model's correction flag
    double qme1, qme2, qme3;
    double tox, epsox; // the converted tox and the oxide permittivity
    double pb20, qnsubEsi2, vfbc, cnst0, betaInv;
    double vgsMin; // type times vgsmin
};
struct HSM2oxide {
    HSM2dual dtox, cox, fac1, fac1Squared, ps0Min;
    bool qme; // the correction as it stands for the rest of the pass
};
// With the correction: Vthq = √(Pb20 qnsub_esi2)/Cox0 + vfbc + Pb20,
// T2 = sz(Vgs − Vbsc − Vthq + qme2, 1e-4), T4 = max(2 |Vthq|, vfbc − Vthq
// + qme2), dTox = qme1 su(1/T2, 1/T4, 1e-4) + qme3; a dTox with
// tox > 1e12 dTox counts as none and turns the correction off.
// Ps0_min = 2 beta_inv ln(−Vgs_min/fac1).
HSM2oxide HSM2oxideValues(const HSM2oxideInputs& in);
