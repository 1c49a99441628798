// The BJT's descriptor.
#include "devices/bipolar/bjt/bjt_defs.h"

#include "devices/bipolar/common/bip_terminals.h"
#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor BJTdescriptor = DEVkindDescriptor({ "BJT", "Bipolar Junction Transistor", &DEVcount<4>,
    &BJTinstanceParamCount, &BJTmodelParamCount, &DEVsizeOf<BjtInstance>, &DEVsizeOf<BjtModel>, BIPbjtTerminalNames,
    BJTinstanceParams.data(), BJTmodelParams.data(), BJTsetParam, BJTsetModelParam, BJTprepare, BJTprepare, BJTload,
    BJTunprepare, BJTtemp, BJTloadAc, BJTinitialCond, BJTconvCheck, BJTtrunc, nullptr, nullptr, BJTfreeAll,
    BJTremoveModel, DEV_VISIT_DEFAULT, BJTask, BJTmodelAsk, BJTloadPz, BJTdistortion, BJTnoiseEval });
