// The BJT's convergence test, initial conditions and truncation.
#include "devices/bipolar/bjt/bjt_defs.h"

#include "circuit/integrate.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

// Stops the walk once an instance has not converged.
constexpr ErrorCode BJT_STOP_WALK = -2;

bool BJTwithin(double a, double b, double reltol, double abstol)
{
    return std::fabs(a - b) <= reltol * std::max(std::fabs(a), std::fabs(b)) + abstol;
}

} // namespace

// The collector and base currents predicted from the last linearisation at
// the newest solution must agree with those the load computed. The Newton
// iteration tests convergence before it moves the new solution to rhsOld:
// the newest solution is the one in rhs (rhsOld still holds the one the
// load used, against which the test could never fail).
ErrorCode BJTconvCheck(ModelHeader* head, CircuitRecord* circuit)
{
    const double* v = circuit->rhs;
    ErrorCode result = BJTvisitInListOrder(
        head, [&](const BjtModel* model, const auto* here, BjtInstance* record) -> ErrorCode {
            const double* s0 = circuit->stateVectors[0] + here->header.stateBase;
            const double vbe = model->type * (v[here->basePrimeNode] - v[here->emitPrimeNode]);
            const double vbc = model->type * (v[here->basePrimeNode] - v[here->colPrimeNode]);
            const double delvbe = vbe - s0[BJT_VBE];
            const double delvbc = vbc - s0[BJT_VBC];
            const double cchat
                = s0[BJT_CC] + (s0[BJT_GM] + s0[BJT_GO]) * delvbe - (s0[BJT_GO] + s0[BJT_GMU]) * delvbc;
            const double cbhat = s0[BJT_CB] + s0[BJT_GPI] * delvbe + s0[BJT_GMU] * delvbc;
            if (BJTwithin(cchat, s0[BJT_CC], circuit->reltol, circuit->abstol)
                && BJTwithin(cbhat, s0[BJT_CB], circuit->reltol, circuit->abstol))
                return ERR_OK;
            circuit->nonConverged++;
            circuit->troubleInstance = &record->header;
            return BJT_STOP_WALK;
        });
    return result == BJT_STOP_WALK ? ERR_OK : result;
}

ErrorCode BJTinitialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* v = circuit->rhs;
    return DEVvisitOwned<BjtModel, BjtInstance>(head, [&](BjtModel*, BjtInstance* here) {
        const int* t = here->header.terminalNodes;
        if (!DEVgiven(here->given, BJT_IC_VBE))
            here->icvbe = v[t[1]] - v[t[2]];
        if (!DEVgiven(here->given, BJT_IC_VCE))
            here->icvce = v[t[0]] - v[t[2]];
    });
}

// qbe, qbc and qsub lower the step, in that order; qbx is not examined.
// One plan serves every instance of the call (it depends only on the step
// history and the options).
ErrorCode BJTtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    if (!plan.order)
        return ERR_OK;
    // The charges of all instances folded at once, in list order (the slots
    // gathered at a run's first pass): the same value as folding each
    // instance's three in turn.
    const CKTtruncationSlots* list = CKTtruncationSlotsOfRun(circuit, head->modelType, [head](auto&& add) {
        DEVvisitOwned<BjtModel, BjtInstance>(head, [&](BjtModel*, BjtInstance* here) {
            const int base = here->header.stateBase;
            for (int slot : { BJT_QBE, BJT_QBC, BJT_QSUB })
                add(base + slot);
        });
    });
    *timeStep = CKTtruncationFold(plan, list->slots, list->count, *timeStep);
    return ERR_OK;
}
