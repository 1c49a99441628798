// The diode's convergence test, initial conditions and truncation.
#include "devices/elementary/dio/dio_defs.h"

#include "circuit/integrate.h"
#include "devices/common/dev_charge_trunc.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

// Stops the walk once an instance has not converged.
constexpr ErrorCode DIO_STOP_WALK = -2;

} // namespace

// The current predicted from the last linearisation at the newest solution
// must agree with the current the load computed. The Newton iteration
// tests convergence before it moves the new solution to rhsOld: the newest
// solution is the one in rhs (rhsOld still holds the one the load used,
// against which the test could never fail).
ErrorCode DIOconvCheck(ModelHeader* head, CircuitRecord* circuit)
{
    const double* state0 = circuit->stateVectors[0];
    const double* solution = circuit->rhs;
    ErrorCode result = DEVvisitOwned<DiodeModel, DiodeInstance>(head, [&](DiodeModel*, DiodeInstance* here) -> ErrorCode {
        const int base = here->header.stateBase;
        const double vd = solution[here->posPrimeNode] - solution[here->header.terminalNodes[1]];
        const double id = state0[base + DIO_STATE_CURRENT];
        const double ihat = id + (vd - state0[base + DIO_STATE_VOLTAGE]) * state0[base + DIO_STATE_CONDUCTANCE];
        if (std::fabs(ihat - id) > circuit->reltol * std::max(std::fabs(ihat), std::fabs(id)) + circuit->abstol) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->header;
            return DIO_STOP_WALK;
        }
        return ERR_OK;
    });
    return result == DIO_STOP_WALK ? ERR_OK : result;
}

ErrorCode DIOinitialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* solution = circuit->rhs;
    return DEVvisitOwned<DiodeModel, DiodeInstance>(head, [&](DiodeModel*, DiodeInstance* here) -> ErrorCode {
        if (!DEVgiven(here->given, DIO_IC_GIVEN))
            here->ic = solution[here->header.terminalNodes[0]] - solution[here->header.terminalNodes[1]];
        return ERR_OK;
    });
}

// One truncation plan for all diodes, the charges folded in batches: the
// step CKTchargeTruncation on each charge in turn gives.
ErrorCode DIOtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    static constexpr int slots[1] = { DIO_STATE_CHARGE };
    return DEVtruncateCharges(head, circuit, timeStep, slots, 1);
}
