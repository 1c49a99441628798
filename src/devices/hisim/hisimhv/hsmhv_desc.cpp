// The HiSIMHV descriptor, and the model evaluation it calls.
#include "devices/hisim/hisimhv/hsmhv_eval.h"
#include "devices/hisim/hisimhv/hsmhv_load.h"

#include "devices/common/dev_absent.h"
#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Ties the HiSIMHV model to the common device interface through one positional table, so an
// entry's place decides its role. These six terminal names have to agree with the DEVcount<6>
// given there.
constexpr const char* HSMHVterminalNames[] = { "Drain", "Gate", "Source", "Bulk", "Substrate", "Temp" };

// A non-const pointer, so code that calls through it runs whatever evaluator it holds at that
// moment; it starts as HSMHVevaluateDevice.
HSMHVevaluateFunction HSMHVevaluate = HSMHVevaluateDevice;

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor HSMHVdescriptor = DEVkindDescriptor({ "HiSIMHV", "HiSIM IGFET Model - HiSIM_HV",
    &DEVcount<6>, &HSMHVinstanceParamCount, &HSMHVmodelParamCount, &DEVsizeOf<HSMHVinstance>, &DEVsizeOf<HSMHVmodel>,
    HSMHVterminalNames, HSMHVinstanceParams.data(), HSMHVmodelParams.data(), HSMHVsetParam, HSMHVsetModelParam,
    HSMHVprepare, HSMHVprepare, HSMHVload, HSMHVunprepare, HSMHVtemp, HSMHVloadAc, HSMHVinitialCond, HSMHVconvCheck,
    HSMHVtrunc, nullptr, nullptr, HSMHVfreeAll, HSMHVremoveModel, DEV_VISIT_DEFAULT, HSMHVask, HSMHVmodelAsk,
    HSMHVpzLoad, DEVnoDistortionTerms, HSMHVnoise });
