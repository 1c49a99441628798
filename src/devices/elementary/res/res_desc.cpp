// The resistor's descriptor.
#include "devices/elementary/res/res_defs.h"

#include "devices/common/dev_descriptor.h"
#include "devices/elementary/res/res_noise.h"

// The order matches terminalNodes[0] and terminalNodes[1], from which the "i" ask takes its sign,
// and the number of names must agree with the DEVcount<2> slot below.
constexpr const char* RESterminalNames[] = { "R+", "R-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor RESdescriptor = DEVkindDescriptor({ "Resistor", "Simple linear resistor", &DEVcount<2>,
    &RESinstanceParamCount, &RESmodelParamCount, &DEVsizeOf<ResistorInstance>, &DEVsizeOf<ResistorModel>,
    RESterminalNames, RESinstanceParams.data(), RESmodelParams.data(), RESsetParam, RESsetModelParam, RESprepare,
    RESprepare, RESload, nullptr, REStemp, RESloadAc, nullptr, nullptr, nullptr, nullptr, nullptr, RESfreeAll,
    RESremoveModel, 0, RESask, RESmodelAsk, RESloadPz, nullptr, RESnoiseEval });
