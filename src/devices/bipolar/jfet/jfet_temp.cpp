// The JFET's temperature pass: for the model the junction potential
// referred to 300.15 K and the capacitance factors of the depletion charge
// (grading 0.5), for every instance at its temperature T the gate
// saturation current is exp(1.11 (T/tnom - 1) / vt(T)), the gate
// potential, the zero-bias capacitances, the depletion corner fc pb(T) and
// the critical voltage of the junction limiting. The potential and the
// capacitances follow the junction law of the device kit (dev_junction.h).
#include "devices/bipolar/jfet/jfet_defs.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

constexpr double JFET_GAP = 1.11; // eV, of the gate saturation current
constexpr double JFET_GRADING = 0.5;

void JFETmodelTemperature(JfetModel* model, const CircuitRecord* circuit)
{
    if (!DEVgiven(model->given, JFET_TNOM_GIVEN))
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
    model->dopingTailFactor = (1.0 - model->b) / (model->pb - model->vto);
}

void JFETinstanceTemperature(const JfetModel* model, JfetInstance* here, const CircuitRecord* circuit)
{
    if (!DEVgiven(here->given, JFET_DTEMP_GIVEN))
        here->dtemp = 0.0;
    if (!DEVgiven(here->given, JFET_TEMP_GIVEN))
        here->temp = circuit->temp + here->dtemp;
    const double temp = here->temp;
    const double vt = DEVthermalVoltage(temp);
    here->satCurrentT = model->is * DEVsaturationScale(temp, model->tnom, JFET_GAP, 0.0, 1.0);
    DEVjunctionAtTemperature(model->pb, model->cgs, JFET_GRADING, temp, model->tnom, &here->gatePotentialT, &here->cgsT);
    double potential = 0.0;
    DEVjunctionAtTemperature(model->pb, model->cgd, JFET_GRADING, temp, model->tnom, &potential, &here->cgdT);
    here->depletionCorner = model->fc * here->gatePotentialT;
    here->capFactor1 =
        DEVdepletionCorner(here->gatePotentialT, JFET_GRADING, model->fc, std::log(1.0 - model->fc)).chargeFactor;
    here->criticalVoltage = DEVcriticalVoltage(vt, here->satCurrentT, 1.0);
}

} // namespace

ErrorCode JFETtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<JfetModel>(head, [&](JfetModel* model) {
        JFETmodelTemperature(model, circuit);
        DEVvisitOwnedOf<JfetModel, JfetInstance>(
            model, [&](JfetModel*, JfetInstance* here) { JFETinstanceTemperature(model, here, circuit); });
    });
}
