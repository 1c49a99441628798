// Setting and asking the two-dimensional numerical diode's parameters: the
// rows of its table (numd2_param.cpp) and the few with side effects or
// sums.
#include "grelt/devices/numd2/numd2_defs.h"

#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/numerical_set.h"
#include "grelt/devices/common/two_model_setup.h"

ErrorCode NUMD2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return NUMsetParam(
        NUMD2instanceTable, instance, id, value, { NUMD2_OFF, NUMD2_SAVE, NUMD2_PRINT, NUMD2_PRINT_GIVEN });
}

ErrorCode NUMD2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    static_assert(NUMD2_Y22 == NUMD2_G11 + 11);
    static constexpr NumericalAskKind<NUMD2instance> kind { &NUMD2instanceTable, NUMD2_G11, NUMD2_SMALL_SIGNAL_VALID,
        NUMD2smallSignalReady, twoModelLoadSettings, numericalInitSmallSignal<NUMD2acKind> };
    return NUMdiodeAsk(kind, NUMD2_STATE_CONDUCTANCE, circuit, instance, id, value);
}
