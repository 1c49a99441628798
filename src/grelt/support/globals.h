// The normalisation of the numerical devices: the twelve values of one
// device temperature (GLOBvalues), the current copy that every solver and
// physical model reads, and three floating-point limits of the platform.
//
// The solvers work in normalised units: voltages by VNorm (= Vt),
// concentrations by NNorm (the geometric mean of the band densities),
// lengths by LNorm (the Debye length at NNorm), times by TNorm, current
// densities by JNorm, conductances by GNorm and fields by ENorm. Each
// instance keeps its own record; a device operation makes the record of
// the instance it works on current (restoreGlobals) before it touches it.
#pragma once

#include <cstdio>
#include <type_traits>

// The constants of these devices' own physics (not the core's PHYS_ ones).
constexpr double GRELT_BOLTZMANN = 1.38062259e-23;  // J/K
constexpr double GRELT_CHARGE = 1.60219177e-19;     // C
constexpr double GRELT_EPS_NORM = 1.035918e-12;     // F/cm, silicon's permittivity

struct GLOBvalues {
    double Temp;     // K
    double RelTemp;  // Temp / 300
    double Vt;       // V, k Temp / q
    double RefPsi;   // normalised reference potential (0 here)
    double EpsNorm;  // F/cm
    double VNorm;    // V
    double NNorm;    // /cm^3
    double LNorm;    // cm
    double TNorm;    // s
    double JNorm;    // A/cm^2
    double GNorm;    // A/V
    double ENorm;    // V/cm
};

static_assert(std::is_trivial_v<GLOBvalues>);

// The values that every solver reads.
extern GLOBvalues currentGlobals;

// Computes the values at the temperature, makes them current and copies
// them into the record. A null record ends the program (status -1) after
// the message, the current values already set.
void computeGlobals(GLOBvalues* record, double temperature);

// Makes the record current; a null record ends the program.
void restoreGlobals(const GLOBvalues* record);

// The record in readable form; a null record ends the program.
void printGlobals(FILE* stream, const GLOBvalues* record);

struct MachineLimits {
    double bernoulliSeriesLimit;      // below it B(x) takes its series form
    double bernoulliAsymptoticLimit;  // -ln(eps): above it exp(-x) is below eps
    double expArgumentLimit;          // the largest whole x with exp(-x) > 0
};

extern MachineLimits machineLimits;

// Finds the limits; run once at start-up, before any numerical device is
// set up.
void computeMachineLimits();
