// Setting and asking the two-dimensional numerical diode's parameters: the
// rows of its table (numd2_param.cpp) and the few with side effects or
// sums.
#include "grelt/devices/numd2/numd2_defs.h"

#include "grelt/devices/common/two_model_setup.h"

ErrorCode NUMD2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<NUMD2instance*>(instance);
    ErrorCode done = DEVsetParam(NUMD2instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case NUMD2_OFF: here->off = 1; return ERR_OK;
    case NUMD2_SAVE:
    case NUMD2_PRINT:
        here->printInterval = value->iValue;
        here->given[0] |= 1u << NUMD2_PRINT_GIVEN;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode NUMD2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const NUMD2instance*>(instance);
    ErrorCode done = DEVaskParam(NUMD2instanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id < NUMD2_G11 || id > NUMD2_Y22)
        return ERR_NO_PARAM;
    // Every entry of the 2 x 2 block is the (1, 1) entry with the sign of
    // its place: +1 on the diagonal, -1 off it.
    const int pair = (id - NUMD2_G11) / 3;
    const double sign = (pair == 0 || pair == 3) ? 1.0 : -1.0;
    const int what = (id - NUMD2_G11) % 3;
    // Outside a transient analysis a c or y ask computes the block at the
    // method card's frequency when no small-signal point has.
    if (what != 0 && circuit && !(circuit->currentAnalysis & RUNNING_TRANSIENT)
        && !DEVgiven(here->given, NUMD2_SMALL_SIGNAL_VALID) && NUMD2smallSignalReady(here)) {
        auto* model = reinterpret_cast<NumericalModel*>(instance->model);
        twoModelLoadSettings(model);
        restoreGlobals(&here->globals);
        NUMD2initSmallSignal(model, const_cast<NUMD2instance*>(here));
    }
    if (what == 0) {
        const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
        value->rValue = state0 ? sign * state0[instance->stateBase + NUMD2_STATE_CONDUCTANCE] : 0.0;
    } else if (what == 1) {
        value->rValue = sign * here->capacitance;
    } else {
        value->cValue.real = sign * here->admittanceReal;
        value->cValue.imag = sign * here->admittanceImag;
    }
    return ERR_OK;
}
