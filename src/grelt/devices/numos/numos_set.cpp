// Setting and asking the two-dimensional numerical MOS transistor's
// parameters: the rows of numos_param.cpp and the few with side effects or
// sums.
#include "grelt/devices/numos/numos_defs.h"

#include "grelt/devices/common/two_model_setup.h"

ErrorCode NUMOSsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<NUMOSinstance*>(instance);
    ErrorCode done = DEVsetParam(NUMOSinstanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case NUMOS_OFF: here->off = 1; return ERR_OK;
    case NUMOS_SAVE:
    case NUMOS_PRINT:
        here->printInterval = value->iValue;
        here->given[0] |= 1u << NUMOS_PRINT_GIVEN;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode NUMOSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const NUMOSinstance*>(instance);
    ErrorCode done = DEVaskParam(NUMOSinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id < NUMOS_G11 || id > NUMOS_Y44)
        return ERR_NO_PARAM;
    const int pair = (id - NUMOS_G11) / 3;
    const int row = pair / 4;
    const int column = pair % 4;
    const int what = (id - NUMOS_G11) % 3;
    if (what == 0) {
        // The conductance slots in the block's order (drain, gate, source).
        const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
        double g[NUMOS_SS_COUNT] = {};
        if (state0) {
            const double* s = state0 + instance->stateBase + NUMOS_STATE_DID_DVDB;
            for (int k = 0; k < NUMOS_SS_COUNT; ++k)
                g[k] = s[NUMOSsetIndex[k / 3] * 3 + NUMOSsetIndex[k % 3]];
        }
        value->rValue = numericalFullEntry(g, 4, row, column);
        return ERR_OK;
    }
    // Outside a transient analysis a c or y ask computes the block at the
    // method card's frequency when no small-signal point has.
    if (circuit && !(circuit->currentAnalysis & RUNNING_TRANSIENT)
        && !DEVgiven(here->given, NUMOS_SMALL_SIGNAL_VALID) && NUMOSsmallSignalReady(here)) {
        auto* model = reinterpret_cast<NumericalModel*>(instance->model);
        twoModelLoadSettings(model);
        restoreGlobals(&here->globals);
        NUMOSinitSmallSignal(model, const_cast<NUMOSinstance*>(here));
    }
    double c[NUMOS_SS_COUNT], re[NUMOS_SS_COUNT], im[NUMOS_SS_COUNT];
    for (int k = 0; k < NUMOS_SS_COUNT; k++) {
        c[k] = here->smallSignal[k].capacitance;
        re[k] = here->smallSignal[k].admittanceReal;
        im[k] = here->smallSignal[k].admittanceImag;
    }
    if (what == 1) {
        value->rValue = numericalFullEntry(c, 4, row, column);
    } else {
        value->cValue.real = numericalFullEntry(re, 4, row, column);
        value->cValue.imag = numericalFullEntry(im, 4, row, column);
    }
    return ERR_OK;
}
