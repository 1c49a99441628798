// Setting and asking the numerical diode's parameters: the rows of its
// table (numd_param.cpp) and the few with side effects or sums.
#include "grelt/devices/numd/numd_defs.h"

#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/numerical_set.h"
#include "grelt/devices/common/one_model_setup.h"

ErrorCode NUMDsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return NUMsetParam(NUMDinstanceTable, instance, id, value, { NUMD_OFF, NUMD_SAVE, NUMD_PRINT, NUMD_PRINT_GIVEN });
}

// Serves every one-dimensional kind: the model keyword is accepted and
// nothing is stored.
ErrorCode NBJTsetModelParam(int id, ParamValue*, ModelHeader*)
{
    return id == NUMD_MODEL_KEYWORD ? ERR_OK : ERR_NO_PARAM;
}

ErrorCode NUMDask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    static_assert(NUMD_Y22 == NUMD_G11 + 11);
    static constexpr NumericalAskKind<NUMDinstance> kind { &NUMDinstanceTable, NUMD_G11, NUMD_SMALL_SIGNAL_VALID,
        NUMDsmallSignalReady, oneModelLoadSettings, numericalInitSmallSignal<NUMDacKind> };
    return NUMdiodeAsk(kind, NUMD_STATE_CONDUCTANCE, circuit, instance, id, value);
}
