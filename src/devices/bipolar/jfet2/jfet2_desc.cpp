// The level-2 JFET's descriptor.
#include "devices/bipolar/jfet2/jfet2_defs.h"

#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"

namespace {

const int JFET2terminalCount = 3;
const char* const JFET2terminalNames[] = { "Drain", "Gate", "Source" };
const int JFET2instanceSize = sizeof(Jfet2Instance);
const int JFET2modelSize = sizeof(Jfet2Model);

} // namespace

DeviceDescriptor JFET2descriptor = {
    .deviceName = "JFET2",
    .deviceDescription = "Short channel field effect transistor",
    .terminalCount = &JFET2terminalCount,
    .terminalNameCount = &JFET2terminalCount,
    .terminalNames = JFET2terminalNames,
    .instanceParamCount = &JFET2instanceParamCount,
    .instanceParams = JFET2instanceParams.data(),
    .modelParamCount = &JFET2modelParamCount,
    .modelParams = JFET2modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = JFET2setParam,
    .setModelParam = JFET2setModelParam,
    .load = JFET2load,
    .prepare = JFET2prepare,
    .unprepare = JFETunprepare<Jfet2Instance>,
    .pzPrepare = JFET2prepare,
    .temp = JFET2temp,
    .trunc = JFET2trunc<Jfet2Instance>,
    .branchLookup = nullptr,
    .loadAc = JFET2loadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = JFETinitialCond<Jfet2Instance, JFET2_ICVDS_GIVEN, JFET2_ICVGS_GIVEN>,
    .ask = JFET2ask,
    .modelAsk = JFET2modelAsk,
    .loadPz = JFET2loadPz,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = JFET2noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &JFET2instanceSize,
    .modelSize = &JFET2modelSize,
};
