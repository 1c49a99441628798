// Setting and asking the two-dimensional numerical bipolar transistor's
// parameters: the rows of nbjt2_param.cpp and the few with side effects or
// sums.
#include "grelt/devices/nbjt2/nbjt2_defs.h"

#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/numerical_set.h"
#include "grelt/devices/common/two_model_setup.h"

ErrorCode NBJT2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return NUMsetParam(
        NBJT2instanceTable, instance, id, value, { NBJT2_OFF, NBJT2_SAVE, NBJT2_PRINT, NBJT2_PRINT_GIVEN });
}

ErrorCode NBJT2setModelParam(int id, ParamValue*, ModelHeader*)
{
    return id == NBJT2_MODEL_KEYWORD ? ERR_OK : ERR_NO_PARAM;
}

ErrorCode NBJT2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    static_assert(NBJT2_Y33 == NBJT2_G11 + 26 && NBJT_SS_COUNT == 4);
    static constexpr NumericalAskKind<NBJT2instance> kind { &NBJT2instanceTable, NBJT2_G11, NBJT2_SMALL_SIGNAL_VALID,
        NBJT2smallSignalReady, twoModelLoadSettings, numericalInitSmallSignal<NBJT2acKind> };
    return NUMblockAsk<3>(kind, circuit, instance, id, value, [](const double* s, double* g) {
        // The base current is -(ic + ie).
        g[0] = s[NBJT_STATE_DIC_DVCE];
        g[1] = s[NBJT_STATE_DIC_DVBE];
        g[2] = -(s[NBJT_STATE_DIE_DVCE] + s[NBJT_STATE_DIC_DVCE]);
        g[3] = -(s[NBJT_STATE_DIE_DVBE] + s[NBJT_STATE_DIC_DVBE]);
    });
}
