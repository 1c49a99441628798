// The level-6 MOSFET in the noise and distortion analyses: it adds no
// noise sources and no distortion terms, and says so once per analysis
// for each instance (at the noise analysis's opening step, at the
// distortion setup) instead of being left out silently.
#include "devices/mos/mos6/mos6_defs.h"

#include "circuit/distortion.h"
#include "circuit/frontend_interface.h"
#include "circuit/noise.h"
#include "devices/common/dev_visit.h"

namespace {

void MOS6warnEach(ModelHeader* head, const char* format)
{
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    DEVvisitOwned<Mos6Model, Mos6Instance>(head, [format](Mos6Model*, Mos6Instance* here) {
        const char* names[] = { here->head.header.instanceName };
        activeFrontEnd->reportError(ERR_WARNING, format, names);
    });
}

} // namespace

ErrorCode MOS6noiseEval(int mode, int operation, ModelHeader* head, CircuitRecord*, NoiseData*, double*)
{
    if (mode == NOISE_DENSITY && operation == NOISE_OPEN)
        MOS6warnEach(head, "%s: level-6 MOSFETs add no noise sources");
    return ERR_OK;
}

ErrorCode MOS6distortion(int mode, ModelHeader* head, CircuitRecord*)
{
    if (mode == distoSetup)
        MOS6warnEach(head, "%s: level-6 MOSFETs add no distortion terms");
    return ERR_OK;
}
