// Physical constants and temperature offsets shared by the core and every
// device kind. Temperatures are kept in kelvin and given and asked in
// degrees Celsius, PHYS_KELVIN_OFFSET apart; the device models measure
// their temperature laws from PHYS_REFERENCE_TEMP.
#pragma once

constexpr double PHYS_KELVIN_OFFSET = 273.15;                // K at 0 degrees Celsius
constexpr double PHYS_REFERENCE_TEMP = 300.15;               // K, 27 degrees Celsius
constexpr double PHYS_K_OVER_Q = 8.617086918058125e-05;      // V/K, the thermal voltage per kelvin
constexpr double PHYS_BOLTZMANN = 1.3806226e-23;             // J/K
constexpr double PHYS_CHARGE = 1.6021918e-19;                // C, the electron charge
constexpr double PHYS_SQRT2 = 1.4142135623730951;
constexpr double PHYS_EULER = 2.718281828459045;             // e
