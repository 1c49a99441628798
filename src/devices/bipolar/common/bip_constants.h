// The bipolar family's own physical and numerical constants, the same in
// its kinds (BJT, VBIC, the JFETs, MESFETs and HFETs), not the kit's where
// a kind was written with other values.
#pragma once

#include "circuit/util/constants.h"

// kT/q at 300.15 K: the junctions' thermal voltage of the MESFET and of the
// second HFET's junction limiting, at any temperature.
inline constexpr double BIP_VT_REF = PHYS_K_OVER_Q * PHYS_REFERENCE_TEMP;

// The Boltzmann constant and charge the VBIC transistor was fitted with.
inline constexpr double BIP_VBIC_K = 1.380662e-23; // J/K
inline constexpr double BIP_VBIC_Q = 1.602189e-19; // C

// The electron charge of the HFET and MESA sheet densities.
inline constexpr double BIP_CHARGE = PHYS_CHARGE; // C

// A sheet density below this is an off channel (HFET and MESA).
inline constexpr double BIP_NS_FLOOR = 1e-38;

// The fixed permittivity of GaAs of the MESA levels 2 and 3 (level 4 takes
// epsi).
inline constexpr double BIP_GAAS_PERMITTIVITY = 1.0841057992e-10; // F/m

// exp(40): where the second JFET's junction exponential turns linear.
inline constexpr double BIP_EXP40 = 2.3538526683702e17;
