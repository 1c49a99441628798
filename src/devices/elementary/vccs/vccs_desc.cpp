// The voltage-controlled current source's descriptor.
#include "devices/elementary/vccs/vccs_defs.h"

#include "devices/common/dev_free.h"

namespace {

const int VCCSterminalCount = 4;
const char* const VCCSterminalNames[] = { "V+", "V-", "VC+", "VC-" };
const int VCCSinstanceSize = sizeof(VccsInstance);
const int VCCSmodelSize = sizeof(ModelHeader);

} // namespace

DeviceDescriptor VCCSdescriptor = {
    .deviceName = "VCCS",
    .deviceDescription = "Voltage controlled current source",
    .terminalCount = &VCCSterminalCount,
    .terminalNameCount = &VCCSterminalCount,
    .terminalNames = VCCSterminalNames,
    .instanceParamCount = &VCCSparamCount,
    .instanceParams = VCCSparams.data(),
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
    .setParam = VCCSsetParam,
    .setModelParam = nullptr,
    .load = VCCSload,
    .prepare = VCCSprepare,
    .unprepare = nullptr,
    .pzPrepare = VCCSprepare,
    .temp = nullptr,
    .trunc = nullptr,
    .branchLookup = nullptr,
    .loadAc = VCCSload,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = VCCSask,
    .modelAsk = nullptr,
    .loadPz = VCCSload,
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
    .instanceSize = &VCCSinstanceSize,
    .modelSize = &VCCSmodelSize,
};
