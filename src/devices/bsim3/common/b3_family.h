// What the BSIM3 kinds share of their temperature passes: the doping
// physics of the device kit (dev_bsim_doping.h: B3intrinsic at Tnom,
// B3depletion, B3bodyFromDoping), and
//
//   B3bodyLimit(...)           vbsc by the version's own rule
//   BSIM3v0trunc               the trunc slot of every BSIM3 kind: the
//                              charges at state slots 4, 6 and 8
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "devices/common/dev_bsim_doping.h"

// The lower limit of the body bias from k1, k2, phi and vbm (the rule of a
// version).
using B3VbscRule = double (*)(double k1, double k2, double phi, double vbm);

// vbsc of the body effect by the version's rule.
void B3bodyLimit(B3BodyEffect* body, double phi, B3VbscRule rule);

// The truncation-error step of the BSIM3 kinds (b3_trunc.cpp): for every
// owned instance, CKTchargeTruncation on stateBase + 4, + 6 and + 8 (qb,
// qg, qd) in that order; 0 always.
ErrorCode BSIM3v0trunc(ModelHeader* head, CircuitRecord* circuit, double* proposedStep);
