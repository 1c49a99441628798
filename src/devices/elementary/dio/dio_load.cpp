// The diode's real load: the junction voltage for the circuit's mode
// (initialisation, prediction, bypass, limiting), the junction current in
// its three regions (forward, reverse, breakdown) with the knee currents,
// the depletion and diffusion charge, and the companion stamps.
#include "devices/elementary/dio/dio_defs.h"

#include "circuit/integrate.h"
#include "circuit/limiting.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

// A knee current ik bends the ideal current i0 (with conductance g0) to
// i0 / (1 + sqrt(i0 / ik)); `sign` is +1 for the forward knee and -1 for
// the reverse one.
void DIOknee(double ik, double sign, double vd, double gmin, double* id, double* gd)
{
    // gmin * vd is taken out first so that the knee bends only the junction's own current; the
    // last two lines add it back unbent.
    const double i0 = *id - gmin * vd;
    const double g0 = *gd - gmin;
    // The sign makes r positive in either direction, as the reverse i0 is negative. i0 must not be
    // zero, because s divides a term of the conductance. With i0 = 4 mA and ik = 1 mA, r = 4 and s
    // = 2: the current falls to 1.33 mA and the conductance to 2/9 of g0, its exact derivative.
    const double r = sign * i0 / ik;
    const double s = std::sqrt(r);
    *gd = (g0 * (1.0 + s) - sign * i0 * g0 / (2.0 * s * ik)) / (1.0 + 2.0 * s + r) + gmin;
    *id = i0 / (1.0 + s) + gmin * vd;
}

// The junction voltage of this iteration by the mode; *limited is set when
// the value was not taken from the solution unchanged.
double DIOjunctionVoltage(const DiodeModel* model, DiodeInstance* here, const DiodeScaled& s,
                          CircuitRecord* circuit, int* limited, bool* bypass)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* state0 = circuit->stateVectors[0];
    const double* state1 = circuit->stateVectors[1];
    const bool off = DEVgiven(here->given, DIO_OFF);
    *limited = 1;
    *bypass = false;

    // The early returns leave limited at 1, so DIOloadInstance counts such a pass as not
    // converged, except for the small-signal pass and an off diode under initFixed.
    if (mode & initSmallSignal)
        return state0[base + DIO_STATE_VOLTAGE];
    if (mode & initTransient)
        return state1[base + DIO_STATE_VOLTAGE];
    // Must come before the plain initJunction test, which would also match and put the critical
    // voltage or 0 in place of ic.
    if ((mode & initJunction) && (mode & modeTransientOp) && (mode & useInitialConditions))
        return here->ic;
    if (mode & initJunction)
        return off ? 0.0 : here->criticalVoltage;
    if ((mode & initFixed) && off)
        return 0.0;

    double vd = 0.0;
    if (mode & initPredictor) {
        const double* state2 = circuit->stateVectors[2];
        for (int slot : { DIO_STATE_VOLTAGE, DIO_STATE_CURRENT, DIO_STATE_CONDUCTANCE })
            state0[base + slot] = state1[base + slot];
        // Linear extrapolation through the last two time points: 0.58 V, then 0.60 V, with x = 0.5
        // gives 1.5 * 0.60 - 0.5 * 0.58 = 0.61 V.
        const double x = circuit->stepSize / circuit->pastSteps[1];
        vd = (1.0 + x) * state1[base + DIO_STATE_VOLTAGE] - x * state2[base + DIO_STATE_VOLTAGE];
    } else {
        vd = circuit->rhsOld[here->posPrimeNode] - circuit->rhsOld[here->header.terminalNodes[1]];
    }
    const double vold = state0[base + DIO_STATE_VOLTAGE];
    const double iold = state0[base + DIO_STATE_CURRENT];
    const double gold = state0[base + DIO_STATE_CONDUCTANCE];
    const double dv = vd - vold;
    const double ihat = iold + dv * gold;

    // The voltage alone is not enough: on the steep exponential a small dv can still move the
    // current a lot, so ihat, read off the old tangent, must stay within tolerance too. Returning
    // vold keeps the voltage in step with the stored current and conductance that the caller
    // stamps.
    if (!(mode & initPredictor) && circuit->bypass &&
        std::fabs(dv) < circuit->reltol * std::max(std::fabs(vd), std::fabs(vold)) + circuit->vntol &&
        std::fabs(ihat - iold) < circuit->reltol * std::max(std::fabs(ihat), std::fabs(iold)) + circuit->abstol) {
        *bypass = true;
        return vold;
    }

    const double bvT = here->breakdownVoltageAtT;
    // Near breakdown the current grows exponentially as vd falls, so the voltage is mirrored about
    // -bvT and limited like a forward one. With bvT = 50, a step from -50.1 to -50.5 is limited as
    // 0.1 to 0.5 and then mirrored back.
    if (DEVgiven(model->given, DIO_BV_GIVEN) && vd < std::min(0.0, 10.0 * s.vte - bvT)) {
        double reflected = -(vd + bvT);
        reflected = limitJunctionVoltage(reflected, -(vold + bvT), s.vte, here->criticalVoltage, limited);
        return -(reflected + bvT);
    }
    return limitJunctionVoltage(vd, vold, s.vte, here->criticalVoltage, limited);
}

void DIOstamp(DiodeInstance* here, CircuitRecord* circuit, double gspr, double gd, double ieq)
{
    // With rs zero, DIOprepare makes the internal node the anode itself; the four gspr terms then
    // address one matrix position and cancel.
    here->posPos->Re += gspr;
    here->negNeg->Re += gd;
    here->posPrimePosPrime->Re += gd + gspr;
    here->posPosPrime->Re -= gspr;
    here->negPosPrime->Re -= gd;
    here->posPrimePos->Re -= gspr;
    here->posPrimeNeg->Re -= gd;
    // ieq is the tangent's current at zero voltage: 1 mA at 0.6 V with 0.04 S gives -23 mA. It
    // leaves the internal anode and enters the cathode, hence the opposite signs.
    circuit->rhs[here->header.terminalNodes[1]] += ieq;
    circuit->rhs[here->posPrimeNode] -= ieq;
}

ErrorCode DIOloadInstance(const DiodeModel* model, DiodeInstance* here, CircuitRecord* circuit)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* state0 = circuit->stateVectors[0];
    double* state1 = circuit->stateVectors[1];
    const DiodeScaled s = DIOscaled(model, here);

    int limited = 1;
    bool bypass = false;
    double vd = DIOjunctionVoltage(model, here, s, circuit, &limited, &bypass);
    if (bypass) {
        // The stored pair already contains the charge's companion terms if any were added when it
        // was stored, so nothing is integrated again.
        const double iold = state0[base + DIO_STATE_CURRENT];
        const double gold = state0[base + DIO_STATE_CONDUCTANCE];
        DIOstamp(here, circuit, s.gspr, gold, iold - gold * vd);
        return ERR_OK;
    }

    double id = 0.0;
    double gd = 0.0;
    DIOjunctionCurrent(model, here, s, vd, circuit->gmin, &id, &gd);

    const bool uicOp = (mode & modeTransientOp) && (mode & useInitialConditions);
    if ((mode & (modeTransient | modeSmallSignal | initSmallSignal)) || uicOp) {
        double charge = 0.0;
        double capacitance = 0.0;
        // Needs id and gd before the capacitor terms join them below, or the charging current
        // would count as diffusion charge.
        DIOjunctionCharge(model, here, s, vd, id, gd, &charge, &capacitance);
        state0[base + DIO_STATE_CHARGE] = charge;
        here->cap = capacitance;
        // In this mode the charge-current slot holds the capacitance, and the return leaves the
        // matrix and the voltage, current and conductance states untouched.
        if (mode & initSmallSignal) {
            state0[base + DIO_STATE_CHARGE_CURRENT] = capacitance;
            return ERR_OK;
        }
        if (!uicOp) {
            // The first transient step has no earlier charge. The copy has to precede the
            // integration, so that the charge difference starts at zero.
            if (mode & initTransient)
                state1[base + DIO_STATE_CHARGE] = state0[base + DIO_STATE_CHARGE];
            double geq = 0.0;
            double ceq = 0.0;
            if (ErrorCode error = CKTintegrateCharge(circuit, base + DIO_STATE_CHARGE, &geq, &ceq, capacitance))
                return error;
            if (mode & initTransient)
                state1[base + DIO_STATE_CHARGE_CURRENT] = state0[base + DIO_STATE_CHARGE_CURRENT];
            // From here id and gd are totals of junction and capacitor, and they are stored as
            // such; DIOnoiseDensities reads this current.
            gd += geq;
            id += state0[base + DIO_STATE_CHARGE_CURRENT];
        }
    }

    if (!((mode & initFixed) && DEVgiven(here->given, DIO_OFF)) && limited) {
        circuit->nonConverged++;
        circuit->troubleInstance = &here->header;
    }
    state0[base + DIO_STATE_VOLTAGE] = vd;
    state0[base + DIO_STATE_CURRENT] = id;
    state0[base + DIO_STATE_CONDUCTANCE] = gd;
    DIOstamp(here, circuit, s.gspr, gd, id - gd * vd);
    return ERR_OK;
}

} // namespace

DiodeScaled DIOscaled(const DiodeModel* model, const DiodeInstance* here)
{
    DiodeScaled s {};
    s.gspr = here->seriesConductanceAtT * here->area * here->m;
    s.csat = (here->satCurrentAtT * here->area + here->sidewallSatCurrentAtT * here->pj) * here->m;
    // (n k/q) T, in this order: not the kit's n vt(T), which rounds otherwise.
    s.vte = model->emissionCoeff * PHYS_K_OVER_Q * here->temp;
    s.czero = here->junctionCapAtT * here->area * here->m;
    s.czeroSW = here->sidewallCapAtT * here->pj * here->m;
    return s;
}

void DIOjunctionCurrent(const DiodeModel* model, const DiodeInstance* here, const DiodeScaled& s, double vd,
                        double gmin, double* id, double* gd)
{
    const double vte = s.vte;
    const double csat = s.csat;
    const bool breakdown = DEVgiven(model->given, DIO_BV_GIVEN);
    const double bvT = here->breakdownVoltageAtT;
    if (vd >= -3.0 * vte) {
        const double ev = std::exp(vd / vte);
        *id = csat * (ev - 1.0) + gmin * vd;
        *gd = csat * ev / vte + gmin;
        if (DEVgiven(model->given, DIO_IKF_GIVEN) && model->forwardKnee > 0.0 && *id > 1e-18)
            DIOknee(model->forwardKnee * here->area * here->m, 1.0, vd, gmin, id, gd);
        return;
    }
    if (!breakdown || vd >= -bvT) {
        // The cubic replaces the exponential and meets it at vd = -3 vte in value and slope: t is
        // -1/e there, so the current without gmin is -csat * (1 - e^-3). a is negative like vd,
        // which keeps its conductance term positive.
        const double t = 3.0 * vte / (vd * PHYS_EULER);
        const double a = t * t * t;
        *id = -csat * (1.0 + a) + gmin * vd;
        *gd = 3.0 * csat * a / vd + gmin;
    } else {
        const double er = std::exp(-(bvT + vd) / vte);
        *id = -csat * er + gmin * vd;
        *gd = csat * er / vte + gmin;
    }
    // Applies to the plain reverse region and to breakdown, but not between -3 vte and 0, where
    // the first branch has already returned.
    if (DEVgiven(model->given, DIO_IKR_GIVEN) && model->reverseKnee > 0.0 && *id < -1e-18)
        DIOknee(model->reverseKnee * here->area * here->m, -1.0, vd, gmin, id, gd);
}

// The diffusion charge tt * id and the depletion charges of the area and
// the sidewall junction. Both switch to the linearised form at the area
// junction's threshold fc * vj(T), and the sidewall's has no constant term
// there.
void DIOjunctionCharge(const DiodeModel* model, const DiodeInstance* here, const DiodeScaled& s, double vd,
                       double id, double gd, double* charge, double* capacitance)
{
    const double thr = here->depletionCapThreshold;
    const double tt = here->transitTimeAtT;
    // Starts with the diffusion part; each depletion call takes the running sum and returns the
    // new one.
    DevCharge sum { tt * id, tt * gd };
    if (vd < thr) {
        sum = DEVdepletionBelowCorner(sum, vd, s.czero, here->junctionPotAtT, here->gradingAtT);
        sum = DEVdepletionBelowCorner(sum, vd, s.czeroSW, here->sidewallPotAtT, model->sidewallGrading);
    } else {
        sum = DEVdepletionAboveCorner(sum, vd, s.czero, here->junctionPotAtT, here->gradingAtT, thr,
                                      s.czero * here->capFactor1, here->capFactor2, here->capFactor3);
        sum = DEVdepletionAboveCorner(sum, vd, s.czeroSW, here->sidewallPotAtT, model->sidewallGrading, thr, 0.0,
                                      here->sidewallFactor2, here->sidewallFactor3);
    }
    *charge = sum.charge;
    *capacitance = sum.capacitance;
}

ErrorCode DIOload(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const DiodeModel, DiodeInstance>(
        head, [circuit](const DiodeModel* model, DiodeInstance* here) { return DIOloadInstance(model, here, circuit); });
}
