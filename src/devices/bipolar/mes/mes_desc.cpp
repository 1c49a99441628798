// The MESFET's descriptor.
#include "devices/bipolar/mes/mes_defs.h"

#include "devices/common/dev_free.h"

namespace {

const int MESterminalCount = 3;
const char* const MESterminalNames[] = { "Drain", "Gate", "Source" };
const int MESinstanceSize = sizeof(MesInstance);
const int MESmodelSize = sizeof(MesModel);

} // namespace

DeviceDescriptor MESdescriptor = {
    .deviceName = "MES",
    .deviceDescription = "GaAs MESFET model",
    .terminalCount = &MESterminalCount,
    .terminalNameCount = &MESterminalCount,
    .terminalNames = MESterminalNames,
    .instanceParamCount = &MESinstanceParamCount,
    .instanceParams = MESinstanceParams.data(),
    .modelParamCount = &MESmodelParamCount,
    .modelParams = MESmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = MESsetParam,
    .setModelParam = MESsetModelParam,
    .load = MESload,
    .prepare = MESprepare,
    .unprepare = JFETunprepare<MesInstance>,
    .pzPrepare = MESprepare,
    .temp = MEStemp,
    .trunc = JFET2trunc<MesInstance>,
    .branchLookup = nullptr,
    .loadAc = MESloadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = MESinitialCond,
    .ask = MESask,
    .modelAsk = MESmodelAsk,
    .loadPz = MESloadPz,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = MESdistortion,
    .noiseEval = MESnoiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &MESinstanceSize,
    .modelSize = &MESmodelSize,
};
