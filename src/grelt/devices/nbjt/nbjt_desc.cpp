// The numerical bipolar transistor's descriptor.
#include "grelt/devices/nbjt/nbjt_defs.h"

#include "grelt/devices/common/kind_state.h"
#include "grelt/devices/common/one_kind.h"

namespace {

// Four terminal names, three connected: a substrate node on the card
// reaches no field of the record.
const int NBJTterminalCount = 3;
// Must equal the number of strings below. NBJTterminalCount covers indices 0 to 2, which leaves
// index 3, Substrate, as a name only.
const int NBJTterminalNameCount = 4;
// The first three follow the order of colNode, baseNode and emitNode in NBJTinstance; changing one
// order alone would put the wrong name on a node.
const char* const NBJTterminalNames[] = { "Collector", "Base", "Emitter", "Substrate" };
// The size of the whole record, not just of the InstanceHeader it starts with, so new fields are
// counted without a change here.
const int NBJTinstanceSize = sizeof(NBJTinstance);
const int NBJTmodelSize = sizeof(NumericalModel);

} // namespace

// Designated initialisers must keep the member order of DeviceDescriptor, so a new slot goes in at
// its declared place. Ordinary and pole-zero analyses share NBJTprepare. The truncation, state
// dump and statistics slots hold shared templates instantiated for NBJTinstance, so they follow
// changes to that record when recompiled.
DeviceDescriptor NBJTdescriptor = {
    .deviceName = "NBJT",
    .deviceDescription = "1D Numerical Bipolar Junction Transistor model",
    .terminalCount = &NBJTterminalCount,
    .terminalNameCount = &NBJTterminalNameCount,
    .terminalNames = NBJTterminalNames,
    .instanceParamCount = &NBJTinstanceParamCount,
    .instanceParams = NBJTinstanceParams.data(),
    .modelParamCount = &NBJTmodelParamCount,
    .modelParams = NBJTmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 1,
    .setParam = NBJTsetParam,
    .setModelParam = NBJTsetModelParam,
    .load = NBJTload,
    .prepare = NBJTprepare,
    .unprepare = nullptr,
    .pzPrepare = NBJTprepare,
    .temp = NBJTtemp,
    .trunc = oneKindTrunc<NBJTinstance>,
    .branchLookup = nullptr,
    .loadAc = NBJTloadAc,
    .stepAccepted = nullptr,
    .freeAll = NBJTfreeAll,
    .removeModel = NBJTremoveModelSlot,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = NBJTask,
    .modelAsk = nullptr,
    .loadPz = NBJTloadPz,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = nullptr,
    .stateDump = numericalKindStateDump<NBJTinstance, oneDeviceOps, NBJT_PRINT_GIVEN, NBJTwriteExternalState>,
    .statsPrint = numericalKindStatsPrint<NBJTinstance, oneDeviceOps>,
    .instanceSize = &NBJTinstanceSize,
    .modelSize = &NBJTmodelSize,
};
