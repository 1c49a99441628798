// The current solver settings of the numerical devices.
//
// The solvers and physical models read only this record, never the cards:
// every device operation that solves or evaluates an instance first copies
// the settings of that instance's model (from its models, method and output
// cards) into it.
#pragma once

struct NumericalSettings {
    int bgn;                  // models: band-gap narrowing
    int tmpmob;               // temperature-dependent mobility
    int conmob;               // concentration-dependent mobility
    int conctau;              // concentration-dependent lifetimes
    int fldmob;               // field-dependent mobility
    int srh;                  // SRH recombination
    int auger;                // Auger recombination
    int avalanche;            // avalanche generation
    int trfmob;               // transverse-field surface mobility (2D)
    int srfmob;               // surface mobility (2D)
    int matchmob;             // matched surface and bulk mobility (2D)
    int oneCarrier;           // method: 0 both carriers, 301 electrons, 302 holes (2D)
    int mobilityDerivatives;  // method
    int itlim;                // method: Newton iteration limit
    int acAnalysis;           // method: 201 SOR, 202 direct, 203 SOR without fallback
    int dcDebug1D, tranDebug1D, acDebug1D;  // output, one-dimensional kinds
    int dcDebug2D, tranDebug2D, acDebug2D;  // output, two-dimensional kinds
};

extern NumericalSettings numericalSettings;

// Back to the initial settings.
void numericalSettingsReset();
