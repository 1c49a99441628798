// The BJT's descriptor.
#include "devices/bipolar/bjt/bjt_defs.h"

#include "devices/bipolar/common/bip_descriptor.h"

// Slots in the order of BipKindSlots (bip_descriptor.h).
constinit DeviceDescriptor BJTdescriptor = BIPdescriptor(
    { "BJT", "Bipolar Junction Transistor", &BIPbjtTerminalCount, BIPbjtTerminalNames, &BJTinstanceParamCount,
        &BJTmodelParamCount, BJTinstanceParams.data(), BJTmodelParams.data(), BJTsetParam, BJTsetModelParam, BJTprepare,
        BJTload, BJTunprepare, BJTtemp, BJTtrunc, BJTloadAc, BJTinitialCond, BJTask, BJTmodelAsk, BJTloadPz,
        BJTconvCheck, BJTdistortion, BJTnoiseEval, &BIPsizeOf<BjtInstance>, &BIPsizeOf<BjtModel> });
