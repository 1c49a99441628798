// BSIM1's real load: the shared short-channel load (bsim_load.h) over
// B1modelEquations, with the instance's zero-bias threshold as the
// junction initialisation's gate voltage.
#include "devices/mos/bsim1/bsim1_defs.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/common/bsim_load.h"

ErrorCode B1load(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Bsim1Model, Bsim1Instance>(
        head, [circuit](const Bsim1Model* model, Bsim1Instance* here) {
            BSIMprefetch(here, circuit);
            return BSIMloadInstance(model, here, circuit, here->vt0, [&](double vds, double vbs, double vgs) {
                return B1modelEquations(here, model, circuit, vds, vbs, vgs);
            });
        });
}
