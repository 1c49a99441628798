// The level-2 MOSFET's descriptor.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_descriptor.h"
#include "devices/mos/common/mos_trunc.h"

#include <cstdlib>

// Frees the instances of every model with their sensitivity work arrays,
// then the model.
ErrorCode MOS2freeAll(ModelHeader** head)
{
    DEVvisitAll<Mos2Model, Mos2Instance>(*head, [](Mos2Model*, Mos2Instance* here) {
        std::free(here->sensValues);
        here->sensValues = nullptr;
    });
    return MUTfreeAll(head);
}

// Slots in the order of the descriptor (MosKindSlots, mos_descriptor.h).
constinit DeviceDescriptor MOS2descriptor = MOSdescriptor<Mos2Instance, Mos2Model>(MOS2params,
    { "Mos2", "Level 1 MOSfet model with Meyer capacitance model", MOS2setParam, MOS2setModelParam, MOS2load,
        MOS2prepare, MOS2unprepare, MOS2temp, MOS2trunc, MOS2loadAc, MOS2freeAll, MOS2initialCond, MOS2ask,
        MOS2modelAsk, MOS2loadPz, MOS2convCheck, { MOS2sensPrepare, MOS2loadSens, MOS2updateSens, MOS2loadSensAc,
        MOS2printSens }, MOS2distortion, MOS2noiseEval });
