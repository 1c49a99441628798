// The HiSIMHV descriptor, and the model evaluation it calls.
#include "devices/hisim/hisimhv/hsmhv_eval.h"
#include "devices/hisim/hisimhv/hsmhv_load.h"

#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"

namespace {

const int HSMHVterminalCount = 6;
const char* const HSMHVterminalNames[] = { "Drain", "Gate", "Source", "Bulk", "Substrate", "Temp" };
const int HSMHVinstanceSize = sizeof(HSMHVinstance);
const int HSMHVmodelSize = sizeof(HSMHVmodel);

} // namespace

HSMHVevaluateFunction HSMHVevaluate = HSMHVevaluateDevice;

DeviceDescriptor HSMHVdescriptor = {
    .deviceName = "HiSIMHV",
    .deviceDescription = "HiSIM IGFET Model - HiSIM_HV",
    .terminalCount = &HSMHVterminalCount,
    .terminalNameCount = &HSMHVterminalCount,
    .terminalNames = HSMHVterminalNames,
    .instanceParamCount = &HSMHVinstanceParamCount,
    .instanceParams = HSMHVinstanceParams.data(),
    .modelParamCount = &HSMHVmodelParamCount,
    .modelParams = HSMHVmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = HSMHVsetParam,
    .setModelParam = HSMHVsetModelParam,
    .load = HSMHVload,
    .prepare = HSMHVprepare,
    .unprepare = HSMHVunprepare,
    .pzPrepare = HSMHVprepare,
    .temp = HSMHVtemp,
    .trunc = HSMHVtrunc,
    .branchLookup = nullptr,
    .loadAc = HSMHVloadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = HSMHVinitialCond,
    .ask = HSMHVask,
    .modelAsk = HSMHVmodelAsk,
    .loadPz = HSMHVpzLoad,
    .convCheck = HSMHVconvCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = HSMHVnoise,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &HSMHVinstanceSize,
    .modelSize = &HSMHVmodelSize,
};
