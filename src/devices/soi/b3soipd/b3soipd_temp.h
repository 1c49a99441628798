// The pieces of the B3SOIPD temperature pass (b3soipd_temp.cpp walks the
// models and instances; b3soipd_size.cpp builds a size record).
#pragma once

#include "devices/common/dev_bsim_doping.h"
#include "devices/soi/b3soipd/b3soipd_defs.h"

// The temperatures of one model's pass: the circuit's T, the model's Tnom,
// T / Tnom - 1, the thermal voltage at Tnom, and the band gap and
// intrinsic density at T.
struct B3SOIPDpassTemps {
    double temp;
    double tnom;
    double ratio; // T / Tnom
    double delta; // T / Tnom - 1
    double vtm0;
    B3Intrinsic intrinsic; // at T
};

// Builds the new record of the instance's geometry (its key already set):
// geometry, binning, temperature scaling, the parameter check, then the
// threshold, junction and substrate values. 0, or 7 after a fatal finding
// reported through the front end.
ErrorCode B3SOIPDbuildSize(B3SOIPDmodel* model, B3SOIPDinstance* here, const B3SOIPDpassTemps& t);

// The record's values that follow the clamped diffusion length (the
// parasitic bipolar factors), the zero-bias flat band and the Debye length.
void B3SOIPDfinishSize(const B3SOIPDmodel* model, B3SOIPDsizeParam* s, const B3SOIPDpassTemps& t);

// The fatal report of the pass: the text with the instance and the model
// name; 7.
ErrorCode B3SOIPDfatal(const char* format, const B3SOIPDinstance* here, const B3SOIPDmodel* model);
