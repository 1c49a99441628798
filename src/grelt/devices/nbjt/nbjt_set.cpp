// Setting and asking the numerical bipolar transistor's parameters (the
// rows of nbjt_param.cpp and the few with side effects or sums), and
// removing one of its models.
#include "grelt/devices/nbjt/nbjt_defs.h"

#include "grelt/devices/common/one_model_setup.h"

#include "circuit/util/memory.h"

#include <cstring>

ErrorCode NBJTsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<NBJTinstance*>(instance);
    ErrorCode done = DEVsetParam(NBJTinstanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case NBJT_OFF: here->off = 1; return ERR_OK;
    case NBJT_SAVE:
    case NBJT_PRINT:
        here->printInterval = value->iValue;
        here->given[0] |= 1u << NBJT_PRINT_GIVEN;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode NBJTask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const NBJTinstance*>(instance);
    ErrorCode done = DEVaskParam(NBJTinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id < NBJT_G11 || id > NBJT_Y33)
        return ERR_NO_PARAM;
    const int pair = (id - NBJT_G11) / 3;
    const int row = pair / 3;
    const int column = pair % 3;
    const int what = (id - NBJT_G11) % 3;
    if (what == 0) {
        const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
        double g[2][2] = {};
        if (state0) {
            const double* s = state0 + instance->stateBase;
            g[0][0] = s[NBJT_STATE_DIC_DVCE];
            g[0][1] = s[NBJT_STATE_DIC_DVBE];
            g[1][0] = s[NBJT_STATE_DIE_DVCE] - s[NBJT_STATE_DIC_DVCE];
            g[1][1] = s[NBJT_STATE_DIE_DVBE] - s[NBJT_STATE_DIC_DVBE];
        }
        value->rValue = numericalFullEntry(&g[0][0], 3, row, column);
        return ERR_OK;
    }
    // Outside a transient analysis a c or y ask computes the block at the
    // method card's frequency when no small-signal point has.
    if (circuit && !(circuit->currentAnalysis & RUNNING_TRANSIENT)
        && !DEVgiven(here->given, NBJT_SMALL_SIGNAL_VALID) && NBJTsmallSignalReady(here)) {
        auto* model = reinterpret_cast<NumericalModel*>(instance->model);
        oneModelLoadSettings(model);
        restoreGlobals(&here->globals);
        NBJTinitSmallSignal(model, const_cast<NBJTinstance*>(here));
    }
    double c[2][2], re[2][2], im[2][2];
    for (int k = 0; k < NBJT_SS_COUNT; k++) {
        c[k / 2][k % 2] = here->smallSignal[k].capacitance;
        re[k / 2][k % 2] = here->smallSignal[k].admittanceReal;
        im[k / 2][k % 2] = here->smallSignal[k].admittanceImag;
    }
    if (what == 1) {
        value->rValue = numericalFullEntry(&c[0][0], 3, row, column);
    } else {
        value->cValue.real = numericalFullEntry(&re[0][0], 3, row, column);
        value->cValue.imag = numericalFullEntry(&im[0][0], 3, row, column);
    }
    return ERR_OK;
}

ErrorCode NBJTremoveModel(ModelHeader** head, const char* name, ModelHeader* model)
{
    for (ModelHeader** link = head; *link; link = &(*link)->nextModel) {
        ModelHeader* here = *link;
        if (here != model && !(name && here->modelName && std::strcmp(here->modelName, name) == 0))
            continue;
        if (here->instances)
            return ERR_MODEL_IN_USE;
        *link = here->nextModel;
        numericalModelCardsFree(reinterpret_cast<NumericalModel*>(here));
        mem_release(here);
        return ERR_OK;
    }
    return ERR_NO_MODEL;
}

ErrorCode NBJTremoveModelSlot(CircuitRecord* circuit, ModelHeader* model)
{
    return NBJTremoveModel(&circuit->modelHeads[model->modelType], nullptr, model);
}
