// The level-2 JFET's descriptor.
#include "devices/bipolar/jfet2/jfet2_defs.h"

#include "devices/bipolar/common/bip_descriptor.h"
#include "devices/common/dev_absent.h"

// Slots in the order of BipKindSlots (bip_descriptor.h).
constinit DeviceDescriptor JFET2descriptor = BIPdescriptor({ "JFET2", "Short channel field effect transistor",
    &BIPfetTerminalCount, BIPfetTerminalNames, &JFET2instanceParamCount, &JFET2modelParamCount,
    JFET2instanceParams.data(), JFET2modelParams.data(), JFET2setParam, JFET2setModelParam, JFET2prepare, JFET2load,
    JFETunprepare<Jfet2Instance>, JFET2temp, JFET2trunc<Jfet2Instance>, JFET2loadAc,
    JFETinitialCond<Jfet2Instance, JFET2_ICVDS_GIVEN, JFET2_ICVGS_GIVEN>, JFET2ask, JFET2modelAsk, JFET2loadPz, nullptr,
    DEVnoDistortionTerms, JFET2noiseEval, &BIPsizeOf<Jfet2Instance>, &BIPsizeOf<Jfet2Model> });
