// BSIM2's real load: the shared short-channel load (bsim_load.h) over
// B2modelEquations, with the parameter set's zero-bias threshold as the
// junction initialisation's gate voltage.
#include "devices/mos/bsim2/bsim2_defs.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/common/bsim_load.h"

ErrorCode B2load(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Bsim2Model, Bsim2Instance>(
        head, [circuit](const Bsim2Model* model, Bsim2Instance* here) {
            BSIMprefetch(here, circuit);
            return BSIMloadInstance(model, here, circuit, here->sizes->vt0, [&](double vds, double vbs, double vgs) {
                return B2modelEquations(here, model, circuit, vds, vbs, vgs);
            });
        });
}
