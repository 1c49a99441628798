// The MESA kind's descriptor.
#include "devices/bipolar/mesa/mesa_defs.h"

#include "devices/bipolar/common/hfeta_shared.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"

namespace {

const int MESAterminalCount = 3;
const char* const MESAterminalNames[] = { "Drain", "Gate", "Source" };
const int MESAinstanceSize = sizeof(MesaInstance);
const int MESAmodelSize = sizeof(MesaModel);

} // namespace

DeviceDescriptor MESAdescriptor = {
    .deviceName = "MESA",
    .deviceDescription = "GaAs MESFET model",
    .terminalCount = &MESAterminalCount,
    .terminalNameCount = &MESAterminalCount,
    .terminalNames = MESAterminalNames,
    .instanceParamCount = &MESAinstanceParamCount,
    .instanceParams = MESAinstanceParams.data(),
    .modelParamCount = &MESAmodelParamCount,
    .modelParams = MESAmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = MESAsetParam,
    .setModelParam = MESAsetModelParam,
    .load = MESAload,
    .prepare = MESAprepare,
    .unprepare = MESAunprepare,
    .pzPrepare = MESAprepare,
    .temp = MESAtemp,
    .trunc = HFETAtrunc,
    .branchLookup = nullptr,
    .loadAc = MESAloadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = JFETinitialCond<MesaInstance, MESA_ICVDS_GIVEN, MESA_ICVGS_GIVEN>,
    .ask = MESAask,
    .modelAsk = MESAmodelAsk,
    .loadPz = MESAloadPz,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = DEVnoNoiseSources,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &MESAinstanceSize,
    .modelSize = &MESAmodelSize,
};
