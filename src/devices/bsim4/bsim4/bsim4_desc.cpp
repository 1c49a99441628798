// The BSIM4 descriptor: 81 instance rows and the family's model rows in
// version 4.7 (880: 356 base rows, three groups of 157 binned rows, 53
// layout, noise and channel-type rows, the ids in table order), with the
// family's slots; the sizes are stored as given (no scale).
#include "devices/bsim4/bsim4/bsim4_kind.h"
#include "devices/bsim4/common/b4_family.h"

template struct B4slots<BSIM4kind>;

constinit DeviceDescriptor BSIM4descriptor = B4descriptor<BSIM4kind>(
    { BSIM4load, BSIM4temp, BSIM4slots::initialCond, BSIM4prepare, BSIM4slots::freeAll<true> });
