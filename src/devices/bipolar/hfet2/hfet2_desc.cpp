// The HFET2 kind's descriptor.
#include "devices/bipolar/hfet2/hfet2_defs.h"

#include "devices/bipolar/common/bip_terminals.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor HFET2descriptor = DEVkindDescriptor(
    { "HFET2", "HFET2 Model", &DEVcount<3>, &HFET2instanceParamCount, &HFET2modelParamCount, &DEVsizeOf<Hfet2Instance>,
        &DEVsizeOf<Hfet2Model>, BIPfetTerminalNames, HFET2instanceParams.data(), HFET2modelParams.data(), HFET2setParam,
        HFET2setModelParam, HFET2prepare, HFET2prepare, HFET2load, JFETunprepare<Hfet2Instance>, HFET2temp, HFET2loadAc,
        JFETinitialCond<Hfet2Instance, HFET2_ICVDS_GIVEN, HFET2_ICVGS_GIVEN>, nullptr, JFET2trunc<Hfet2Instance>,
        nullptr, nullptr, MUTfreeAll, nullptr, DEV_VISIT_DEFAULT, HFET2ask, HFET2modelAsk, HFET2loadPz,
        DEVnoDistortionTerms, DEVnoNoiseSources });
