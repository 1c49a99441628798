// Preparing the level-6 MOSFET: model and instance defaults, 17 state
// slots for every instance this process owns (and the charge-sensitivity
// slots a transient sensitivity reserves), the internal drain and source
// nodes "<inst>#drain" and "<inst>#source" behind non-zero series
// resistances, and the 22 matrix elements. The pole-zero analysis runs the
// same preparation on its own matrix: an internal node that exists is
// kept, so that its matrix holds the series resistances as the
// small-signal one does.
#include "devices/mos/mos6/mos6_defs.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_matrix.h"
#include "devices/mos/common/mos_prepare.h"

namespace {

// The squares of one side as the temperature pass counts them: with rsh
// given and rd not, squares not given or 0 count as 1. Applied before the
// node is decided, so that the first run already has the node whose
// conductance the temperature pass computes.
void MOS6countSquares(const Mos6Model* model, Mos6Instance* here, int rGiven, double* squares, int squaresGiven)
{
    if (!DEVgiven(model->given, rGiven) && DEVgiven(model->given, MOS6_RSH_GIVEN) &&
        (!DEVgiven(here->given, squaresGiven) || *squares == 0.0))
        *squares = 1.0;
}

ErrorCode MOS6internalNodes(const Mos6Model* model, Mos6Instance* here, CircuitRecord* circuit)
{
    MOS6countSquares(model, here, MOS6_RD_GIVEN, &here->nrd, MOS6_NRD_GIVEN);
    MOS6countSquares(model, here, MOS6_RS_GIVEN, &here->nrs, MOS6_NRS_GIVEN);
    return MOSinternalNodes(circuit, &here->head, MOShasResistance(model->rd, model->rsh, here->nrd),
        MOShasResistance(model->rs, model->rsh, here->nrs), "drain", "source");
}

} // namespace

ErrorCode MOS6prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<Mos6Model>(head, [](Mos6Model* model) {
        if (!DEVgiven(model->given, MOS6_TYPE_GIVEN))
            model->channelType = 1;
        DEVapplyDefaults(MOS6modelTable, model);
        if (!DEVgiven(model->given, MOS6_LAMBDA0_GIVEN))
            model->lambda0 = DEVgiven(model->given, MOS6_LAMBDA_GIVEN) ? model->lambda : 0.0;
    });
    return DEVvisitAll<Mos6Model, Mos6Instance>(head, [&](Mos6Model* model, Mos6Instance* here) -> ErrorCode {
        if (here->head.header.owner == processOwnerId) {
            DEVapplyDefaults(MOS6instanceTable, here);
            here->von = 0.0;
            here->vdsat = 0.0;
            here->head.header.stateBase = *stateCount;
            *stateCount += MOSstateSlots(circuit);
        }
        if (ErrorCode error = MOS6internalNodes(model, here, circuit))
            return error;
        return MOSgetElements(matrix, here->head, &here->elements, &here->stamps);
    });
}
