// The truncation estimate shared by the MESA and HFET1 kinds.
#include "devices/bipolar/common/hfeta_shared.h"

#include "circuit/integrate.h"
#include "devices/common/dev_visit.h"

namespace {

// The charge slots, each followed by its current.
enum : int { HFETA_QGS = 10, HFETA_QGD = 12 };

} // namespace

// The step history is taken once per call; each charge lowers the step
// as CKTchargeTruncation would, gate-source first.
ErrorCode HFETAtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    if (!plan.order)
        return ERR_OK;
    return DEVvisitOwned<ModelHeader, InstanceHeader>(head, [&](ModelHeader*, InstanceHeader* here) {
        const int slots[] = { here->stateBase + HFETA_QGS, here->stateBase + HFETA_QGD };
        *timeStep = CKTtruncationFold(plan, slots, 2, *timeStep);
    });
}
