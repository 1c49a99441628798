// The BSIM4 parameter check: the family's shared tests with the 4.6
// texts, written to "bsim4.out" and standard output.
#include "devices/bsim4/bsim4/bsim4_kind.h"
#include "devices/bsim4/common/b4_check.h"

int BSIM4checkModel(BSIM4model* model, BSIM4instance* here, CircuitRecord* circuit)
{
    return B4checkModel<BSIM4kind>(model, here, circuit);
}
