// Preparing BSIM4v5 (the prepare and the pole-zero prepare slot): the
// defaults, state slots, internal nodes and matrix elements of every model
// and instance (the family's shared steps). The 4.5 kind evaluates its
// instances one by one: no instance array, no thread count.
#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"
#include "devices/bsim4/common/b4_prepare.h"

ErrorCode BSIM4v5prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    return B4prepareModels<BSIM4v5kind>(matrix, head, circuit, stateCount);
}
