// Setting and asking the two-dimensional numerical bipolar transistor's
// parameters: the rows of nbjt2_param.cpp and the few with side effects or
// sums.
#include "grelt/devices/nbjt2/nbjt2_defs.h"

#include "grelt/devices/common/two_model_setup.h"

ErrorCode NBJT2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<NBJT2instance*>(instance);
    ErrorCode done = DEVsetParam(NBJT2instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case NBJT2_OFF: here->off = 1; return ERR_OK;
    case NBJT2_SAVE:
    case NBJT2_PRINT:
        here->printInterval = value->iValue;
        here->given[0] |= 1u << NBJT2_PRINT_GIVEN;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode NBJT2setModelParam(int id, ParamValue*, ModelHeader*)
{
    return id == NBJT2_MODEL_KEYWORD ? ERR_OK : ERR_NO_PARAM;
}

ErrorCode NBJT2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const NBJT2instance*>(instance);
    ErrorCode done = DEVaskParam(NBJT2instanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id < NBJT2_G11 || id > NBJT2_Y33)
        return ERR_NO_PARAM;
    const int pair = (id - NBJT2_G11) / 3;
    const int row = pair / 3;
    const int column = pair % 3;
    const int what = (id - NBJT2_G11) % 3;
    if (what == 0) {
        // The base current is -(ic + ie).
        const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
        double g[2][2] = {};
        if (state0) {
            const double* s = state0 + instance->stateBase;
            g[0][0] = s[NBJT_STATE_DIC_DVCE];
            g[0][1] = s[NBJT_STATE_DIC_DVBE];
            g[1][0] = -(s[NBJT_STATE_DIE_DVCE] + s[NBJT_STATE_DIC_DVCE]);
            g[1][1] = -(s[NBJT_STATE_DIE_DVBE] + s[NBJT_STATE_DIC_DVBE]);
        }
        value->rValue = numericalFullEntry(&g[0][0], 3, row, column);
        return ERR_OK;
    }
    // Outside a transient analysis a c or y ask computes the block at the
    // method card's frequency when no small-signal point has.
    if (circuit && !(circuit->currentAnalysis & RUNNING_TRANSIENT)
        && !DEVgiven(here->given, NBJT2_SMALL_SIGNAL_VALID) && NBJT2smallSignalReady(here)) {
        auto* model = reinterpret_cast<NumericalModel*>(instance->model);
        twoModelLoadSettings(model);
        restoreGlobals(&here->globals);
        NBJT2initSmallSignal(model, const_cast<NBJT2instance*>(here));
    }
    double c[NBJT_SS_COUNT], re[NBJT_SS_COUNT], im[NBJT_SS_COUNT];
    for (int k = 0; k < NBJT_SS_COUNT; k++) {
        c[k] = here->smallSignal[k].capacitance;
        re[k] = here->smallSignal[k].admittanceReal;
        im[k] = here->smallSignal[k].admittanceImag;
    }
    if (what == 1) {
        value->rValue = numericalFullEntry(c, 3, row, column);
    } else {
        value->cValue.real = numericalFullEntry(re, 3, row, column);
        value->cValue.imag = numericalFullEntry(im, 3, row, column);
    }
    return ERR_OK;
}
