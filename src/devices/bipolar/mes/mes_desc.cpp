// The MESFET's descriptor.
#include "devices/bipolar/mes/mes_defs.h"

#include "devices/bipolar/common/bip_descriptor.h"

// Slots in the order of BipKindSlots (bip_descriptor.h).
constinit DeviceDescriptor MESdescriptor
    = BIPdescriptor({ "MES", "GaAs MESFET model", &BIPfetTerminalCount, BIPfetTerminalNames, &MESinstanceParamCount,
        &MESmodelParamCount, MESinstanceParams.data(), MESmodelParams.data(), MESsetParam, MESsetModelParam, MESprepare,
        MESload, JFETunprepare<MesInstance>, MEStemp, JFET2trunc<MesInstance>, MESloadAc, MESinitialCond, MESask,
        MESmodelAsk, MESloadPz, nullptr, MESdistortion, MESnoiseEval, &BIPsizeOf<MesInstance>, &BIPsizeOf<MesModel> });
