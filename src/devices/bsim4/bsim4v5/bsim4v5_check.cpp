// The BSIM4v5 parameter check: the family's shared tests with the 4.5
// texts, written to "bsim4v5.out" and standard output.
#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"
#include "devices/bsim4/common/b4_check.h"

int BSIM4v5checkModel(BSIM4v5model* model, BSIM4v5instance* here, CircuitRecord* circuit)
{
    return B4checkModel<BSIM4v5kind>(model, here, circuit);
}
