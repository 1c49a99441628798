// The mutual inductance's descriptor: no terminals, no model parameters,
// and no load (INDload stamps the couplings).
#include "devices/elementary/ind/ind_defs.h"

#include "devices/common/dev_free.h"

namespace {

const int MUTinstanceSize = sizeof(MutualInstance);
const int MUTmodelSize = sizeof(ModelHeader);

} // namespace

DeviceDescriptor MUTdescriptor = {
    .deviceName = "mutual",
    .deviceDescription = "Mutual inductors",
    .terminalCount = nullptr,
    .terminalNameCount = nullptr,
    .terminalNames = nullptr,
    .instanceParamCount = &MUTinstanceParamCount,
    .instanceParams = MUTinstanceParams.data(),
    .modelParamCount = nullptr,
    .modelParams = nullptr,
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 0,
    .setParam = MUTsetParam,
    .setModelParam = nullptr,
    .load = nullptr,
    .prepare = MUTprepare,
    .unprepare = nullptr,
    .pzPrepare = MUTprepare,
    .temp = MUTtemp,
    .trunc = nullptr,
    .branchLookup = nullptr,
    .loadAc = MUTloadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = MUTask,
    .modelAsk = nullptr,
    .loadPz = MUTloadPz,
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
    .instanceSize = &MUTinstanceSize,
    .modelSize = &MUTmodelSize,
};
