// The HFET1 kind's descriptor.
#include "devices/bipolar/hfet1/hfet1_defs.h"

#include "devices/bipolar/common/bip_terminals.h"
#include "devices/bipolar/common/hfeta_shared.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor HFETAdescriptor
    = DEVkindDescriptor({ "HFET1", "HFET1 Model", &DEVcount<3>, &HFETAinstanceParamCount, &HFETAmodelParamCount,
        &DEVsizeOf<Hfet1Instance>, &DEVsizeOf<Hfet1Model>, BIPfetTerminalNames, HFETAinstanceParams.data(),
        HFETAmodelParams.data(), HFETAsetParam, HFETAsetModelParam, HFETAprepare, HFETAprepare, HFETAload,
        HFETAunprepare, HFETAtemp, HFETAloadAc, JFETinitialCond<Hfet1Instance, HFETA_ICVDS_GIVEN, HFETA_ICVGS_GIVEN>,
        nullptr, HFETAtrunc, nullptr, nullptr, MUTfreeAll, nullptr, DEV_VISIT_DEFAULT, HFETAask, HFETAmodelAsk,
        HFETAloadPz, DEVnoDistortionTerms, DEVnoNoiseSources });
