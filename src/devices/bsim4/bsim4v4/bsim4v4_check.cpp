// The BSIM4v4 parameter check: the family's shared tests as the release
// of the model card has them (4.2.1, 4.3.0 or 4.4.0; a text of no release
// is checked as 4.2.1), written to "bsim4v4.out" and standard output.
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"
#include "devices/bsim4/common/b4_check.h"

int BSIM4v4checkModel(BSIM4v4model* model, BSIM4v4instance* here, CircuitRecord* circuit)
{
    return B4checkModel<BSIM4v4kind>(model, here, circuit);
}
