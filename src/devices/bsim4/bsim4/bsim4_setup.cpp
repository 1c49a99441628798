// Preparing BSIM4 (the prepare and the pole-zero prepare slot): the
// defaults, state slots, internal nodes and matrix elements of every model
// and instance (the family's shared steps), then the thread count of the
// parallel load and the one array of every BSIM4 instance over which it
// runs, rebuilt at every call and shared by all models. The OpenMP line is
// printed at every call, with or without instances.
#include "devices/bsim4/bsim4/bsim4_kind.h"
#include "devices/bsim4/common/b4_prepare.h"
#include "devices/common/dev_parallel.h"

ErrorCode BSIM4prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    if (ErrorCode error = B4prepareModels<BSIM4kind>(matrix, head, circuit, stateCount))
        return error;
    DEVparallelThreadCount("BSIM4");
    DEVbuildInstanceArray<BSIM4model, BSIM4instance>(head);
    return ERR_OK;
}
