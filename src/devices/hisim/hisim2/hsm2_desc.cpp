// The HiSIM2 descriptor, and the model evaluation it calls, which the
// program leaves empty.
#include "devices/hisim/hisim2/hsm2_defs.h"
#include "devices/hisim/hisim2/hsm2_load.h"
#include "devices/hisim/hisim2/hsm2_predict.h"

#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"

namespace {

const int HSM2terminalCount = 4;
const char* const HSM2terminalNames[] = { "Drain", "Gate", "Source", "Bulk" };
const int HSM2instanceSize = sizeof(HSM2instance);
const int HSM2modelSize = sizeof(HSM2model);

} // namespace

HSM2evaluateFunction HSM2evaluate = nullptr;

DeviceDescriptor HSM2descriptor = {
    .deviceName = "HiSIM2",
    .deviceDescription = "HiSIM IGFET Model 2.5.1",
    .terminalCount = &HSM2terminalCount,
    .terminalNameCount = &HSM2terminalCount,
    .terminalNames = HSM2terminalNames,
    .instanceParamCount = &HSM2instanceParamCount,
    .instanceParams = HSM2instanceParams.data(),
    .modelParamCount = &HSM2modelParamCount,
    .modelParams = HSM2modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = HSM2setParam,
    .setModelParam = HSM2setModelParam,
    .load = HSM2load,
    .prepare = HSM2prepare,
    .unprepare = HSM2unprepare,
    .pzPrepare = HSM2prepare,
    .temp = HSM2temp,
    .trunc = HSM2trunc,
    .branchLookup = nullptr,
    .loadAc = HSM2loadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = HSM2initialCond,
    .ask = HSM2ask,
    .modelAsk = HSM2modelAsk,
    .loadPz = HSM2loadPz,
    .convCheck = HSM2convCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = HSM2noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &HSM2instanceSize,
    .modelSize = &HSM2modelSize,
};
