// The BSIM4v6 descriptor: 81 instance rows and the family's model rows in
// version 4.6 (824: 341 base rows, three groups of 144 binned rows, 51
// layout, noise and channel-type rows), with the family's slots.
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"
#include "devices/bsim4/common/b4_family.h"

template struct B4slots<BSIM4v6kind>;

constinit DeviceDescriptor BSIM4v6descriptor = B4descriptor<BSIM4v6kind>(
    { BSIM4v6load, BSIM4v6temp, BSIM4v6slots::initialCond, BSIM4v6prepare, BSIM4v6slots::freeAll<true> });
