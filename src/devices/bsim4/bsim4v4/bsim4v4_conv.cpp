// The BSIM4v4 kind's convergence test, truncation and unprepare: the BSIM4
// family's shared routines on this kind's records. The test has the same
// formulas for every release. The unprepare slot is the 4.5 kind's own
// function: it reads only the headers and the internal drain and source
// nodes, which lie where the 4.5 records have them.
#include "devices/bsim4/bsim4v4/bsim4v4_eval.h"
#include "devices/bsim4/bsim4v5/bsim4v5_eval.h"

#include "devices/bsim4/common/b4_conv.h"
#include "devices/bsim4/common/b4_trunc.h"

#include <cstddef>

static_assert(offsetof(BSIM4v4instance, header) == offsetof(BSIM4v5instance, header));
static_assert(offsetof(BSIM4v4instance, dNodePrime) == offsetof(BSIM4v5instance, dNodePrime));
static_assert(offsetof(BSIM4v4instance, sNodePrime) == offsetof(BSIM4v5instance, sNodePrime));
static_assert(offsetof(BSIM4v4model, header) == offsetof(BSIM4v5model, header));

ErrorCode BSIM4v4convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    return B4convCheck<BSIM4v4model, BSIM4v4instance>(head, circuit);
}

ErrorCode BSIM4v4trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return B4trunc<BSIM4v4model, BSIM4v4instance>(head, circuit, timeStep);
}
