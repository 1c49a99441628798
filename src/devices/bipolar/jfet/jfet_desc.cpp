// The JFET's descriptor.
#include "devices/bipolar/jfet/jfet_defs.h"

#include "devices/bipolar/common/bip_terminals.h"
#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor JFETdescriptor = DEVkindDescriptor({ "JFET", "Junction Field effect transistor",
    &DEVcount<3>, &JFETinstanceParamCount, &JFETmodelParamCount, &DEVsizeOf<JfetInstance>, &DEVsizeOf<JfetModel>,
    BIPfetTerminalNames, JFETinstanceParams.data(), JFETmodelParams.data(), JFETsetParam, JFETsetModelParam,
    JFETprepare, JFETprepare, JFETload, JFETunprepare<JfetInstance>, JFETtemp, JFETloadAc,
    JFETinitialCond<JfetInstance, JFET_ICVDS_GIVEN, JFET_ICVGS_GIVEN>, nullptr, JFET2trunc<JfetInstance>, nullptr,
    nullptr, MUTfreeAll, nullptr, DEV_VISIT_DEFAULT, JFETask, JFETmodelAsk, JFETloadPz, JFETdistortion,
    JFETnoiseEval });
