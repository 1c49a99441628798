// The voltage-controlled voltage source's descriptor.
#include "devices/elementary/vcvs/vcvs_defs.h"

#include "devices/common/dev_free.h"

namespace {

const int VCVSterminalCount = 4;
const char* const VCVSterminalNames[] = { "V+", "V-", "VC+", "VC-" };
const int VCVSinstanceSize = sizeof(VcvsInstance);
const int VCVSmodelSize = sizeof(ModelHeader);

} // namespace

DeviceDescriptor VCVSdescriptor = {
    .deviceName = "VCVS",
    .deviceDescription = "Voltage controlled voltage source",
    .terminalCount = &VCVSterminalCount,
    .terminalNameCount = &VCVSterminalCount,
    .terminalNames = VCVSterminalNames,
    .instanceParamCount = &VCVSparamCount,
    .instanceParams = VCVSparams.data(),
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
    .setParam = VCVSsetParam,
    .setModelParam = nullptr,
    .load = VCVSload,
    .prepare = VCVSprepare,
    .unprepare = ELTunprepareBranches,
    .pzPrepare = VCVSprepare,
    .temp = nullptr,
    .trunc = nullptr,
    .branchLookup = ELTbranchLookup,
    .loadAc = VCVSload,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = VCVSask,
    .modelAsk = nullptr,
    .loadPz = VCVSload,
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
    .instanceSize = &VCVSinstanceSize,
    .modelSize = &VCVSmodelSize,
};
