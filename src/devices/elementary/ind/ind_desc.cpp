// The inductor's descriptor.
#include "devices/elementary/ind/ind_defs.h"

#include "devices/common/dev_free.h"
#include "devices/elementary/common/elt_trunc.h"

namespace {

const int INDterminalCount = 2;
const char* const INDterminalNames[] = { "L+", "L-" };
const int INDinstanceSize = sizeof(InductorInstance);
const int INDmodelSize = sizeof(InductorModel);

} // namespace

DeviceDescriptor INDdescriptor = {
    .deviceName = "Inductor",
    .deviceDescription = "Fixed inductor",
    .terminalCount = &INDterminalCount,
    .terminalNameCount = &INDterminalCount,
    .terminalNames = INDterminalNames,
    .instanceParamCount = &INDinstanceParamCount,
    .instanceParams = INDinstanceParams.data(),
    .modelParamCount = &INDmodelParamCount,
    .modelParams = INDmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 0,
    .setParam = INDsetParam,
    .setModelParam = INDsetModelParam,
    .load = INDload,
    .prepare = INDprepare,
    .unprepare = ELTunprepareBranches,
    .pzPrepare = INDprepare,
    .temp = INDtemp,
    .trunc = ELTtruncFirstState,  // on the flux, the first state slot
    .branchLookup = nullptr,
    .loadAc = INDloadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = INDask,
    .modelAsk = INDmodelAsk,
    .loadPz = INDloadPz,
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
    .instanceSize = &INDinstanceSize,
    .modelSize = &INDmodelSize,
};
