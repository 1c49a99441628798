// The BSIM4v5 kind's convergence test, initial conditions, truncation and
// unprepare: the BSIM4 family's shared routines on this kind's records.
#include "devices/bsim4/bsim4v5/bsim4v5_eval.h"

#include "devices/bsim4/common/b4_conv.h"
#include "devices/bsim4/common/b4_ic.h"
#include "devices/bsim4/common/b4_trunc.h"
#include "devices/bsim4/common/b4_unprepare.h"

ErrorCode BSIM4v5convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    return B4convCheck<BSIM4v5model, BSIM4v5instance>(head, circuit);
}

ErrorCode BSIM4v5initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return B4initialCond<BSIM4v5model, BSIM4v5instance, BSIM4v5instanceTable>(head, circuit);
}

ErrorCode BSIM4v5trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return B4trunc<BSIM4v5model, BSIM4v5instance>(head, circuit, timeStep);
}

ErrorCode BSIM4v5unprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return B4unprepare<BSIM4v5model, BSIM4v5instance>(head, circuit);
}
