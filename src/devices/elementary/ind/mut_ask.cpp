// Asking mutual-inductance parameters. "k" reports the coupling in
// henries, k * sqrt(L1 * L2), not the coefficient as given.
#include "devices/elementary/ind/ind_defs.h"

ErrorCode MUTask(CircuitRecord*, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<MutualInstance*>(instance);
    switch (id) {
    case MUT_COEFF: value->rValue = here->factor; return ERR_OK;
    case MUT_IND1: value->uValue = here->inductor1; return ERR_OK;
    case MUT_IND2: value->uValue = here->inductor2; return ERR_OK;
    case MUT_QUEST_SENS_DC:
    case MUT_QUEST_SENS_REAL:
    case MUT_QUEST_SENS_IMAG:
    case MUT_QUEST_SENS_MAG:
    case MUT_QUEST_SENS_PH:
    case MUT_QUEST_SENS_CPLX:
        // Nothing fills a sensitivity store: the ask succeeds without a value.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
