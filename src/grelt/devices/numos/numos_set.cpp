// Setting and asking the two-dimensional numerical MOS transistor's
// parameters: the rows of numos_param.cpp and the few with side effects or
// sums.
#include "grelt/devices/numos/numos_defs.h"

#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/numerical_set.h"
#include "grelt/devices/common/two_model_setup.h"

ErrorCode NUMOSsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return NUMsetParam(
        NUMOSinstanceTable, instance, id, value, { NUMOS_OFF, NUMOS_SAVE, NUMOS_PRINT, NUMOS_PRINT_GIVEN });
}

ErrorCode NUMOSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    static_assert(NUMOS_Y44 == NUMOS_G11 + 47 && NUMOS_SS_COUNT == 9);
    static constexpr NumericalAskKind<NUMOSinstance> kind { &NUMOSinstanceTable, NUMOS_G11, NUMOS_SMALL_SIGNAL_VALID,
        NUMOSsmallSignalReady, twoModelLoadSettings, numericalInitSmallSignal<NUMOSacKind> };
    return NUMblockAsk<4>(kind, circuit, instance, id, value, [](const double* s, double* g) {
        // The conductance slots in the block's order (drain, gate, source).
        for (int k = 0; k < NUMOS_SS_COUNT; ++k)
            g[k] = s[NUMOS_STATE_DID_DVDB + NUMOSsetIndex[k / 3] * 3 + NUMOSsetIndex[k % 3]];
    });
}
