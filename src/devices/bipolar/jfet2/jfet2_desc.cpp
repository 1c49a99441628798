// The level-2 JFET's descriptor.
#include "devices/bipolar/jfet2/jfet2_defs.h"

#include "devices/bipolar/common/bip_terminals.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// The initial VDS and VGS of the instances that give them.
constexpr auto JFET2initialCond = JFETinitialCond<Jfet2Instance, JFET2_ICVDS_GIVEN, JFET2_ICVGS_GIVEN>;

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor JFET2descriptor = DEVkindDescriptor({ "JFET2", "Short channel field effect transistor",
    &DEVcount<3>, &JFET2instanceParamCount, &JFET2modelParamCount, &DEVsizeOf<Jfet2Instance>, &DEVsizeOf<Jfet2Model>,
    BIPfetTerminalNames, JFET2instanceParams.data(), JFET2modelParams.data(), JFET2setParam, JFET2setModelParam,
    JFET2prepare, JFET2prepare, JFET2load, JFETunprepare<Jfet2Instance>, JFET2temp, JFET2loadAc, JFET2initialCond,
    nullptr, JFET2trunc<Jfet2Instance>, nullptr, nullptr, MUTfreeAll, nullptr, DEV_VISIT_DEFAULT, JFET2ask,
    JFET2modelAsk, JFET2loadPz, DEVnoDistortionTerms, JFET2noiseEval });
