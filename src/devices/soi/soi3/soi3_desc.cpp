// The SOI3 descriptor.
#include "devices/soi/soi3/soi3_defs.h"

#include "devices/common/dev_charge_trunc.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"
#include "devices/soi/common/soi_descriptor.h"

namespace {

const int SOI3terminalCount = 6;
// Indexed by the terminal constants, so the order must match them and the length must match the
// count above.
const char* const SOI3terminalNames[] = { "Drain", "Front Gate", "Source", "Back Gate", "Bulk", "Thermal" };

} // namespace

// The front-gate, drain and source charges lower the step.
ErrorCode SOI3trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    // These are the charge slots; each charge's current sits in the slot after it. The back-gate,
    // junction, diffusion and thermal charges are not passed on and do not affect the step here.
    static constexpr int slots[3] = { SOI3_STATE_QGF, SOI3_STATE_QD, SOI3_STATE_QS };
    // The count goes separately and must change with the array.
    return DEVtruncateCharges(head, circuit, timeStep, slots, 3);
}

// Slots in the order of B3kindSlots (b3_family.h), then SOIownSlots.
DeviceDescriptor SOI3descriptor = SOIdescriptor({ "SOI3", "Basic Thick Film SOI3 model v2.7", &SOI3instanceParamCount,
    &SOI3modelParamCount, SOI3instanceParams, SOI3modelParams, SOI3setParam, SOI3setModelParam, SOI3load,
    SOI3prepare, SOI3temp, SOI3loadAc, MUTfreeAll, SOI3initialCond, SOI3ask, SOI3modelAsk, nullptr, SOI3convCheck,
    SOI3noiseEval, &B3sizeOf<SOI3instance>, &B3sizeOf<SOI3model> },
    { &SOI3terminalCount, SOI3terminalNames, SOI3unprepare, SOI3trunc });
