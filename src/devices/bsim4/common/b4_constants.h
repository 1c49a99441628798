// The BSIM4 family's own physical and numerical constants, the same in its
// four versions (not the kit's: these are the values the models were
// fitted with).
#pragma once

// The temperature pass and the checks.
inline constexpr double B4_KB_Q = 8.617087e-5;      // Boltzmann constant over charge, V/K
inline constexpr double B4_EPS0 = 8.85418e-12;      // F/m
inline constexpr double B4_EPSSI = 1.03594e-10;     // F/m
inline constexpr double B4_CHARGE = 1.60219e-19;    // C
inline constexpr double B4_PI = 3.141592654;        // the model's own value of pi
inline constexpr double B4_VT_REF = 0.02586418638455146; // thermal voltage at 300.15 K

// The exponential's limits: exp(34), exp(-34) and the argument between.
inline constexpr double B4_MAX_EXP = 5.834617425e14;
inline constexpr double B4_MIN_EXP = 1.713908431e-15;
inline constexpr double B4_EXP_THRESHOLD = 34.0;

// The gate depletion: q 1e6 (C per cm^3 to per m^3) in the permittivity
// form, and the same product with the silicon permittivity 1.03594e-10 F/m
// folded in.
inline constexpr double B4_Q_1E6 = 1.6021918e-13;
inline constexpr double B4_Q_1E6_EPSSI = 1.6597745732920003e-23;

// The noise.
inline constexpr double B4_NOISE_K = 1.3806226e-23; // Boltzmann constant, J/K
inline constexpr double B4_NOISE_Q = 1.6021918e-19; // electron charge, C
inline constexpr double B4_NOISE_Q2K = 3.5440838440603305e-61; // q^2 k
inline constexpr double B4_NOISE_FLOOR = 1.0e-38; // the smallest density the noise takes the log of
