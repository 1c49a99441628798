// The HiSIMHV temperature pass. Per model the limiter's critical voltage
// and the quantum-correction switch; per instance, in list order, the
// refusal of a negative m, the NF and NGCON check, the temperature-independent values (a non-positive
// effective length or width is fatal), the values at the device
// temperature when the instance does not heat itself (no Temp node, or a
// binned rth0 of 0), and last the card check, which refuses the instance
// while no model evaluation is installed. Every pass starts from the
// binned values as the setup left them, so passes repeat exactly.
#include "devices/hisim/hisimhv/hsmhv_temp.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

ErrorCode HSMHVinstanceTemp(const HSMHVmodel* model, HSMHVinstance* here, const CircuitRecord* circuit)
{
    // A negative multiplier is refused first; a negative W or L meets the
    // effective-size checks.
    if (ErrorCode error = DEVrefuseNegativeSizes(here->header.instanceName, { DEVmultiplier(here->m) }))
        return error;
    if (!(here->nf > 0.0) || !(here->ngcon > 0.0))
        return HSMHVfatal(here, "HiSIM_HV: MOSFET(%s) MODEL(%s): NF and NGCON must be positive");
    if (ErrorCode error = HSMHVfirstHalf(model, here))
        return error;
    if (here->header.terminalNodes[5] < 1 || here->bin.rth0 == 0.0) {
        double temperature = circuit ? circuit->temp : 300.15;
        if (DEVisGiven<HSMHVinstanceTable, &HSMHVinstance::dtemp>(here))
            temperature += here->dtemp;
        HSMHVsecondHalf(model, here, temperature);
    }
    return HSMHVcheckCard(model, here);
}

} // namespace

ErrorCode HSMHVfatal(const HSMHVinstance* here, const char* text)
{
    if (activeFrontEnd && activeFrontEnd->reportError) {
        const char* names[] = { here->header.instanceName, here->header.model->modelName };
        activeFrontEnd->reportError(ERR_FATAL, text, names);
    }
    return ERR_NO_PARAM;
}

ErrorCode HSMHVcheckCard(const HSMHVmodel*, const HSMHVinstance* here)
{
    if (HSMHVevaluate)
        return ERR_OK;
    return HSMHVfatal(here, "HiSIM_HV: MOSFET(%s) MODEL(%s): the model evaluation is not available in this binary");
}

ErrorCode HSMHVtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<HSMHVmodel>(head, [&](HSMHVmodel* model) {
        constexpr double vt0 = 0.02586418638455146;
        model->HSMHV_vcrit = vt0 * std::log(vt0 / (std::sqrt(2.0) * 1e-14));
        const bool quantum = !(model->HSMHV_qme1 == 0.0 && model->HSMHV_qme3 == 0.0) && model->HSMHV_qme2 != 0.0;
        model->HSMHV_qmeActive = quantum ? 1 : 0;
        if (quantum)
            model->HSMHV_qme12 = model->HSMHV_qme1 / (model->HSMHV_qme2 * model->HSMHV_qme2);
        return DEVvisitAllOf<HSMHVmodel, HSMHVinstance>(
            model, [&](HSMHVmodel*, HSMHVinstance* here) { return HSMHVinstanceTemp(model, here, circuit); });
    });
}
