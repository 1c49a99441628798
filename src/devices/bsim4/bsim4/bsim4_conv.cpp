// The BSIM4 kind's convergence test and initial conditions, and the
// truncation and unprepare it shares with the 4.6 kind (BSIM4v6trunc) and
// the 4.5 kind (BSIM4v5unprepare): the BSIM4 family's routines on this
// kind's records.
#include "devices/bsim4/bsim4/bsim4_defs.h"

#include "devices/bsim4/common/b4_conv.h"
#include "devices/bsim4/common/b4_ic.h"
#include "devices/bsim4/common/b4_trunc.h"
#include "devices/bsim4/common/b4_unprepare.h"

ErrorCode BSIM4convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    return B4convCheck<BSIM4model, BSIM4instance>(head, circuit);
}

ErrorCode BSIM4initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return B4initialCond<BSIM4model, BSIM4instance, BSIM4instanceTable>(head, circuit);
}

ErrorCode BSIM4trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return B4trunc<BSIM4model, BSIM4instance>(head, circuit, timeStep);
}

ErrorCode BSIM4unprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return B4unprepare<BSIM4model, BSIM4instance>(head, circuit);
}
