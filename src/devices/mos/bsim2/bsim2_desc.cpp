// BSIM2's descriptor.
#include "devices/mos/bsim2/bsim2_defs.h"

#include "devices/common/dev_absent.h"
#include "devices/common/dev_charge_trunc.h"
#include "devices/mos/common/bsim_conv.h"

namespace {

const int B2terminalCount = 4;
const char* const B2terminalNames[] = { "Drain", "Gate", "Source", "Bulk" };
const int B2instanceSize = sizeof(Bsim2Instance);
const int B2modelSize = sizeof(Bsim2Model);

} // namespace

DeviceDescriptor BSIM2descriptor = {
    .deviceName = "BSIM2",
    .deviceDescription = "Velstrand Short Channel IGFET Model",
    .terminalCount = &B2terminalCount,
    .terminalNameCount = &B2terminalCount,
    .terminalNames = B2terminalNames,
    .instanceParamCount = &B2instanceParamCount,
    .instanceParams = B2instanceParams.data(),
    .modelParamCount = &B2modelParamCount,
    .modelParams = B2modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = B2setParam,
    .setModelParam = B2setModelParam,
    .load = B2load,
    .prepare = B2prepare,
    .unprepare = BSIM3unprepare,
    .pzPrepare = B2prepare,
    .temp = B2temp,
    .trunc = B1trunc,
    .branchLookup = nullptr,
    .loadAc = B2loadAc,
    .stepAccepted = nullptr,
    .freeAll = B2freeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = B2initialCond,
    .ask = B2ask,
    .modelAsk = B2modelAsk,
    .loadPz = B2loadPz,
    .convCheck = B2convCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = B2noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &B2instanceSize,
    .modelSize = &B2modelSize,
};
