// The SOI family's own physical and numerical constants, the same in its
// kinds (B3SOI PD, FD and DD, B4SOI), not the kit's: these are the values
// the models were fitted with.
#pragma once

inline constexpr double SOI_KB_Q = 8.617087e-5; // Boltzmann constant over charge, V/K
inline constexpr double SOI_EPS0 = 8.85418e-12; // F/m
inline constexpr double SOI_EPSOX = 3.453133e-11; // oxide permittivity, F/m
inline constexpr double SOI_EPSSI = 1.03594e-10; // silicon permittivity, F/m
inline constexpr double SOI_EPS_RATIO = 3.000000289592089; // SOI_EPSSI / SOI_EPSOX
inline constexpr double SOI_CHARGE = 1.60219e-19; // elementary charge, C

// The exponential's limits of the fully and dynamically depleted kinds:
// exp(34) and exp(-34).
inline constexpr double SOI_MAX_EXP = 5.834617425e14;
inline constexpr double SOI_MIN_EXP = 1.713908431e-15;

// The limited exponential's bounds (soi_exp.h).
inline constexpr double SOI_EXP_MAX = 2.688117142e43; // exp(100)
inline constexpr double SOI_EXP_MIN = 3.720075976e-44; // exp(-100)

// The noise's Boltzmann constant and charge.
inline constexpr double SOI_NOISE_K = 1.3806226e-23; // J/K
inline constexpr double SOI_NOISE_Q = 1.6021918e-19; // C

// The smallest argument the flicker noise takes the log of.
inline constexpr double SOI_NOISE_FLOOR = 1.0e-38;
