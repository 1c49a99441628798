// The JFET's descriptor.
#include "devices/bipolar/jfet/jfet_defs.h"

#include "devices/bipolar/common/bip_descriptor.h"

// Slots in the order of BipKindSlots (bip_descriptor.h).
constinit DeviceDescriptor JFETdescriptor
    = BIPdescriptor({ "JFET", "Junction Field effect transistor", &BIPfetTerminalCount, BIPfetTerminalNames,
        &JFETinstanceParamCount, &JFETmodelParamCount, JFETinstanceParams.data(), JFETmodelParams.data(), JFETsetParam,
        JFETsetModelParam, JFETprepare, JFETload, JFETunprepare<JfetInstance>, JFETtemp, JFET2trunc<JfetInstance>,
        JFETloadAc, JFETinitialCond<JfetInstance, JFET_ICVDS_GIVEN, JFET_ICVGS_GIVEN>, JFETask, JFETmodelAsk,
        JFETloadPz, nullptr, JFETdistortion, JFETnoiseEval, &BIPsizeOf<JfetInstance>, &BIPsizeOf<JfetModel> });
