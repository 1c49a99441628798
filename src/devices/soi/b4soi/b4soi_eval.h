// The per-instance evaluation of the B4SOI load (the function the
// parallel load frame calls for every instance).
#pragma once

#include "devices/soi/b4soi/b4soi_defs.h"

// Evaluates one instance: writes only it and its state slots; the code of
// a failed charge integration (no text), else 0.
ErrorCode B4SOIevalInstance(B4SOIinstance* here, CircuitRecord* circuit);
