// The BSIM3 family's own physical and numerical constants, the same in its
// four versions (not the kit's: k/q, the permittivities and the charge
// are the values the models were fitted with).
#pragma once

constexpr double B3_KB_Q = 8.617087e-5; // k/q, V/K
constexpr double B3_EPSOX = 3.453133e-11; // oxide permittivity, F/m
constexpr double B3_EPSSI = 1.03594e-10; // silicon permittivity, F/m
constexpr double B3_EPS_RATIO = 3.000000289592089; // EPSSI / EPSOX
constexpr double B3_CHARGE = 1.60219e-19; // elementary charge of the doping physics, C
constexpr double B3_Q = 1.6021918e-19; // elementary charge of the noise, C
constexpr double B3_BOLTZMANN = 1.3806226e-23; // J/K
constexpr double B3_VT0 = 0.02586418638455146; // thermal voltage at 300.15 K
// The exponential's limits: exp(34), exp(-34) and the argument between.
constexpr double B3_EXP_THRESHOLD = 34.0;
constexpr double B3_MAX_EXP = 5.834617425e14;
constexpr double B3_MIN_EXP = 1.713908431e-15;
// MIN_EXP (1 + 2 MIN_EXP): the floor of the short-channel term.
constexpr double B3_THETA_FLOOR = 1.7139084310000058e-15;
// The smoothing widths of Vdseff (delta 1) and of the C-V model (3, 4).
constexpr double B3_DELTA_1 = 0.02;
constexpr double B3_DELTA_3 = 0.02;
constexpr double B3_DELTA_4 = 0.02;
constexpr double B3_NOISE_FLOOR = 1.0e-38; // the smallest density the noise takes the log of
constexpr double B3_SCALING = 1.0e-9; // the charge node's scaling
