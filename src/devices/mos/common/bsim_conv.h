// The convergence test of the short-channel kinds (BSIM1, BSIM2), whose
// records start with BsimModelHead and BsimInstanceHead and keep their
// currents and conductances in the shared state slots.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"

// The drain and bulk currents predicted from the last linearisation at the
// newest solution must agree with the currents of the last load; the first
// instance that fails counts one non-convergence, becomes the trouble
// instance and ends the test. 0.
ErrorCode B2convCheck(ModelHeader* head, CircuitRecord* circuit);
