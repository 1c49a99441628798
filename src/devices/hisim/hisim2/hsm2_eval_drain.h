// The drain-current stage of a HiSIM2 evaluation from the inversion and
// bulk charges and the current term Idd onwards, each value with its
// partials by the internal Vbs, Vds, Vgs (HSM2dual):
//   7. the mobility of the effective field;
//   8. the velocity saturation, with bb 1 and 2 in closed form;
//   9. the drain current Ids = Weff_nf beta_inv Mu_sat Idd / Lch;
//  10. the punch-through and gdl additions;
//  11. the analytic drain-resistance correction of corsrd 2;
//  12. no bias partials of Ids by Vbs and Vgs while Pds < 5e-13.
// Idd, Qi, Qb and the potentials come from the surface-potential stage,
// which needs the threshold shifts this binary does not compute; so these
// stages are reached from their tests only.
#pragma once

#include "devices/hisim/hisim2/hsm2_eval_currents.h"

// 7. Eeff = (Qb ndep_o_esi + Qi ninv_o_esi)/(1 + ninvd Pds) and
// 1/Mu = mphn0 Eeff^mueph0 + 1/(muecb0L + muecb1L (Qi/q)/1e11)
//      + Eeff^muesreff / muesr1.
struct HSM2mobilityParams {
    double ndepOEsi, ninvOEsi, ninvd, mphn0, mueph0, muecb0L, muecb1L, muesreff, muesr1;
};
HSM2dual HSM2mobility(const HSM2dual& qi, const HSM2dual& qb, const HSM2dual& pds, const HSM2mobilityParams& p);

// 8. E = √((Idd/(Lch beta (Qn0 + 1e-50)))² + (0.2 Vmax/Mu)²), x = E Mu/Vmax,
// Mu_sat = Mu/(1 + x^bb)^{1/bb}; bb within 2.2e-15 of 1 or 2 takes
// 1/(1 + x) or 1/√(1 + x²).
HSM2dual HSM2saturatedMobility(const HSM2dual& mu, const HSM2dual& idd, const HSM2dual& lch, const HSM2dual& qn0,
    double beta, double vmax, double bb);

// 9. to 12.: the drain current with its additions and corrections.
struct HSM2drainInputs {
    HSM2dual muSat, idd, lch, pds, ps0, vds, vdsz, vbsz, cox;
    double weffNf, beta, betaInv;
    // Punch-through (ptl ≠ 0): the instance's coefficients ptl0, pt40, and
    // the model's ptp, pt2; gdl (gdl ≠ 0): the instance's gdl0.
    bool ptl;
    double ptl0, pt40, ptp, pt2;
    bool gdl;
    double gdl0;
    // corsrd 2: the instance's Rd.
    bool corsrd2;
    double rd;
};
HSM2dual HSM2drainCurrent(const HSM2drainInputs& in);
