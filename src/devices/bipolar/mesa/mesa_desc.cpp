// The MESA kind's descriptor.
#include "devices/bipolar/mesa/mesa_defs.h"

#include "devices/bipolar/common/bip_terminals.h"
#include "devices/bipolar/common/hfeta_shared.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor MESAdescriptor = DEVkindDescriptor({ "MESA", "GaAs MESFET model", &DEVcount<3>,
    &MESAinstanceParamCount, &MESAmodelParamCount, &DEVsizeOf<MesaInstance>, &DEVsizeOf<MesaModel>, BIPfetTerminalNames,
    MESAinstanceParams.data(), MESAmodelParams.data(), MESAsetParam, MESAsetModelParam, MESAprepare, MESAprepare,
    MESAload, MESAunprepare, MESAtemp, MESAloadAc, JFETinitialCond<MesaInstance, MESA_ICVDS_GIVEN, MESA_ICVGS_GIVEN>,
    nullptr, HFETAtrunc, nullptr, nullptr, MUTfreeAll, nullptr, DEV_VISIT_DEFAULT, MESAask, MESAmodelAsk, MESAloadPz,
    DEVnoDistortionTerms, DEVnoNoiseSources });
