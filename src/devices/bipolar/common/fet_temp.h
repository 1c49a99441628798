// The temperature pass the junction FET kinds share, written over the
// kind's model and instance records (fields read by name): for the model
// the series conductances, the fc limit and the capacitance factors of the
// depletion charge (grading 0.5); for every instance at its temperature T
// the gate saturation current is exp(1.11 (T/tnom - 1) / vt(T)), the gate
// potential and the zero-bias capacitances by the device kit's junction
// law (dev_junction.h), the depletion corner fc pb(T), the charge at that
// corner per unit capacitance and the critical voltage of the limiting.
#pragma once

#include "circuit/circuit.h"
#include "circuit/frontend_interface.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_param.h"

#include <cmath>

inline constexpr double FET_GATE_GAP = 1.11; // eV, of the gate saturation current
inline constexpr double FET_GATE_GRADING = 0.5;

template <int TnomGiven, typename Model> void FETmodelTemperature(Model* model, const CircuitRecord* circuit)
{
    if (!DEVgiven(model->given, TnomGiven))
        model->tnom = circuit->tnom;
    model->drainConductance = model->rd != 0.0 ? 1.0 / model->rd : 0.0;
    model->sourceConductance = model->rs != 0.0 ? 1.0 / model->rs : 0.0;
    if (model->fc > 0.95) {
        if (activeFrontEnd && activeFrontEnd->reportError) {
            const char* names[] = { model->header.modelName };
            activeFrontEnd->reportError(ERR_WARNING, "%s: Depletion cap. coefficient too large, limited to .95", names);
        }
        model->fc = 0.95;
    }
    const double xfc = std::log(1.0 - model->fc);
    model->capFactor2 = std::exp(1.5 * xfc);
    model->capFactor3 = 1.0 - 1.5 * model->fc;
}

template <int TempGiven, int DtempGiven, typename Model, typename Instance>
void FETinstanceTemperature(const Model* model, Instance* here, const CircuitRecord* circuit)
{
    if (!DEVgiven(here->given, DtempGiven))
        here->dtemp = 0.0;
    if (!DEVgiven(here->given, TempGiven))
        here->temp = circuit->temp + here->dtemp;
    const double temp = here->temp;
    const double vt = DEVthermalVoltage(temp);
    here->satCurrentT = model->is * DEVsaturationScale(temp, model->tnom, FET_GATE_GAP, 0.0, 1.0);
    DEVjunctionAtTemperature(
        model->pb, model->cgs, FET_GATE_GRADING, temp, model->tnom, &here->gatePotentialT, &here->cgsT);
    double potential = 0.0;
    DEVjunctionAtTemperature(model->pb, model->cgd, FET_GATE_GRADING, temp, model->tnom, &potential, &here->cgdT);
    here->depletionCorner = model->fc * here->gatePotentialT;
    here->capFactor1 =
        DEVdepletionCorner(here->gatePotentialT, FET_GATE_GRADING, model->fc, std::log(1.0 - model->fc)).chargeFactor;
    here->criticalVoltage = DEVcriticalVoltage(vt, here->satCurrentT, 1.0);
}
