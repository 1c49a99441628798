// Voltage limiting between Newton iterations and the Meyer gate
// capacitances, shared by the nonlinear device models.
//
// Newton's method on exponential and square-law characteristics diverges
// when a controlling voltage moves too far in one iteration, so each load
// limits the new value against the previous iteration's value. All four
// functions are pure; the loads decide what a limited value means (usually
// one more count in the circuit's nonConverged).
#pragma once

// The drain-source voltage limited against its previous value.
double limitDrainSourceVoltage(double newValue, double oldValue);

// A junction voltage limited against its previous value: above the
// critical voltage vcrit a step of more than 2 vt follows the logarithm of
// the junction current; a negative value is kept from falling too far.
// *limited is 1 when the value was changed, else 0.
double limitJunctionVoltage(double newValue, double oldValue, double vt, double vcrit, int* limited);

// The gate-source voltage limited against its previous value around the
// threshold vto.
double limitGateVoltage(double newValue, double oldValue, double vto);

// The Meyer gate-source, gate-drain and gate-bulk capacitances for oxide
// capacitance cox. vdsat is taken as at least 0.025.
void meyerCapacitances(double vgs, double vgd, double von, double vdsat, double phi, double cox, double* capgs,
    double* capgd, double* capgb);
