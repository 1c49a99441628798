// The HFET2 kind's descriptor.
#include "devices/bipolar/hfet2/hfet2_defs.h"

#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"

namespace {

const int HFET2terminalCount = 3;
const char* const HFET2terminalNames[] = { "Drain", "Gate", "Source" };
const int HFET2instanceSize = sizeof(Hfet2Instance);
const int HFET2modelSize = sizeof(Hfet2Model);

} // namespace

DeviceDescriptor HFET2descriptor = {
    .deviceName = "HFET2",
    .deviceDescription = "HFET2 Model",
    .terminalCount = &HFET2terminalCount,
    .terminalNameCount = &HFET2terminalCount,
    .terminalNames = HFET2terminalNames,
    .instanceParamCount = &HFET2instanceParamCount,
    .instanceParams = HFET2instanceParams.data(),
    .modelParamCount = &HFET2modelParamCount,
    .modelParams = HFET2modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = HFET2setParam,
    .setModelParam = HFET2setModelParam,
    .load = HFET2load,
    .prepare = HFET2prepare,
    .unprepare = JFETunprepare<Hfet2Instance>,
    .pzPrepare = HFET2prepare,
    .temp = HFET2temp,
    .trunc = JFET2trunc<Hfet2Instance>,
    .branchLookup = nullptr,
    .loadAc = HFET2loadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = JFETinitialCond<Hfet2Instance, HFET2_ICVDS_GIVEN, HFET2_ICVGS_GIVEN>,
    .ask = HFET2ask,
    .modelAsk = HFET2modelAsk,
    .loadPz = HFET2loadPz,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = DEVnoNoiseSources,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &HFET2instanceSize,
    .modelSize = &HFET2modelSize,
};
