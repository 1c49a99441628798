// Setting and asking the numerical diode's parameters: the rows of its
// table (numd_param.cpp) and the few with side effects or sums.
#include "grelt/devices/numd/numd_defs.h"

#include "grelt/devices/common/one_model_setup.h"

ErrorCode NUMDsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<NUMDinstance*>(instance);
    ErrorCode done = DEVsetParam(NUMDinstanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case NUMD_OFF: here->off = 1; return ERR_OK;
    case NUMD_SAVE:
    case NUMD_PRINT:
        here->printInterval = value->iValue;
        here->given[0] |= 1u << NUMD_PRINT_GIVEN;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

// Serves every one-dimensional kind: the model keyword is accepted and
// nothing is stored.
ErrorCode NBJTsetModelParam(int id, ParamValue*, ModelHeader*)
{
    return id == NUMD_MODEL_KEYWORD ? ERR_OK : ERR_NO_PARAM;
}

ErrorCode NUMDask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const NUMDinstance*>(instance);
    ErrorCode done = DEVaskParam(NUMDinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id < NUMD_G11 || id > NUMD_Y22)
        return ERR_NO_PARAM;
    // Every entry of the 2 x 2 block is the (1, 1) entry with the sign of
    // its place: +1 on the diagonal, -1 off it.
    const int pair = (id - NUMD_G11) / 3;
    const double sign = (pair == 0 || pair == 3) ? 1.0 : -1.0;
    const int what = (id - NUMD_G11) % 3;
    // Outside a transient analysis a c or y ask computes the block at the
    // method card's frequency when no small-signal point has.
    if (what != 0 && circuit && !(circuit->currentAnalysis & RUNNING_TRANSIENT)
        && !DEVgiven(here->given, NUMD_SMALL_SIGNAL_VALID) && NUMDsmallSignalReady(here)) {
        auto* model = reinterpret_cast<NumericalModel*>(instance->model);
        oneModelLoadSettings(model);
        restoreGlobals(&here->globals);
        NUMDinitSmallSignal(model, const_cast<NUMDinstance*>(here));
    }
    if (what == 0) {
        const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
        value->rValue = state0 ? sign * state0[instance->stateBase + NUMD_STATE_CONDUCTANCE] : 0.0;
    } else if (what == 1) {
        value->rValue = sign * here->capacitance;
    } else {
        value->cValue.real = sign * here->admittanceReal;
        value->cValue.imag = sign * here->admittanceImag;
    }
    return ERR_OK;
}
