// Poly-gate depletion of the BSIM4 kinds: the gate voltage that reaches
// the oxide once the depleted layer of a doped polysilicon gate has taken
// its share. With T1 = q 1e6 epsgate ngate / coxe^2 and T8 = Vg - phi:
//
//   T4 = sqrt(1 + 2 T8 / T1), T2 = 2 T8 / (T4 + 1), T3 = T2^2 / (2 T1)
//   T7 = 1.12 - T3 - 0.05, T6 = sqrt(T7^2 + 0.224)
//   T5 = 1.12 - (T7 + T6) / 2          (the drop, smoothly capped)
//   vgEff = Vg - T5, dvgEff/dVg = 1 - (0.5 - 0.5 / T4)(1 + T7 / T6)
//
// only while 1e18 < ngate < 1e25 and Vg > phi (and, for the permittivity
// form, epsgate != 0); otherwise vgEff = Vg with slope 1. Both return 0.
#pragma once

// The BSIM4 and BSIM4v6 form, with the gate permittivity epsgate (F/m).
int BSIM4gateDepletion(double* dvgEffDvg, double* vgEff, double phi, double ngate, double epsgate, double coxe,
                       double vg);

// The BSIM4v5 and BSIM4v4 form, the gate permittivity fixed at silicon's.
int BSIM4v4gateDepletion(double* dvgEffDvg, double* vgEff, double phi, double ngate, double coxe, double vg);
