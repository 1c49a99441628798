// The HFET1 kind's descriptor.
#include "devices/bipolar/hfet1/hfet1_defs.h"

#include "devices/bipolar/common/bip_descriptor.h"
#include "devices/bipolar/common/hfeta_shared.h"
#include "devices/common/dev_absent.h"

// Slots in the order of BipKindSlots (bip_descriptor.h).
constinit DeviceDescriptor HFETAdescriptor
    = BIPdescriptor({ "HFET1", "HFET1 Model", &BIPfetTerminalCount, BIPfetTerminalNames, &HFETAinstanceParamCount,
        &HFETAmodelParamCount, HFETAinstanceParams.data(), HFETAmodelParams.data(), HFETAsetParam, HFETAsetModelParam,
        HFETAprepare, HFETAload, HFETAunprepare, HFETAtemp, HFETAtrunc, HFETAloadAc,
        JFETinitialCond<Hfet1Instance, HFETA_ICVDS_GIVEN, HFETA_ICVGS_GIVEN>, HFETAask, HFETAmodelAsk, HFETAloadPz,
        nullptr, DEVnoDistortionTerms, DEVnoNoiseSources, &BIPsizeOf<Hfet1Instance>, &BIPsizeOf<Hfet1Model> });
