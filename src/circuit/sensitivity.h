// The sensitivity record a sensitivity analysis hands to the device kinds
// through the circuit (CircuitRecord::sensitivityInfo). No analysis of this
// system fills one yet: the pointer stays null, and the kinds' sensitivity
// operations run only where a test supplies a record.
#pragma once

// sensStatus bits.
enum : int {
    SENS_STATUS_PERTURBING = 0x4,  // a perturbation pass is in progress
    SENS_STATUS_SMALL_SIGNAL = 0x8, // small-signal perturbation values are to be evaluated
};

// sensMode values.
enum : int {
    SENS_MODE_DC = 1,
    SENS_MODE_TRANSIENT = 2,
    SENS_MODE_AC = 4,
};

struct SensitivityRecord {
    int sensStatus;
    int sensMode;
    int sensParamCount;
    double sensPertFactor; // relative perturbation step
    // Rows by equation number, columns by parameter 1 .. sensParamCount.
    double** sensVoltage;
    double** sensRhsReal;
    double** sensRhsImag;
};
