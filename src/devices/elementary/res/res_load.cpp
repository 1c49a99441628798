// The resistor's loads: the DC and transient load, the small-signal load
// and the pole-zero load.
#include "devices/elementary/res/res_defs.h"

#include "circuit/stamp.h"
#include "devices/common/dev_visit.h"

double RESloadConductance(const ResistorInstance* here, double conductance)
{
    // Parameters not given count with their defaults (0, 0 and 1), whatever
    // the record holds.
    double tc1 = DEVgiven(here->given, RES_TC1_GIVEN) ? here->tc1 : 0.0;
    double tc2 = DEVgiven(here->given, RES_TC2_GIVEN) ? here->tc2 : 0.0;
    double m = DEVgiven(here->given, RES_M_GIVEN) ? here->m : 1.0;
    // The instance coefficients act against the fixed reference
    // temperature, not against the model tnom.
    double factor = ELTpolynomialFactor(tc1, tc2, here->temp + here->dtemp - PHYS_REFERENCE_TEMP);
    return m / factor * conductance;
}

ErrorCode RESload(ModelHeader* head, CircuitRecord* circuit)
{
    const double* solution = circuit->rhsOld;
    return DEVvisitLoadRows<ResistorModel>(head, [&](const ResistorLoadRow& row) {
        ResistorInstance* here = row.here;
        here->current = (solution[row.pos] - solution[row.neg]) * here->conductance;
        CKTstampConductanceAt(row.pos, row.neg, row.posPos, row.negNeg, row.posNeg, row.negPos, here->loadConductance);
    });
}

ErrorCode RESloadAc(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitOwned<ResistorModel, ResistorInstance>(head, [&](ResistorModel*, ResistorInstance* here) {
        double base = DEVgiven(here->given, RES_AC_GIVEN) ? here->acConductance : here->conductance;
        double g = RESloadConductance(here, base);
        CKTstampConductance(here->posPos, here->negNeg, here->posNeg, here->negPos, g);
    });
}

ErrorCode RESloadPz(ModelHeader* head, CircuitRecord*, ComplexValue*)
{
    return DEVvisitOwned<ResistorModel, ResistorInstance>(head, [&](ResistorModel*, ResistorInstance* here) {
        double m = DEVgiven(here->given, RES_M_GIVEN) ? here->m : 1.0;
        CKTstampConductance(here->posPos, here->negNeg, here->posNeg, here->negPos, m * here->conductance);
    });
}
