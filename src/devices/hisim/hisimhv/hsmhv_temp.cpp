// The HiSIMHV temperature pass. Per instance: the NF and NGCON check, then
// the card check, which refuses the instance while no model evaluation is
// installed.
#include "devices/hisim/hisimhv/hsmhv_defs.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_visit.h"

namespace {

ErrorCode HSMHVfatal(const HSMHVinstance* here, const char* text)
{
    if (activeFrontEnd && activeFrontEnd->reportError) {
        const char* names[] = { here->header.instanceName, here->header.model->modelName };
        activeFrontEnd->reportError(ERR_FATAL, text, names);
    }
    return ERR_NO_PARAM;
}

ErrorCode HSMHVinstanceTemp(const HSMHVmodel* model, HSMHVinstance* here)
{
    if (!(here->nf > 0.0) || !(here->ngcon > 0.0))
        return HSMHVfatal(here, "HiSIM_HV: MOSFET(%s) MODEL(%s): NF and NGCON must be positive");
    return HSMHVcheckCard(model, here);
}

} // namespace

ErrorCode HSMHVcheckCard(const HSMHVmodel*, const HSMHVinstance* here)
{
    if (HSMHVevaluate)
        return ERR_OK;
    return HSMHVfatal(here, "HiSIM_HV: MOSFET(%s) MODEL(%s): the model evaluation is not available in this binary");
}

ErrorCode HSMHVtemp(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitAll<HSMHVmodel, HSMHVinstance>(
        head, [&](HSMHVmodel* model, HSMHVinstance* here) { return HSMHVinstanceTemp(model, here); });
}
