// The uniform RC line's descriptor.
#include "devices/elementary/urc/urc_defs.h"

#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// The names follow the terminal indices: URCexpand takes 0 and 1 as the two ends and 2 as the
// shunt reference. The descriptor below is filled by position, so a slot added or left out shifts
// all that follow.
constexpr const char* URCterminalNames[] = { "P1", "P2", "Ref" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor URCdescriptor = DEVkindDescriptor(
    { "URC", "Uniform R.C. line", &DEVcount<3>, &URCinstanceParamCount, &URCmodelParamCount, &DEVsizeOf<UrcInstance>,
        &DEVsizeOf<UrcModel>, URCterminalNames, URCinstanceParams.data(), URCmodelParams.data(), URCsetParam,
        URCsetModelParam, URCprepare, URCpzPrepare, nullptr, URCunprepare, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, MUTfreeAll, nullptr, 0, URCask, URCmodelAsk, nullptr, nullptr, nullptr });
