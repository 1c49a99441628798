// The BSIM4v4 slots of the small-signal analyses: the AC and pole-zero
// loads, the family's algorithms (src/devices/bsim4/common) on this kind's
// records; they do not depend on the release.
#pragma once

#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"

ErrorCode BSIM4v4loadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM4v4loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
