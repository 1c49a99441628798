// The two-dimensional numerical MOS transistor's descriptor.
#include "grelt/devices/numos/numos_defs.h"

#include "grelt/devices/common/kind_state.h"
#include "grelt/devices/common/two_kind.h"
#include "grelt/devices/nbjt2/nbjt2_defs.h"

namespace {

// The descriptor holds addresses for its counts and sizes, not values, so each of them needs a
// named constant with static storage.
const int NUMOSterminalCount = 4;
const int NUMOSterminalNameCount = 4;
// NUMOSnodes reads terminalNodes in this same order, 0 as drain, 1 as gate, 2 as source and 3 as
// bulk, so the two must change together.
const char* const NUMOSterminalNames[] = { "Drain", "Gate", "Source", "Substrate" };
const int NUMOSinstanceSize = sizeof(NUMOSinstance);
// Models are NumericalModel records, the type cardNewInList and cardNewOnce cast a ModelHeader to
// when they attach sub-cards, so the size must cover the whole record.
const int NUMOSmodelSize = sizeof(NumericalModel);

} // namespace

// The prepare, pzPrepare and temp entries are instantiated on the one NUMOSsetup record, so a
// change there reaches all three. Designated initialisers must follow the member order of
// DeviceDescriptor, so a new entry goes in at its member's place.
DeviceDescriptor NUMOSdescriptor = {
    .deviceName = "NUMOS",
    .deviceDescription = "2D Numerical MOS Field Effect Transistor model",
    .terminalCount = &NUMOSterminalCount,
    .terminalNameCount = &NUMOSterminalNameCount,
    .terminalNames = NUMOSterminalNames,
    .instanceParamCount = &NUMOSinstanceParamCount,
    .instanceParams = NUMOSinstanceParams.data(),
    .modelParamCount = &NUMOSmodelParamCount,
    .modelParams = NUMOSmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 1,
    .setParam = NUMOSsetParam,
    .setModelParam = NBJT2setModelParam,
    .load = NUMOSload,
    .prepare = twoKindPrepare<NUMOSsetup>,
    .unprepare = nullptr,
    .pzPrepare = twoKindPrepare<NUMOSsetup>,
    .temp = twoKindTemp<NUMOSsetup>,
    .trunc = oneKindTrunc<NUMOSinstance>,
    .branchLookup = nullptr,
    .loadAc = NUMOSloadAc,
    .stepAccepted = nullptr,
    .freeAll = oneKindFreeAll<NUMOSinstance>,
    .removeModel = NBJTremoveModelSlot,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = NUMOSask,
    .modelAsk = nullptr,
    .loadPz = NUMOSloadPz,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = nullptr,
    .stateDump = numericalKindStateDump<NUMOSinstance, twoDeviceOps, NUMOS_PRINT_GIVEN, NUMOSwriteExternalState>,
    .statsPrint = numericalKindStatsPrint<NUMOSinstance, twoDeviceOps>,
    .instanceSize = &NUMOSinstanceSize,
    .modelSize = &NUMOSmodelSize,
};
