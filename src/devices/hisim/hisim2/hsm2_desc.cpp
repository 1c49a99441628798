// The HiSIM2 descriptor, and the model evaluation it calls, which the
// program leaves empty.
#include "devices/hisim/hisim2/hsm2_defs.h"
#include "devices/hisim/hisim2/hsm2_load.h"
#include "devices/hisim/hisim2/hsm2_predict.h"

#include "devices/common/dev_absent.h"
#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

constexpr const char* HSM2terminalNames[] = { "Drain", "Gate", "Source", "Bulk" };

HSM2evaluateFunction HSM2evaluate = nullptr;

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor HSM2descriptor = DEVkindDescriptor({ "HiSIM2", "HiSIM IGFET Model 2.5.1", &DEVcount<4>,
    &HSM2instanceParamCount, &HSM2modelParamCount, &DEVsizeOf<HSM2instance>, &DEVsizeOf<HSM2model>, HSM2terminalNames,
    HSM2instanceParams.data(), HSM2modelParams.data(), HSM2setParam, HSM2setModelParam, HSM2prepare, HSM2prepare,
    HSM2load, HSM2unprepare, HSM2temp, HSM2loadAc, HSM2initialCond, HSM2convCheck, HSM2trunc, nullptr, nullptr,
    MUTfreeAll, nullptr, DEV_VISIT_DEFAULT, HSM2ask, HSM2modelAsk, HSM2loadPz, DEVnoDistortionTerms, HSM2noiseEval });
