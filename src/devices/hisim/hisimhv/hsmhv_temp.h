// The steps of HiSIMHV's temperature pass (hsmhv_temp.cpp runs them,
// hsmhv_temp_values.cpp holds them).
#pragma once

#include "devices/hisim/hisimhv/hsmhv_tables.h"

// The length of diffusion of the instance's fingers; 0 when the stress
// correction does not apply.
double HSMHVlengthOfDiffusion(const HSMHVinstance* here);
// The temperature-independent values; 7 after reporting a non-positive
// effective length or width.
ErrorCode HSMHVfirstHalf(const HSMHVmodel* model, HSMHVinstance* here);
// The values at the device temperature (kelvin).
void HSMHVsecondHalf(const HSMHVmodel* model, HSMHVinstance* here, double temperature);
// The drain and source overlap charges from the values already at the
// device temperature.
void HSMHVoverlapCharges(const HSMHVmodel* model, HSMHVinstance* here);
void HSMHVrangeWarning(const char* name, double value, double min, double max);
ErrorCode HSMHVfatal(const HSMHVinstance* here, const char* text);
// The refusal of a branch this binary does not evaluate: "KEY needs the
// HiSIM_HV 1.21 WHAT equations, ...", at the severity given; 7.
ErrorCode HSMHVrefuseKey(const HSMHVinstance* here, const char* key, const char* what, int severity);
