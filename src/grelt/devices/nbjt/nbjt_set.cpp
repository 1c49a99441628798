// Setting and asking the numerical bipolar transistor's parameters (the
// rows of nbjt_param.cpp and the few with side effects or sums), and
// removing one of its models.
#include "grelt/devices/nbjt/nbjt_defs.h"

#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/numerical_set.h"
#include "grelt/devices/common/one_model_setup.h"

#include "circuit/util/memory.h"

#include <cstring>

// Sets and asks the transistor's instance parameters through the shared numerical helpers and
// unlinks models from the circuit's lists. NBJTsetParam and NBJTask both work from
// NBJTinstanceTable, each passing along the ids or flag bits that need more than a plain field
// access. A removal enters by name or by pointer through NBJTremoveModel; NBJTremoveModelSlot
// picks the list by the model's type first. A model that still has instances stays in its list.
ErrorCode NBJTsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return NUMsetParam(NBJTinstanceTable, instance, id, value, { NBJT_OFF, NBJT_SAVE, NBJT_PRINT, NBJT_PRINT_GIVEN });
}

ErrorCode NBJTask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    // Nine index pairs with g, c and y each make 27 consecutive ids, so the last, y33, lies 26
    // after g11.
    static_assert(NBJT_Y33 == NBJT_G11 + 26 && NBJT_SS_COUNT == 4);
    static constexpr NumericalAskKind<NBJTinstance> kind { &NBJTinstanceTable, NBJT_G11, NBJT_SMALL_SIGNAL_VALID,
        NBJTsmallSignalReady, oneModelLoadSettings, numericalInitSmallSignal<NBJTacKind> };
    // Collector row first, then base row, vce before vbe. The base current is ie - ic here: with
    // dIe/dVce 5 and dIc/dVce 4, g[2] is 1.
    return NUMblockAsk<3>(kind, circuit, instance, id, value, [](const double* s, double* g) {
        g[0] = s[NBJT_STATE_DIC_DVCE];
        g[1] = s[NBJT_STATE_DIC_DVBE];
        g[2] = s[NBJT_STATE_DIE_DVCE] - s[NBJT_STATE_DIC_DVCE];
        g[3] = s[NBJT_STATE_DIE_DVBE] - s[NBJT_STATE_DIC_DVBE];
    });
}

ErrorCode NBJTremoveModel(ModelHeader** head, const char* name, ModelHeader* model)
{
    // Walking the links rather than the models lets the first model be unlinked like the others.
    for (ModelHeader** link = head; *link; link = &(*link)->nextModel) {
        ModelHeader* here = *link;
        if (here != model && !(name && here->modelName && std::strcmp(here->modelName, name) == 0))
            continue;
        // Tested before the unlinking, so a refusal leaves the list unchanged.
        if (here->instances)
            return ERR_MODEL_IN_USE;
        *link = here->nextModel;
        // Needs the record still allocated, hence before mem_release.
        numericalModelCardsFree(reinterpret_cast<NumericalModel*>(here));
        mem_release(here);
        return ERR_OK;
    }
    return ERR_NO_MODEL;
}

ErrorCode NBJTremoveModelSlot(CircuitRecord* circuit, ModelHeader* model)
{
    // A null name leaves the pointer comparison as the sole match; model must not be null, since
    // its type selects the list.
    return NBJTremoveModel(&circuit->modelHeads[model->modelType], nullptr, model);
}
