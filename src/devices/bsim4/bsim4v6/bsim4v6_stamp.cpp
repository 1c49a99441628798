// The serial stamp of the BSIM4v6 load: for each instance of the parallel
// array, in array order, the stamp values its last evaluation left are
// added to the right-hand side and, through the element pointers the setup
// took, to the matrix, in the order of the kind's stamp table (the
// family's B4stampInstance).
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"

#include "devices/bsim4/common/b4_stamp.h"

void BSIM4v6stampMatrix(BSIM4v6model* model, CircuitRecord* circuit)
{
    BSIM4v6instance* const* array = BSIM4v6instances(model);
    double* rhs = circuit->rhs;
    for (int i = 0; i < model->instanceCount; i++) {
        BSIM4v6instance* h = array[i];
        const auto* own = reinterpret_cast<const BSIM4v6model*>(h->header.model);
        B4stampInstance(h, h->stamp, own->rdsmod, rhs);
    }
}
