// The diode's temperature pass: the model's limited values and, for every
// instance at its own temperature T, the junction potentials and
// capacitances, the saturation currents, the critical voltage, the fitted
// breakdown voltage, the transit time, the series conductance and the
// factors of the depletion charge above the threshold fc * vj.
//
// The junction potentials and capacitances follow the junction law of the
// device kit (dev_junction.h: pot(T) from pbfact, the capacitance with it)
// with tlevc 0; tlevc 1 scales the capacitances linearly,
// cj(T) = cjo (1 + cta (T - tnom)). The saturation currents scale by the
// kit's law with the emission coefficient n.
#include "devices/elementary/dio/dio_defs.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

constexpr int DIO_BREAKDOWN_ITERATIONS = 25;

void DIOwarn(const char* format, const char* name)
{
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    const char* names[] = { name };
    activeFrontEnd->reportError(ERR_WARNING, format, names);
}

void DIOmodelTemperature(DiodeModel* model, const CircuitRecord* circuit)
{
    const char* name = model->header.modelName;
    if (!DEVgiven(model->given, DIO_TNOM_GIVEN))
        model->nomTemp = circuit->tnom;
    if (model->gradingCoeff > 0.9) {
        DIOwarn("%s: grading coefficient too large, limited to 0.9", name);
        model->gradingCoeff = 0.9;
    }
    if (model->activationEnergy < 0.1) {
        DIOwarn("%s: activation energy too small, limited to 0.1", name);
        model->activationEnergy = 0.1;
    }
    if (model->depletionCapCoeff > 0.95) {
        DIOwarn("%s: coefficient Fc too large, limited to 0.95", name);
        model->depletionCapCoeff = 0.95;
    }
    if (model->sidewallDepletionCapCoeff > 0.95) {
        DIOwarn("%s: coefficient Fcs too large, limited to 0.95", name);
        model->sidewallDepletionCapCoeff = 0.95;
    }
    model->conductance = (DEVgiven(model->given, DIO_RS_GIVEN) && model->resist != 0.0) ? 1.0 / model->resist : 0.0;
}

// The breakdown voltage at which the reverse current reaches ibv, from
// bv: cbv = isat (exp((bv - x) / vt) - 1 + x / vt), solved for x.
double DIObreakdownFit(const DiodeModel* model, const DiodeInstance* here, const CircuitRecord* circuit, double vt)
{
    const double bv = model->breakdownVoltage;
    const double cbv = model->breakdownCurrent * here->area * here->m;
    const double isat = here->satCurrentAtT * here->area * here->m;
    if (cbv < isat * bv / vt)
        return bv;
    const double tolerance = circuit->reltol * cbv;
    double xbv = bv - vt * std::log(1.0 + cbv / isat);
    for (int i = 0; i < DIO_BREAKDOWN_ITERATIONS; i++) {
        xbv = bv - vt * std::log(cbv / isat + 1.0 - xbv / vt);
        const double residual = isat * (std::exp((bv - xbv) / vt) - 1.0 + xbv / vt) - cbv;
        if (std::fabs(residual) <= tolerance)
            break;
    }
    return xbv;
}

void DIOinstanceTemperature(const DiodeModel* model, DiodeInstance* here, const CircuitRecord* circuit,
                            double xfc, double xfcs)
{
    if (!DEVgiven(here->given, DIO_DTEMP_GIVEN))
        here->dtemp = 0.0;
    if (!DEVgiven(here->given, DIO_TEMP_GIVEN))
        here->temp = circuit->temp + here->dtemp;
    const double temp = here->temp;
    const double tnom = model->nomTemp;
    const double dt = temp - tnom;
    const double vt = DEVthermalVoltage(temp);
    const double vte = model->emissionCoeff * vt;

    here->gradingAtT = model->gradingCoeff * (1.0 + model->gradingTemp1 * dt + model->gradingTemp2 * dt * dt);
    if (here->gradingAtT > 0.9) {
        DIOwarn("%s: temperature adjusted grading coefficient too large, limited to 0.9", here->header.instanceName);
        here->gradingAtT = 0.9;
    }

    // The potentials follow the junction physics whatever tlevc says, so
    // that the charges can use them; tlevc 1 alone scales the
    // capacitances linearly, and any other selector counts as 0.
    DEVjunctionAtTemperature(model->junctionPot, model->junctionCap, here->gradingAtT, temp, tnom,
                             &here->junctionPotAtT, &here->junctionCapAtT);
    DEVjunctionAtTemperature(model->sidewallPot, model->sidewallCap, model->sidewallGrading, temp, tnom,
                             &here->sidewallPotAtT, &here->sidewallCapAtT);
    if (model->capTempLevel == 1) {
        here->junctionCapAtT = model->junctionCap * (1.0 + model->areaCapTempCoeff * dt);
        here->sidewallCapAtT = model->sidewallCap * (1.0 + model->sidewallCapTempCoeff * dt);
    }

    const double factor =
        DEVsaturationScale(temp, tnom, model->activationEnergy, model->satCurExponent, model->emissionCoeff);
    here->satCurrentAtT = model->satCur * factor;
    here->sidewallSatCurrentAtT = model->sidewallSatCur * factor;

    const DevDepletionCorner corner =
        DEVdepletionCorner(here->junctionPotAtT, here->gradingAtT, model->depletionCapCoeff, xfc);
    here->capFactor1 = corner.chargeFactor;
    here->depletionCapThreshold = model->depletionCapCoeff * here->junctionPotAtT;
    here->criticalVoltage = DEVcriticalVoltage(vte, here->satCurrentAtT, here->area);

    if (DEVgiven(model->given, DIO_BV_GIVEN)) {
        const double xbv = DIObreakdownFit(model, here, circuit, vt);
        // tlev 1 scales the fitted voltage; any other selector counts as 0.
        here->breakdownVoltageAtT = model->tempLevel == 1 ? xbv * (1.0 - model->breakdownTempCoeff * dt)
                                                          : xbv - model->breakdownTempCoeff * dt;
    }

    here->transitTimeAtT =
        model->transitTime * (1.0 + model->transitTimeTemp1 * dt + model->transitTimeTemp2 * dt * dt);
    here->seriesConductanceAtT = model->conductance;
    if (DEVgiven(model->given, DIO_RS_GIVEN) && model->resist != 0.0)
        here->seriesConductanceAtT /= 1.0 + model->resistTemp1 * dt + model->resistTemp2 * dt * dt;

    // The sidewall's corner is the area junction's threshold; its own
    // charge factor goes unused (the sidewall charge has no constant term).
    const DevDepletionCorner sidewall =
        DEVdepletionCorner(here->sidewallPotAtT, model->sidewallGrading, model->sidewallDepletionCapCoeff, xfcs);
    here->capFactor2 = corner.power;
    here->capFactor3 = corner.slope;
    here->sidewallFactor2 = sidewall.power;
    here->sidewallFactor3 = sidewall.slope;
}

} // namespace

ErrorCode DIOtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<DiodeModel>(head, [&](DiodeModel* model) {
        DIOmodelTemperature(model, circuit);
        const double xfc = std::log(1.0 - model->depletionCapCoeff);
        const double xfcs = std::log(1.0 - model->sidewallDepletionCapCoeff);
        return DEVvisitOwnedOf<DiodeModel, DiodeInstance>(model, [&](DiodeModel*, DiodeInstance* here) -> ErrorCode {
            if (ErrorCode error = DEVrefuseNegativeSizes(here->header.instanceName, { DEVmultiplier(here->m) }))
                return error;
            DIOinstanceTemperature(model, here, circuit, xfc, xfcs);
            return ERR_OK;
        });
    });
}
