// The diode's temperature pass: the model's limited values and, for every
// instance at its own temperature T, the junction potentials and
// capacitances, the saturation currents, the critical voltage, the fitted
// breakdown voltage, the transit time, the series conductance and the
// factors of the depletion charge above the threshold fc * vj.
//
// With vt(T) = kT/q, egfet(T) = 1.16 - 7.02e-4 T^2 / (T + 1108) and
//   pbfact(T) = -2 vt(T) (1.5 ln(T / 300.15) + q arg(T)),
//   arg(T)    = -egfet(T) / (2 k T) + egfet(300.15) / (2 k 300.15),
// a junction potential measured at tnom moves to
//   pot(T) = pbfact(T) + (T / 300.15) pbo,  pbo = (vj - pbfact(tnom)) / (tnom / 300.15)
// and its zero-bias capacitance with it (tlevc 0); tlevc 1 scales the
// capacitances linearly, cj(T) = cjo (1 + cta (T - tnom)).
#include "devices/elementary/dio/dio_defs.h"

#include "circuit/frontend_interface.h"

#include <cmath>

namespace {

// egfet(300.15) / (2 k 300.15), with egfet(300.15) rounded to 1.1150877.
constexpr double DIO_ARG_REFERENCE = 1.3454442398941469e20;
constexpr int DIO_BREAKDOWN_ITERATIONS = 25;

void DIOwarn(const char* format, const char* name)
{
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    const char* names[] = { name };
    activeFrontEnd->reportError(ERR_WARNING, format, names);
}

double DIOvt(double temp)
{
    return DIO_K_OVER_Q * temp;
}

double DIOpbfact(double temp)
{
    const double egfet = 1.16 - (7.02e-4 * temp * temp) / (temp + 1108.0);
    const double arg = -egfet / (2.0 * DIO_BOLTZMANN * temp) + DIO_ARG_REFERENCE;
    return -2.0 * DIOvt(temp) * (1.5 * std::log(temp / DIO_REFERENCE_TEMP) + DIO_ELECTRON_CHARGE * arg);
}

// The potential at T of a junction with potential pot and capacitance cap
// at tnom, and its capacitance at T, for the grading coefficient grading.
void DIOpotentialAndCap(double pot, double cap, double grading, double temp, double tnom, double* potAtT,
                        double* capAtT)
{
    const double pbo = (pot - DIOpbfact(tnom)) / (tnom / DIO_REFERENCE_TEMP);
    *potAtT = DIOpbfact(temp) + (temp / DIO_REFERENCE_TEMP) * pbo;
    const double atT = 1.0 + grading * (4e-4 * (temp - DIO_REFERENCE_TEMP) - (*potAtT - pbo) / pbo);
    const double atNominal = 1.0 + grading * (4e-4 * (tnom - DIO_REFERENCE_TEMP) - (pot - pbo) / pbo);
    *capAtT = cap * atT / atNominal;
}

void DIOmodelTemperature(DiodeModel* model, const CircuitRecord* circuit)
{
    const char* name = model->header.modelName;
    if (!(model->given & DIO_TNOM_GIVEN))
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
    model->conductance = ((model->given & DIO_RS_GIVEN) && model->resist != 0.0) ? 1.0 / model->resist : 0.0;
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
    if (!(here->given & DIO_DTEMP_GIVEN))
        here->dtemp = 0.0;
    if (!(here->given & DIO_TEMP_GIVEN))
        here->temp = circuit->temp + here->dtemp;
    const double temp = here->temp;
    const double tnom = model->nomTemp;
    const double dt = temp - tnom;
    const double vt = DIOvt(temp);
    const double vte = model->emissionCoeff * vt;

    here->gradingAtT = model->gradingCoeff * (1.0 + model->gradingTemp1 * dt + model->gradingTemp2 * dt * dt);
    if (here->gradingAtT > 0.9) {
        DIOwarn("%s: temperature adjusted grading coefficient too large, limited to 0.9", here->header.instanceName);
        here->gradingAtT = 0.9;
    }

    // The potentials follow the junction physics whatever tlevc says, so
    // that the charges can use them; tlevc 1 alone scales the
    // capacitances linearly, and any other selector counts as 0.
    DIOpotentialAndCap(model->junctionPot, model->junctionCap, here->gradingAtT, temp, tnom, &here->junctionPotAtT,
                       &here->junctionCapAtT);
    DIOpotentialAndCap(model->sidewallPot, model->sidewallCap, model->sidewallGrading, temp, tnom,
                       &here->sidewallPotAtT, &here->sidewallCapAtT);
    if (model->capTempLevel == 1) {
        here->junctionCapAtT = model->junctionCap * (1.0 + model->areaCapTempCoeff * dt);
        here->sidewallCapAtT = model->sidewallCap * (1.0 + model->sidewallCapTempCoeff * dt);
    }

    const double factor = std::exp((temp / tnom - 1.0) * model->activationEnergy / vte +
                                   (model->satCurExponent / model->emissionCoeff) * std::log(temp / tnom));
    here->satCurrentAtT = model->satCur * factor;
    here->sidewallSatCurrentAtT = model->sidewallSatCur * factor;

    const double mt = here->gradingAtT;
    here->capFactor1 = here->junctionPotAtT * (1.0 - std::exp((1.0 - mt) * xfc)) / (1.0 - mt);
    here->depletionCapThreshold = model->depletionCapCoeff * here->junctionPotAtT;
    here->criticalVoltage = vte * std::log(vte / (DIO_SQRT2 * here->satCurrentAtT * here->area));

    if (model->given & DIO_BV_GIVEN) {
        const double xbv = DIObreakdownFit(model, here, circuit, vt);
        // tlev 1 scales the fitted voltage; any other selector counts as 0.
        here->breakdownVoltageAtT = model->tempLevel == 1 ? xbv * (1.0 - model->breakdownTempCoeff * dt)
                                                          : xbv - model->breakdownTempCoeff * dt;
    }

    here->transitTimeAtT =
        model->transitTime * (1.0 + model->transitTimeTemp1 * dt + model->transitTimeTemp2 * dt * dt);
    here->seriesConductanceAtT = model->conductance;
    if ((model->given & DIO_RS_GIVEN) && model->resist != 0.0)
        here->seriesConductanceAtT /= 1.0 + model->resistTemp1 * dt + model->resistTemp2 * dt * dt;

    here->capFactor2 = std::exp((1.0 + mt) * xfc);
    here->capFactor3 = 1.0 - model->depletionCapCoeff * (1.0 + mt);
    here->sidewallFactor2 = std::exp((1.0 + model->sidewallGrading) * xfcs);
    here->sidewallFactor3 = 1.0 - model->sidewallDepletionCapCoeff * (1.0 + model->sidewallGrading);
}

} // namespace

ErrorCode DIOtemp(ModelHeader* head, CircuitRecord* circuit)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        auto* model = reinterpret_cast<DiodeModel*>(header);
        DIOmodelTemperature(model, circuit);
        const double xfc = std::log(1.0 - model->depletionCapCoeff);
        const double xfcs = std::log(1.0 - model->sidewallDepletionCapCoeff);
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            DIOinstanceTemperature(model, reinterpret_cast<DiodeInstance*>(instance), circuit, xfc, xfcs);
        }
    }
    return ERR_OK;
}
