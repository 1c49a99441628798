// The HFET1 kind's descriptor.
#include "devices/bipolar/hfet1/hfet1_defs.h"

#include "devices/bipolar/common/hfeta_shared.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"

namespace {

const int HFETAterminalCount = 3;
const char* const HFETAterminalNames[] = { "Drain", "Gate", "Source" };
const int HFETAinstanceSize = sizeof(Hfet1Instance);
const int HFETAmodelSize = sizeof(Hfet1Model);

} // namespace

DeviceDescriptor HFETAdescriptor = {
    .deviceName = "HFET1",
    .deviceDescription = "HFET1 Model",
    .terminalCount = &HFETAterminalCount,
    .terminalNameCount = &HFETAterminalCount,
    .terminalNames = HFETAterminalNames,
    .instanceParamCount = &HFETAinstanceParamCount,
    .instanceParams = HFETAinstanceParams.data(),
    .modelParamCount = &HFETAmodelParamCount,
    .modelParams = HFETAmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = HFETAsetParam,
    .setModelParam = HFETAsetModelParam,
    .load = HFETAload,
    .prepare = HFETAprepare,
    .unprepare = HFETAunprepare,
    .pzPrepare = HFETAprepare,
    .temp = HFETAtemp,
    .trunc = HFETAtrunc,
    .branchLookup = nullptr,
    .loadAc = HFETAloadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = JFETinitialCond<Hfet1Instance, HFETA_ICVDS_GIVEN, HFETA_ICVGS_GIVEN>,
    .ask = HFETAask,
    .modelAsk = HFETAmodelAsk,
    .loadPz = HFETAloadPz,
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
    .instanceSize = &HFETAinstanceSize,
    .modelSize = &HFETAmodelSize,
};
