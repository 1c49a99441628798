// The steps of the HiSIM2 temperature pass that its files share: the
// range warning, and per instance the locals one step hands to a later
// one. The pass is the recipe of HSM2temp (hsm2_temp.cpp); the geometry,
// binning and resistance steps are hsm2_temp_geometry.cpp, the doping,
// mobility, temperature and junction values hsm2_temp_values.cpp.
#pragma once

#include "devices/hisim/hisim2/hsm2_defs.h"

// The locals of one instance's pass: the stress distances (cm; a = 0
// means no stress correction), the pocket-tail doping and the effective
// pocket doping.
struct HSM2tempLocals {
    double a;
    double aRef;
    double npext;
    double nsubpEff;
};

// Prints the range warning of a value below min or above max; a value
// that is not a number passes.
void HSM2rangeWarning(const char* name, double value, double min, double max);

// A fatal error of an instance (a failed geometry check, the refusal),
// reported through the front end with the instance and model names; 7.
ErrorCode HSM2fatal(const HSM2instance* here, const char* text);

// The geometry half of an instance's pass, each step named after what it
// forms (hsm2_temp_geometry.cpp).
void HSM2instanceRanges(const HSM2model* model, const HSM2instance* here);
void HSM2instanceWorkingValues(const HSM2model* model, HSM2instance* here);
void HSM2binnedValues(const HSM2model* model, HSM2instance* here);
void HSM2sizeValues(const HSM2model* model, HSM2instance* here);
void HSM2stressValues(const HSM2model* model, const HSM2instance* here, HSM2tempLocals* locals);
void HSM2dfmValues(const HSM2model* model, HSM2instance* here, HSM2tempLocals* locals);
ErrorCode HSM2effectiveLength(const HSM2model* model, HSM2instance* here);
void HSM2gateSizeTerms(const HSM2model* model, HSM2instance* here);
ErrorCode HSM2effectiveWidth(const HSM2model* model, HSM2instance* here);
void HSM2gateResistance(const HSM2model* model, HSM2instance* here);
void HSM2seriesResistances(const HSM2model* model, HSM2instance* here);
void HSM2substrateNetwork(const HSM2model* model, HSM2instance* here);

// The doping, mobility, temperature and junction values
// (hsm2_temp_values.cpp).
void HSM2mobilityValues(const HSM2model* model, HSM2instance* here, const HSM2tempLocals& locals);
void HSM2depletionValues(const HSM2model* model, HSM2instance* here);
void HSM2stiWidth(const HSM2model* model, HSM2instance* here);
void HSM2channelDoping(const HSM2model* model, HSM2instance* here, HSM2tempLocals* locals);
void HSM2shortChannelValues(const HSM2model* model, HSM2instance* here);
void HSM2temperatureValues(const HSM2model* model, HSM2instance* here, const CircuitRecord* circuit);
void HSM2junctionValues(const HSM2model* model, HSM2instance* here);
void HSM2sc3Limit(const HSM2model* model, HSM2instance* here);
