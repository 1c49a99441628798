// The pieces of the B4SOI temperature pass (b4soi_temp.cpp walks the
// models and instances, b4soi_size.cpp builds a new size set,
// b4soi_instance_temp.cpp computes the instance values).
#pragma once

#include "devices/soi/b4soi/b4soi_defs.h"

// Builds the new set of the instance's key (already recorded): offsets,
// effective sizes, binning, temperature values, the parameter check, then
// the overlap, junction, threshold and stress values. 0, or 7 after a
// fatal finding reported through the front end.
ErrorCode B4SOIbuildSize(B4SOImodel* model, B4SOIinstance* here);

// The instance values of the instance's set.
void B4SOIinstanceTemp(B4SOImodel* model, B4SOIinstance* here);

// The fatal report of the pass, naming the instance and the model; 7.
ErrorCode B4SOIfatal(const char* format, const B4SOIinstance* here, const B4SOImodel* model);
