// The BSIM4v4 descriptor: 71 instance rows and the family's model rows in
// version 4.4 (680: 270 base rows, three groups of 125 binned rows, 35
// layout-stress, noise and channel-type rows; the 4.5 ids and texts), with
// the family's slots but its own initial conditions. Its models share no
// instance array.
#include "devices/bsim4/bsim4v4/bsim4v4_eval.h"
#include "devices/bsim4/common/b4_family.h"

template struct B4slots<BSIM4v4kind>;

constinit DeviceDescriptor BSIM4v4descriptor = B4descriptor<BSIM4v4kind>(
    { BSIM4v4load, BSIM4v4temp, BSIM4v4initialCond, BSIM4v4prepare, BSIM4v4slots::freeAll<false> });
