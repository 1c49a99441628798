// The B4SOI descriptor. Until the load's model equations are built no
// analysis reaches the small-signal, pole-zero and noise slots: its
// operating point stops at the load.
#include "devices/soi/b4soi/b4soi_defs.h"
#include "devices/soi/b4soi/b4soi_stamp.h"

#include "devices/common/dev_binning.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"
#include "devices/soi/common/soi_descriptor.h"

namespace {

// The size sets, the instance array, the small-signal and stamp stores of
// every model, then the instances and models.
ErrorCode B4SOIfreeAll(ModelHeader** head)
{
    B4SOIinstance** array = nullptr;
    B4SOIsmallSignalEntry* store = nullptr;
    B4SOIstampStore stamps {};
    DEVvisitModels<B4SOImodel>(*head, [&array, &store, &stamps](B4SOImodel* model) {
        DEVsizeRecordRelease(&model->sizeParamsList);
        if (model->instanceArray)
            array = model->instanceArray;
        if (model->smallSignalStore)
            store = model->smallSignalStore;
        if (model->stampStore.runs)
            stamps = model->stampStore;
        model->instanceArray = nullptr;
        model->smallSignalStore = nullptr;
        model->stampStore = {};
        model->instanceCount = 0;
    });
    mem_release(array);
    mem_release(store);
    B4SOIreleaseStampStore(&stamps);
    return MUTfreeAll(head);
}

} // namespace

const char* const B4SOInoiseNames[B4SOI_NOISE_SOURCES] = { ".rd", ".rs", ".rg", ".id", ".1overf", ".fb_ibs", ".fb_ibd",
    ".igs", ".igd", ".igb", ".rbsb", ".rbdb", ".rbody" };

// Slots in the order of B3kindSlots (b3_family.h), then SOIownSlots.
DeviceDescriptor B4SOIdescriptor = SOIdescriptor({ "B4SOI", "Velstrand SOI MOSFET  model version 4.3.1",
    &B4SOIinstanceParamCount, &B4SOImodelParamCount, B4SOIinstanceParams, B4SOImodelParams, B4SOIsetParam,
    B4SOIsetModelParam, B4SOIload, B4SOIprepare, B4SOItemp, B4SOIloadAc, B4SOIfreeAll, B4SOIinitialCond, B4SOIask,
    B4SOImodelAsk, B4SOIloadPz, B4SOIconvCheck, B4SOInoiseEval, &B3sizeOf<B4SOIinstance>, &B3sizeOf<B4SOImodel> },
    { &SOIbodyTerminalCount, SOIbodyTerminalNames, BSIM3unprepare, B4SOItrunc });
