// The current-controlled voltage source's descriptor.
#include "devices/elementary/ccvs/ccvs_defs.h"

#include "devices/common/dev_free.h"

namespace {

const int CCVSterminalCount = 2;
const char* const CCVSterminalNames[] = { "H+", "H-" };
const int CCVSinstanceSize = sizeof(CcvsInstance);
const int CCVSmodelSize = sizeof(ModelHeader);

} // namespace

DeviceDescriptor CCVSdescriptor = {
    .deviceName = "CCVS",
    .deviceDescription = "Linear current controlled current source",
    .terminalCount = &CCVSterminalCount,
    .terminalNameCount = &CCVSterminalCount,
    .terminalNames = CCVSterminalNames,
    .instanceParamCount = &CCVSparamCount,
    .instanceParams = CCVSparams.data(),
    .modelParamCount = nullptr,
    .modelParams = nullptr,
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = CCVSsetParam,
    .setModelParam = nullptr,
    .load = CCVSload,
    .prepare = CCVSprepare,
    .unprepare = ELTunprepareBranches,
    .pzPrepare = CCVSprepare,
    .temp = nullptr,
    .trunc = nullptr,
    .branchLookup = ELTbranchLookup,
    .loadAc = CCVSload,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = CCVSask,
    .modelAsk = nullptr,
    .loadPz = CCVSloadPz,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = nullptr,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &CCVSinstanceSize,
    .modelSize = &CCVSmodelSize,
};
