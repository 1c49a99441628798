// The BSIM4v4 kind's truncation and unprepare: the BSIM4 family's shared
// routines on this kind's records (the charge slots and the internal
// drain and source nodes lie where the 4.5 kind's do).
#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"

#include "devices/bsim4/common/b4_trunc.h"
#include "devices/bsim4/common/b4_unprepare.h"

ErrorCode BSIM4v4trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return B4trunc<BSIM4v4model, BSIM4v4instance>(head, circuit, timeStep);
}

ErrorCode BSIM4v4unprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return B4unprepare<BSIM4v4model, BSIM4v4instance>(head, circuit);
}
