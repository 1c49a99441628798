// The numerical diode's descriptor.
#include "grelt/devices/numd/numd_defs.h"

#include "grelt/devices/common/kind_state.h"
#include "grelt/devices/common/one_kind.h"

namespace {

// The descriptor's two count slots both point at this object, so it must equal the number of
// entries in the name array below. It needs static storage because the descriptor keeps its
// address, not its value.
const int NUMDterminalCount = 2;
// The order fixes the polarity: NUMDnodes takes terminal 0, "D+", as posNode and terminal 1, "D-",
// as negNode.
const char* const NUMDterminalNames[] = { "D+", "D-" };
const int NUMDinstanceSize = sizeof(NUMDinstance);
const int NUMDmodelSize = sizeof(NumericalModel);

} // namespace

// Designated initialisers must keep the member order of DeviceDescriptor, so a new slot goes in at
// its declared place. prepare also fills pzPrepare, so a pole-zero run reserves the same four
// matrix elements as the other analyses. The state writer is the one the two-dimensional diode
// uses, so this diode's state slots must stay in the order it reads.
DeviceDescriptor NUMDdescriptor = {
    .deviceName = "NUMD",
    .deviceDescription = "1D Numerical Junction Diode model",
    .terminalCount = &NUMDterminalCount,
    .terminalNameCount = &NUMDterminalCount,
    .terminalNames = NUMDterminalNames,
    .instanceParamCount = &NUMDinstanceParamCount,
    .instanceParams = NUMDinstanceParams.data(),
    .modelParamCount = &NUMDmodelParamCount,
    .modelParams = NUMDmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 1,
    .setParam = NUMDsetParam,
    .setModelParam = NBJTsetModelParam,
    .load = NUMDload,
    .prepare = NUMDprepare,
    .unprepare = nullptr,
    .pzPrepare = NUMDprepare,
    .temp = NUMDtemp,
    .trunc = oneKindTrunc<NUMDinstance>,
    .branchLookup = nullptr,
    .loadAc = NUMDloadAc,
    .stepAccepted = nullptr,
    .freeAll = NUMDfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = NUMDask,
    .modelAsk = nullptr,
    .loadPz = NUMDloadPz,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = nullptr,
    .stateDump = numericalKindStateDump<NUMDinstance, oneDeviceOps, NUMD_PRINT_GIVEN, NUMD2writeExternalState>,
    .statsPrint = numericalKindStatsPrint<NUMDinstance, oneDeviceOps>,
    .instanceSize = &NUMDinstanceSize,
    .modelSize = &NUMDmodelSize,
};
