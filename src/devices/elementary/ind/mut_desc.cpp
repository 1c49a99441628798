// The mutual inductance's descriptor: no terminals, no model parameters,
// and no load (INDload stamps the couplings).
#include "devices/elementary/ind/ind_defs.h"

#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor MUTdescriptor
    = DEVkindDescriptor({ "mutual", "Mutual inductors", nullptr, &MUTinstanceParamCount, nullptr,
        &DEVsizeOf<MutualInstance>, &DEVsizeOf<ModelHeader>, nullptr, MUTinstanceParams.data(), nullptr, MUTsetParam,
        nullptr, MUTprepare, MUTprepare, nullptr, nullptr, MUTtemp, MUTloadAc, nullptr, nullptr, nullptr, nullptr,
        nullptr, MUTfreeAll, nullptr, 0, MUTask, nullptr, MUTloadPz, nullptr, nullptr });
