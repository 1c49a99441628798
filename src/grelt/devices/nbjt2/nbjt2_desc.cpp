// The two-dimensional numerical bipolar transistor's descriptor.
#include "grelt/devices/nbjt2/nbjt2_defs.h"

#include "grelt/devices/common/kind_state.h"
#include "grelt/devices/common/two_kind.h"

namespace {

// Four terminal names, three connected: a substrate node on the card
// reaches no field of the record.
const int NBJT2terminalCount = 3;
// Must equal the number of entries in NBJT2terminalNames, because the descriptor carries just a
// pointer to the names and this count.
const int NBJT2terminalNameCount = 4;
// The first three follow the order in which NBJT2nodes reads terminalNodes: 0 collector, 1 base, 2
// emitter.
const char* const NBJT2terminalNames[] = { "Collector", "Base", "Emitter", "Substrate" };
// The descriptor stores addresses of counts and sizes, so these need to be objects that live as
// long as it does.
const int NBJT2instanceSize = sizeof(NBJT2instance);
// The size of the whole NumericalModel, not of its ModelHeader, since the passes treat each model
// of this device as a NumericalModel with its cards.
const int NBJT2modelSize = sizeof(NumericalModel);

} // namespace

// Most entries are shared templates instantiated for NBJT2instance, with what differs supplied by
// NBJT2setup and twoDeviceOps. Pole-zero analysis uses the same prepare as the others, so it gets
// the same nodes and elements. NBJTremoveModelSlot can serve this device too because it finds the
// list from the model's own type. The initialisers must keep the order of the descriptor's fields.
DeviceDescriptor NBJT2descriptor = {
    .deviceName = "NBJT2",
    .deviceDescription = "2D Numerical Bipolar Junction Transistor model",
    .terminalCount = &NBJT2terminalCount,
    .terminalNameCount = &NBJT2terminalNameCount,
    .terminalNames = NBJT2terminalNames,
    .instanceParamCount = &NBJT2instanceParamCount,
    .instanceParams = NBJT2instanceParams.data(),
    .modelParamCount = &NBJT2modelParamCount,
    .modelParams = NBJT2modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 1,
    .setParam = NBJT2setParam,
    .setModelParam = NBJT2setModelParam,
    .load = NBJT2load,
    .prepare = twoKindPrepare<NBJT2setup>,
    .unprepare = nullptr,
    .pzPrepare = twoKindPrepare<NBJT2setup>,
    .temp = twoKindTemp<NBJT2setup>,
    .trunc = oneKindTrunc<NBJT2instance>,
    .branchLookup = nullptr,
    .loadAc = NBJT2loadAc,
    .stepAccepted = nullptr,
    .freeAll = oneKindFreeAll<NBJT2instance>,
    .removeModel = NBJTremoveModelSlot,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = NBJT2ask,
    .modelAsk = nullptr,
    .loadPz = NBJT2loadPz,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = nullptr,
    .stateDump = numericalKindStateDump<NBJT2instance, twoDeviceOps, NBJT2_PRINT_GIVEN, NBJT2writeExternalState>,
    .statsPrint = numericalKindStatsPrint<NBJT2instance, twoDeviceOps>,
    .instanceSize = &NBJT2instanceSize,
    .modelSize = &NBJT2modelSize,
};
