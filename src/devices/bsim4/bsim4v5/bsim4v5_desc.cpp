// The BSIM4v5 descriptor: 81 instance rows and the family's model rows in
// version 4.5 (746: 302 base rows, three groups of 131 binned rows, 51
// layout, noise and channel-type rows; the 4.5 ids and texts), with the
// family's slots. Its models share no instance array.
#include "devices/bsim4/bsim4v5/bsim4v5_eval.h"
#include "devices/bsim4/common/b4_family.h"

template struct B4slots<BSIM4v5kind>;

constinit DeviceDescriptor BSIM4v5descriptor = B4descriptor<BSIM4v5kind>(
    { BSIM4v5load, BSIM4v5temp, BSIM4v5slots::initialCond, BSIM4v5prepare, BSIM4v5slots::freeAll<false> });
