// The MESFET's descriptor.
#include "devices/bipolar/mes/mes_defs.h"

#include "devices/bipolar/common/bip_terminals.h"
#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor MESdescriptor = DEVkindDescriptor({ "MES", "GaAs MESFET model", &DEVcount<3>,
    &MESinstanceParamCount, &MESmodelParamCount, &DEVsizeOf<MesInstance>, &DEVsizeOf<MesModel>, BIPfetTerminalNames,
    MESinstanceParams.data(), MESmodelParams.data(), MESsetParam, MESsetModelParam, MESprepare, MESprepare, MESload,
    JFETunprepare<MesInstance>, MEStemp, MESloadAc, MESinitialCond, nullptr, JFET2trunc<MesInstance>, nullptr, nullptr,
    MUTfreeAll, nullptr, DEV_VISIT_DEFAULT, MESask, MESmodelAsk, MESloadPz, MESdistortion, MESnoiseEval });
