// The BSIM3 descriptor.
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "circuit/util/memory.h"
#include "devices/bsim3/common/b3_family.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

namespace {

// The size records of every model and the one instance array (shared by
// all models), then the instances and models.
ErrorCode BSIM3freeAll(ModelHeader** head)
{
    BSIM3instance** array = nullptr;
    DEVvisitModels<BSIM3model>(*head, [&array](BSIM3model* model) {
        DEVsizeRecordRelease(&model->sizeParamList);
        mem_release(model->versionText);
        model->versionText = nullptr;
        if (!array)
            array = model->instanceArray;
        model->instanceArray = nullptr;
        model->instanceCount = 0;
    });
    mem_release(array);
    return MUTfreeAll(head);
}

} // namespace

// Slots in the order of B3kindSlots (b3_family.h).
constinit DeviceDescriptor BSIM3descriptor = B3descriptor({ "BSIM3", "Velstrand Short Channel IGFET Model Version-3",
    &BSIM3instanceParamCount, &BSIM3modelParamCount, BSIM3instanceParams.data(), BSIM3modelParams.data(), BSIM3setParam,
    BSIM3setModelParam, BSIM3load, BSIM3prepare, BSIM3temp, BSIM3loadAc, BSIM3freeAll, BSIM3initialCond, BSIM3ask,
    BSIM3modelAsk, BSIM3loadPz, BSIM3convCheck, BSIM3noiseEval, &B3sizeOf<BSIM3instance>, &B3sizeOf<BSIM3model> });
