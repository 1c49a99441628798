// Preparing the level-6 MOSFET: model and instance defaults, 17 state
// slots for every instance this process owns (and the charge-sensitivity
// slots a transient sensitivity reserves), the internal drain and source
// nodes "<inst>#drain" and "<inst>#source" behind non-zero series
// resistances, and the 22 matrix elements. The pole-zero analysis runs the
// same preparation on its own matrix: an internal node that exists is
// kept, so that its matrix holds the series resistances as the
// small-signal one does.
#include "devices/mos/mos6/mos6_defs.h"

#include "circuit/sensitivity.h"
#include "devices/common/dev_node.h"
#include "devices/common/dev_visit.h"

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

// rd = 0 and (rsh = 0 or squares = 0): no internal node, D' = D.
bool MOS6hasResistance(double r, double rsh, double squares)
{
    return r != 0.0 || (rsh != 0.0 && squares != 0.0);
}

ErrorCode MOS6internalNodes(const Mos6Model* model, Mos6Instance* here, CircuitRecord* circuit)
{
    MOS6countSquares(model, here, MOS6_RD_GIVEN, &here->nrd, MOS6_NRD_GIVEN);
    MOS6countSquares(model, here, MOS6_RS_GIVEN, &here->nrs, MOS6_NRS_GIVEN);
    MosInstanceHead& head = here->head;
    const int* t = head.header.terminalNodes;
    if (!MOS6hasResistance(model->rd, model->rsh, here->nrd))
        head.drainPrimeNode = t[MOS_DRAIN_TERMINAL];
    else if (ErrorCode error = DEVinternalNode(
                 circuit, &head.drainPrimeNode, head.header.instanceName, "drain", t[MOS_DRAIN_TERMINAL]))
        return error;
    if (!MOS6hasResistance(model->rs, model->rsh, here->nrs))
        head.sourcePrimeNode = t[MOS_SOURCE_TERMINAL];
    else if (ErrorCode error = DEVinternalNode(
                 circuit, &head.sourcePrimeNode, head.header.instanceName, "source", t[MOS_SOURCE_TERMINAL]))
        return error;
    return ERR_OK;
}

ErrorCode MOS6getElements(SparseMatrix* matrix, Mos6Instance* here)
{
    const int* t = here->head.header.terminalNodes;
    const int d = t[MOS_DRAIN_TERMINAL];
    const int g = t[MOS_GATE_TERMINAL];
    const int s = t[MOS_SOURCE_TERMINAL];
    const int b = t[MOS_BULK_TERMINAL];
    const int dp = here->head.drainPrimeNode;
    const int sp = here->head.sourcePrimeNode;
    // Columns: row node, column node, in the order of the element indices.
    const int entries[MOS6_ELEMENT_COUNT][2] = {
        { d, d }, { g, g }, { s, s }, { b, b }, { dp, dp }, { sp, sp }, { d, dp }, { g, b }, { g, dp }, { g, sp },
        { s, sp }, { b, dp }, { b, sp }, { dp, sp }, { dp, d }, { b, g }, { dp, g }, { sp, g }, { sp, s }, { dp, b },
        { sp, b }, { sp, dp },
    };
    for (int k = 0; k < MOS6_ELEMENT_COUNT; k++) {
        if (!(here->element[k] = sparse_element_at(matrix, entries[k][0], entries[k][1])))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

} // namespace

ErrorCode MOS6prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<Mos6Model>(head, [](Mos6Model* model) {
        if (!DEVgiven(model->given, MOS6_TYPE_GIVEN))
            model->type = 1;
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
            *stateCount += MOS6_STATE_COUNT;
            // A transient sensitivity keeps 10 more slots per parameter.
            if (const SensitivityRecord* sens = circuit->sensitivityInfo; sens && (sens->sensMode & SENS_MODE_TRANSIENT))
                *stateCount += 10 * sens->sensParamCount;
        }
        if (ErrorCode error = MOS6internalNodes(model, here, circuit))
            return error;
        return MOS6getElements(matrix, here);
    });
}
