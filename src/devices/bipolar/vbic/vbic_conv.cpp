// The VBIC transistor's convergence test, initial conditions and
// truncation.
#include "devices/bipolar/vbic/vbic_stamp.h"

#include "circuit/integrate.h"
#include "devices/common/dev_visit.h"

#include <iterator>

namespace {

// Stops the walk once an instance has not converged.
constexpr ErrorCode VBIC_STOP_WALK = -2;

} // namespace

// The currents predicted from the last linearisation at the newest
// solution must agree with those the load computed. The Newton iteration
// tests convergence before it moves the new solution to rhsOld: the newest
// solution is the one in rhs (rhsOld holds the one the load used, at which
// the test could never fail).
ErrorCode VBICconvCheck(ModelHeader* head, CircuitRecord* circuit)
{
    ErrorCode result
        = DEVvisitOwned<const VbicModel, VbicInstance>(head, [&](const VbicModel* model, VbicInstance* here) -> ErrorCode {
              const double* s0 = circuit->stateVectors[0] + here->header.stateBase;
              int nodes[VN_COUNT];
              VBICnodes(here, nodes);
              double v[VV_COUNT];
              VBICstateVoltages(model->type, nodes, circuit->rhs, v);
              double delv[9];
              for (int k = 0; k < 9; k++)
                  delv[k] = v[VBICstateVoltage[k]] - s0[k];
              if (VBICpredictionsHold(s0, delv, circuit->reltol, circuit->abstol, false))
                  return ERR_OK;
              circuit->nonConverged++;
              circuit->troubleInstance = &here->header;
              return VBIC_STOP_WALK;
          });
    return result == VBIC_STOP_WALK ? ERR_OK : result;
}

ErrorCode VBICinitialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* v = circuit->rhs;
    return DEVvisitAll<VbicModel, VbicInstance>(head, [&](VbicModel*, VbicInstance* here) {
        const int* t = here->header.terminalNodes;
        if (!DEVgiven(here->given, VBIC_IC_VBE))
            here->icvbe = v[t[1]] - v[t[2]];
        if (!DEVgiven(here->given, VBIC_IC_VCE))
            here->icvce = v[t[0]] - v[t[2]];
    });
}

// The eight charges lower the step, in slot order. One plan serves every
// instance of the call.
ErrorCode VBICtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    if (!plan.order)
        return ERR_OK;
    return DEVvisitOwned<VbicModel, VbicInstance>(head, [&](VbicModel*, VbicInstance* here) {
        const int base = here->header.stateBase;
        const int slots[] = { base + VBIC_QBE, base + VBIC_QBEX, base + VBIC_QBC, base + VBIC_QBCX, base + VBIC_QBEP,
            base + VBIC_QBEO, base + VBIC_QBCO, base + VBIC_QBCP };
        *timeStep = CKTtruncationFold(plan, slots, static_cast<int>(std::size(slots)), *timeStep);
    });
}
