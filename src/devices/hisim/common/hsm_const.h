// The constants of the HiSIM kinds' temperature passes and evaluations, in
// the units those use: charge in coulomb, Boltzmann's constant in J/K,
// lengths in centimetres (so permittivities in F/cm and doping in cm^-3).
#pragma once

#include "circuit/util/constants.h"

constexpr double HSM_Q = PHYS_CHARGE;               // C
constexpr double HSM_K = PHYS_BOLTZMANN;            // J/K
constexpr double HSM_EPS_SI = 1.034943e-12;         // F/cm, silicon
constexpr double HSM_EPS_0 = 8.8541878e-14;         // F/cm, vacuum
constexpr double HSM_NIN_REF = 1.04e10;             // cm^-3, intrinsic density at the nominal temperature
constexpr double HSM_VT0 = 0.02586418638455146;     // V, kT/q at 300.15 K
constexpr double HSM_SMALL = 2.220446049250313e-15; // floor of square roots and divisors that can vanish
constexpr double HSM_TINY = 1e-50;                  // addend of divisors that can vanish

// The fixed factor of the nominal twice-Fermi potentials:
// Pb2 = HSM_PB2_FACTOR ln(N / 1.04e10) (V, N in cm^-3).
constexpr double HSM_PB2_FACTOR = 0.051702525384001115;

// HiSIMHV's temperature pass works in metres: its permittivities in F/m.
constexpr double HSM_EPS_0_SI = 8.8541878e-12;      // F/m, vacuum
constexpr double HSM_EPS_SI_SI = 1.034943e-10;      // F/m, silicon
