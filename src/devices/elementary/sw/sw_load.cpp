// The voltage-controlled switch's load and truncation.
#include "devices/elementary/sw/sw_defs.h"

#include "devices/common/dev_visit.h"

namespace {

// Turns the control voltage of each switch, taken from the previous solution, into a call of the
// shared switching rules, and hands the step control its margin in volts.
constexpr double SW_MARGIN = 0.05;  // volts beyond the switching level

} // namespace

ErrorCode swload(ModelHeader* head, CircuitRecord* circuit)
{
    const double* x = circuit->rhsOld;
    // Each call's result is passed to the next instance's call, starting from -1.
    int previous = -1;
    return DEVvisitOwned<SwitchModel, SwitchInstance>(head, [&](SwitchModel* model, SwitchInstance* here) {
        double c = x[here->header.terminalNodes[2]] - x[here->header.terminalNodes[3]];
        previous = CSWapply(SWITCH_VOLTAGE_CONTROLLED, here, model, circuit, c, previous);
    });
}

ErrorCode SWtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return CSWtruncate(head, circuit, timeStep, SW_MARGIN);
}
