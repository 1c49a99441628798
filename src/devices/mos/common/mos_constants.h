// The MOS family's own physical constants, the same in its kinds (levels
// 1, 2, 3, 6, 9, BSIM1 and BSIM2), not the kit's: these are the values the
// models were written with.
#pragma once

inline constexpr double MOS_SILICON_PERMITTIVITY = 1.0359431399069999e-10; // 11.7 * 8.854214871e-12 F/m
inline constexpr double MOS_TWO_SILICON_PERMITTIVITY = 2.0718862798139998e-10; // 2 eps_si
inline constexpr double MOS_OXIDE_PERMITTIVITY = 3.45314379969e-11; // 3.9 * 8.854214871e-12 F/m
inline constexpr double MOS_SILICON_PERMITTIVITY_Q = 1.6597796040252482e-29; // eps_si q
inline constexpr double MOS_TWO_SILICON_PERMITTIVITY_Q = 3.3195592080504964e-29; // 2 * 11.7 * 8.854214871e-12 * q
inline constexpr double MOS_INTRINSIC_DENSITY = 1.45e16; // per m^3
inline constexpr double MOS_DEFAULT_MOBILITY = 600.0; // cm^2 / V s
// The thermal voltage kT/q at 300.15 K: of the BSIM1 evaluation, of the
// BSIM junctions and limiting, and of the sensitivity's bias steps.
inline constexpr double MOS_VT_REF = 0.02586418638455146;
