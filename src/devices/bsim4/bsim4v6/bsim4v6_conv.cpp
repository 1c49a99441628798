// The BSIM4v6 kind's convergence test, initial conditions, truncation and
// unprepare: the BSIM4 family's shared routines on this kind's records.
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"

#include "devices/bsim4/common/b4_conv.h"
#include "devices/bsim4/common/b4_ic.h"
#include "devices/bsim4/common/b4_trunc.h"
#include "devices/bsim4/common/b4_unprepare.h"

ErrorCode BSIM4v6convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    return B4convCheck<BSIM4v6model, BSIM4v6instance>(head, circuit);
}

ErrorCode BSIM4v6initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return B4initialCond<BSIM4v6model, BSIM4v6instance, BSIM4v6instanceTable>(head, circuit);
}

ErrorCode BSIM4v6trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return B4trunc<BSIM4v6model, BSIM4v6instance>(head, circuit, timeStep);
}

ErrorCode BSIM4v6unprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return B4unprepare<BSIM4v6model, BSIM4v6instance>(head, circuit);
}
