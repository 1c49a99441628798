// The MESA kind's descriptor.
#include "devices/bipolar/mesa/mesa_defs.h"

#include "devices/bipolar/common/bip_descriptor.h"
#include "devices/bipolar/common/hfeta_shared.h"
#include "devices/common/dev_absent.h"

// Slots in the order of BipKindSlots (bip_descriptor.h).
constinit DeviceDescriptor MESAdescriptor = BIPdescriptor({ "MESA", "GaAs MESFET model", &BIPfetTerminalCount,
    BIPfetTerminalNames, &MESAinstanceParamCount, &MESAmodelParamCount, MESAinstanceParams.data(),
    MESAmodelParams.data(), MESAsetParam, MESAsetModelParam, MESAprepare, MESAload, MESAunprepare, MESAtemp, HFETAtrunc,
    MESAloadAc, JFETinitialCond<MesaInstance, MESA_ICVDS_GIVEN, MESA_ICVGS_GIVEN>, MESAask, MESAmodelAsk, MESAloadPz,
    nullptr, DEVnoDistortionTerms, DEVnoNoiseSources, &BIPsizeOf<MesaInstance>, &BIPsizeOf<MesaModel> });
