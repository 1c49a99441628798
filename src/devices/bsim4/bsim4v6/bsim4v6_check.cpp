// The BSIM4v6 parameter check: the family's shared tests with the 4.6
// texts, written to "bsim4v6.out" and standard output.
#include "devices/bsim4/bsim4v6/bsim4v6_kind.h"
#include "devices/bsim4/common/b4_check.h"

int BSIM4v6checkModel(BSIM4v6model* model, BSIM4v6instance* here, CircuitRecord* circuit)
{
    return B4checkModel<BSIM4v6kind>(model, here, circuit);
}
