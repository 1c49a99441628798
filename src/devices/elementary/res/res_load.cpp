// The resistor's loads: the DC and transient load, the small-signal load
// and the pole-zero load.
#include "devices/elementary/res/res_defs.h"

#include "circuit/stamp.h"

namespace {

// The instance coefficients act against the fixed reference temperature,
// not against the model tnom.
constexpr double RES_INSTANCE_REFERENCE_TEMP = 300.15;

template <typename Visit>
void RESforOwnedInstances(ModelHeader* head, Visit&& visit)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->owner == processOwnerId)
                visit(reinterpret_cast<ResistorInstance*>(instance));
        }
    }
}

} // namespace

double RESloadConductance(const ResistorInstance* here, double conductance)
{
    // Parameters not given count with their defaults (0, 0 and 1), whatever
    // the record holds.
    double tc1 = (here->given & RES_TC1_GIVEN) ? here->tc1 : 0.0;
    double tc2 = (here->given & RES_TC2_GIVEN) ? here->tc2 : 0.0;
    double m = (here->given & RES_M_GIVEN) ? here->m : 1.0;
    double factor = RESpolynomialFactor(tc1, tc2, here->temp + here->dtemp - RES_INSTANCE_REFERENCE_TEMP);
    return m / factor * conductance;
}

ErrorCode RESload(ModelHeader* head, CircuitRecord* circuit)
{
    const double* solution = circuit->rhsOld;
    RESforOwnedInstances(head, [&](ResistorInstance* here) {
        int pos = here->header.terminalNodes[0];
        int neg = here->header.terminalNodes[1];
        here->current = (solution[pos] - solution[neg]) * here->conductance;
        double g = RESloadConductance(here, here->conductance);
        CKTstampConductanceAt(pos, neg, here->posPos, here->negNeg, here->posNeg, here->negPos, g);
    });
    return ERR_OK;
}

ErrorCode RESloadAc(ModelHeader* head, CircuitRecord*)
{
    RESforOwnedInstances(head, [&](ResistorInstance* here) {
        double base = (here->given & RES_AC_GIVEN) ? here->acConductance : here->conductance;
        double g = RESloadConductance(here, base);
        CKTstampConductance(here->posPos, here->negNeg, here->posNeg, here->negPos, g);
    });
    return ERR_OK;
}

ErrorCode RESloadPz(ModelHeader* head, CircuitRecord*, ComplexValue*)
{
    RESforOwnedInstances(head, [&](ResistorInstance* here) {
        double m = (here->given & RES_M_GIVEN) ? here->m : 1.0;
        CKTstampConductance(here->posPos, here->negNeg, here->posNeg, here->negPos, m * here->conductance);
    });
    return ERR_OK;
}
