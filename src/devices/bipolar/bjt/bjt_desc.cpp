// The BJT's descriptor.
#include "devices/bipolar/bjt/bjt_defs.h"

#include "devices/common/dev_free.h"

namespace {

const int BJTterminalCount = 4;
const char* const BJTterminalNames[] = { "collector", "base", "emitter", "substrate" };
const int BJTinstanceSize = sizeof(BjtInstance);
const int BJTmodelSize = sizeof(BjtModel);

} // namespace

DeviceDescriptor BJTdescriptor = {
    .deviceName = "BJT",
    .deviceDescription = "Bipolar Junction Transistor",
    .terminalCount = &BJTterminalCount,
    .terminalNameCount = &BJTterminalCount,
    .terminalNames = BJTterminalNames,
    .instanceParamCount = &BJTinstanceParamCount,
    .instanceParams = BJTinstanceParams.data(),
    .modelParamCount = &BJTmodelParamCount,
    .modelParams = BJTmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = BJTsetParam,
    .setModelParam = BJTsetModelParam,
    .load = BJTload,
    .prepare = BJTprepare,
    .unprepare = BJTunprepare,
    .pzPrepare = BJTprepare,
    .temp = BJTtemp,
    .trunc = BJTtrunc,
    .branchLookup = nullptr,
    .loadAc = BJTloadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = BJTinitialCond,
    .ask = BJTask,
    .modelAsk = BJTmodelAsk,
    .loadPz = BJTloadPz,
    .convCheck = BJTconvCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = BJTdistortion,
    .noiseEval = BJTnoiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &BJTinstanceSize,
    .modelSize = &BJTmodelSize,
};
