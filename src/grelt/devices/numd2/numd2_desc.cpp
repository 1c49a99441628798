// The two-dimensional numerical diode's descriptor.
#include "grelt/devices/numd2/numd2_defs.h"

#include "grelt/devices/common/kind_state.h"
#include "grelt/devices/common/two_kind.h"
#include "grelt/devices/numd/numd_defs.h"

namespace {

// Connected terminals and terminal names are both counted by this object, as the diode has no
// optional node. A change here must go with the name array and with NUMD2nodes, which reads
// terminals 0 and 1.
const int NUMD2terminalCount = 2;
// Anode comes first because NUMD2nodes makes terminal 0 the posNode, and the load measures the
// current at the device's first contact while it sets the bias on the last.
const char* const NUMD2terminalNames[] = { "Anode", "Cathode" };
// The descriptor passes sizes by address, so they need objects that outlive its initialisation.
const int NUMD2instanceSize = sizeof(NUMD2instance);
const int NUMD2modelSize = sizeof(NumericalModel);

} // namespace

// Prepare and temperature are shared templates that take NUMD2setup as a template argument, which
// turns them into plain function pointers without a wrapper for each. The trunc and freeAll
// templates come from the one-dimensional kinds and are given just the instance record type. The
// model parameter setter is shared too, so the model row must use the id NUMD_MODEL_KEYWORD.
DeviceDescriptor NUMD2descriptor = {
    .deviceName = "NUMD2",
    .deviceDescription = "2D Numerical Junction Diode model",
    .terminalCount = &NUMD2terminalCount,
    .terminalNameCount = &NUMD2terminalCount,
    .terminalNames = NUMD2terminalNames,
    .instanceParamCount = &NUMD2instanceParamCount,
    .instanceParams = NUMD2instanceParams.data(),
    .modelParamCount = &NUMD2modelParamCount,
    .modelParams = NUMD2modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 1,
    .setParam = NUMD2setParam,
    .setModelParam = NBJTsetModelParam,
    .load = NUMD2load,
    .prepare = twoKindPrepare<NUMD2setup>,
    .unprepare = nullptr,
    .pzPrepare = twoKindPrepare<NUMD2setup>,
    .temp = twoKindTemp<NUMD2setup>,
    .trunc = oneKindTrunc<NUMD2instance>,
    .branchLookup = nullptr,
    .loadAc = NUMD2loadAc,
    .stepAccepted = nullptr,
    .freeAll = oneKindFreeAll<NUMD2instance>,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = NUMD2ask,
    .modelAsk = nullptr,
    .loadPz = NUMD2loadPz,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = nullptr,
    .stateDump = numericalKindStateDump<NUMD2instance, twoDeviceOps, NUMD2_PRINT_GIVEN, NUMD2writeExternalState>,
    .statsPrint = numericalKindStatsPrint<NUMD2instance, twoDeviceOps>,
    .instanceSize = &NUMD2instanceSize,
    .modelSize = &NUMD2modelSize,
};
