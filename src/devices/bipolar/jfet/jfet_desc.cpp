// The JFET's descriptor.
#include "devices/bipolar/jfet/jfet_defs.h"

#include "devices/common/dev_free.h"

namespace {

const int JFETterminalCount = 3;
const char* const JFETterminalNames[] = { "Drain", "Gate", "Source" };
const int JFETinstanceSize = sizeof(JfetInstance);
const int JFETmodelSize = sizeof(JfetModel);

} // namespace

DeviceDescriptor JFETdescriptor = {
    .deviceName = "JFET",
    .deviceDescription = "Junction Field effect transistor",
    .terminalCount = &JFETterminalCount,
    .terminalNameCount = &JFETterminalCount,
    .terminalNames = JFETterminalNames,
    .instanceParamCount = &JFETinstanceParamCount,
    .instanceParams = JFETinstanceParams.data(),
    .modelParamCount = &JFETmodelParamCount,
    .modelParams = JFETmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = JFETsetParam,
    .setModelParam = JFETsetModelParam,
    .load = JFETload,
    .prepare = JFETprepare,
    .unprepare = JFETunprepare<JfetInstance>,
    .pzPrepare = JFETprepare,
    .temp = JFETtemp,
    .trunc = JFET2trunc<JfetInstance>,
    .branchLookup = nullptr,
    .loadAc = JFETloadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = JFETinitialCond<JfetInstance, JFET_ICVDS_GIVEN, JFET_ICVGS_GIVEN>,
    .ask = JFETask,
    .modelAsk = JFETmodelAsk,
    .loadPz = JFETloadPz,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = JFETdistortion,
    .noiseEval = JFETnoiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &JFETinstanceSize,
    .modelSize = &JFETmodelSize,
};
