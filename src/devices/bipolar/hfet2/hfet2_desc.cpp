// The HFET2 kind's descriptor.
#include "devices/bipolar/hfet2/hfet2_defs.h"

#include "devices/bipolar/common/bip_descriptor.h"
#include "devices/common/dev_absent.h"

// Slots in the order of BipKindSlots (bip_descriptor.h).
constinit DeviceDescriptor HFET2descriptor
    = BIPdescriptor({ "HFET2", "HFET2 Model", &BIPfetTerminalCount, BIPfetTerminalNames, &HFET2instanceParamCount,
        &HFET2modelParamCount, HFET2instanceParams.data(), HFET2modelParams.data(), HFET2setParam, HFET2setModelParam,
        HFET2prepare, HFET2load, JFETunprepare<Hfet2Instance>, HFET2temp, JFET2trunc<Hfet2Instance>, HFET2loadAc,
        JFETinitialCond<Hfet2Instance, HFET2_ICVDS_GIVEN, HFET2_ICVGS_GIVEN>, HFET2ask, HFET2modelAsk, HFET2loadPz,
        nullptr, DEVnoDistortionTerms, DEVnoNoiseSources, &BIPsizeOf<Hfet2Instance>, &BIPsizeOf<Hfet2Model> });
