// The level-9 MOSFET: the level-3 device (devices/mos/common/mos3_defs.h,
// whose records and operations it shares) with the 1e-6 m limit on the
// effective length and width in its temperature pass, the multiplier in
// the flicker-noise denominator and its own routine name in the refusals
// of its asks.
#pragma once

#include "devices/mos/common/mos3_defs.h"

extern DeviceDescriptor MOS9descriptor;

ErrorCode MOS9temp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MOS9load(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MOS9ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode MOS9noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
