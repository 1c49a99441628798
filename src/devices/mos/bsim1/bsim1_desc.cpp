// BSIM1's descriptor.
#include "devices/mos/bsim1/bsim1_defs.h"

#include "devices/common/dev_charge_trunc.h"
#include "devices/common/dev_free.h"
#include "devices/mos/common/bsim_conv.h"

namespace {

const int B1terminalCount = 4;
const char* const B1terminalNames[] = { "Drain", "Gate", "Source", "Bulk" };
const int B1instanceSize = sizeof(Bsim1Instance);
const int B1modelSize = sizeof(Bsim1Model);

} // namespace

DeviceDescriptor BSIM1descriptor = {
    .deviceName = "BSIM1",
    .deviceDescription = "Velstrand Short Channel IGFET Model",
    .terminalCount = &B1terminalCount,
    .terminalNameCount = &B1terminalCount,
    .terminalNames = B1terminalNames,
    .instanceParamCount = &B1instanceParamCount,
    .instanceParams = B1instanceParams.data(),
    .modelParamCount = &B1modelParamCount,
    .modelParams = B1modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = B1setParam,
    .setModelParam = B1setModelParam,
    .load = B1load,
    .prepare = B1prepare,
    .unprepare = BSIM3unprepare,
    .pzPrepare = B1prepare,
    .temp = B1temp,
    .trunc = B1trunc,
    .branchLookup = nullptr,
    .loadAc = B1loadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = B1initialCond,
    .ask = B1ask,
    .modelAsk = B1modelAsk,
    .loadPz = B1loadPz,
    .convCheck = B2convCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = B1distortion,
    .noiseEval = B1noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &B1instanceSize,
    .modelSize = &B1modelSize,
};
