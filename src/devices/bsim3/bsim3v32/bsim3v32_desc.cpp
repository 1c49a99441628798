// The BSIM3v32 descriptor (registry row 8). The phases not built yet are
// empty slots.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "circuit/util/memory.h"
#include "devices/bsim3/bsim3v32/bsim3v32_eval.h"
#include "devices/bsim3/common/b3_family.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

namespace {

// The size records and the version copy of every model, then the instances
// and models.
ErrorCode BSIM3v32freeAll(ModelHeader** head)
{
    DEVvisitModels<BSIM3v32model>(*head, [](BSIM3v32model* model) {
        DEVsizeRecordRelease(&model->sizeParamList);
        mem_release(model->versionText);
        model->versionText = nullptr;
    });
    return MUTfreeAll(head);
}

} // namespace

// Slots in the order of B3kindSlots (b3_family.h).
constinit DeviceDescriptor BSIM3v32descriptor = B3descriptor({ "BSIM3v32",
    "Velstrand Short Channel IGFET Model Version-3", &BSIM3v32instanceParamCount, &BSIM3v32modelParamCount,
    BSIM3v32instanceParams.data(), BSIM3v32modelParams.data(), BSIM3v32setParam, BSIM3v32setModelParam, BSIM3v32load,
    BSIM3v32prepare, BSIM3v32temp, BSIM3v32loadAc, BSIM3v32freeAll, BSIM3v32initialCond, BSIM3v32ask, BSIM3v32modelAsk,
    BSIM3v32loadPz, BSIM3v32convCheck, BSIM3v32noiseEval, &B3sizeOf<BSIM3v32instance>, &B3sizeOf<BSIM3v32model> });
