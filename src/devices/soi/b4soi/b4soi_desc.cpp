// The B4SOI descriptor. Until the load's model equations are built no
// analysis reaches the small-signal, pole-zero and noise slots: its
// operating point stops at the load.
#include "devices/soi/b4soi/b4soi_defs.h"

#include "devices/common/dev_binning.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

namespace {

const int B4SOIterminalCount = 8;
const char* const B4SOIterminalNames[] = { "Drain", "Gate", "Source", "Backgate", "", "Body", "Temp", "Charge" };
const int B4SOIinstanceSize = sizeof(B4SOIinstance);
const int B4SOImodelSize = sizeof(B4SOImodel);

// The size sets, the instance array and the small-signal stores of every
// model, then the instances and models.
ErrorCode B4SOIfreeAll(ModelHeader** head)
{
    B4SOIinstance** array = nullptr;
    B4SOIsmallSignalEntry* store = nullptr;
    DEVvisitModels<B4SOImodel>(*head, [&array, &store](B4SOImodel* model) {
        DEVsizeRecordRelease(&model->sizeParamsList);
        if (model->instanceArray)
            array = model->instanceArray;
        if (model->smallSignalStore)
            store = model->smallSignalStore;
        model->instanceArray = nullptr;
        model->smallSignalStore = nullptr;
        model->instanceCount = 0;
    });
    mem_release(array);
    mem_release(store);
    return MUTfreeAll(head);
}

} // namespace

const char* const B4SOInoiseNames[B4SOI_NOISE_SOURCES] = { ".rd", ".rs", ".rg", ".id", ".1overf", ".fb_ibs", ".fb_ibd",
    ".igs", ".igd", ".igb", ".rbsb", ".rbdb", ".rbody" };

DeviceDescriptor B4SOIdescriptor = {
    .deviceName = "B4SOI",
    .deviceDescription = "Velstrand SOI MOSFET  model version 4.3.1",
    .terminalCount = &B4SOIterminalCount,
    .terminalNameCount = &B4SOIterminalCount,
    .terminalNames = B4SOIterminalNames,
    .instanceParamCount = &B4SOIinstanceParamCount,
    .instanceParams = B4SOIinstanceParams,
    .modelParamCount = &B4SOImodelParamCount,
    .modelParams = B4SOImodelParams,
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = B4SOIsetParam,
    .setModelParam = B4SOIsetModelParam,
    .load = B4SOIload,
    .prepare = B4SOIprepare,
    .unprepare = BSIM3unprepare,
    .pzPrepare = B4SOIprepare,
    .temp = B4SOItemp,
    .trunc = B4SOItrunc,
    .branchLookup = nullptr,
    .loadAc = B4SOIloadAc,
    .stepAccepted = nullptr,
    .freeAll = B4SOIfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = B4SOIinitialCond,
    .ask = B4SOIask,
    .modelAsk = B4SOImodelAsk,
    .loadPz = B4SOIloadPz,
    .convCheck = B4SOIconvCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = B4SOInoiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &B4SOIinstanceSize,
    .modelSize = &B4SOImodelSize,
};
