// The real and complex loads: every device kind stamps the matrix and the
// right-hand side, then the shunt conductances and, in the first DC
// iterations, the nodesets and initial conditions are pinned.
#include "circuit/newton.h"

#include "circuit/codemodel.h"
#include "circuit/run.h"
#include "maths/sparse/sparse.h"

namespace {

// The large conductance that holds a pinned node at its value when its row
// also carries a branch current.
constexpr double CKT_PIN_CONDUCTANCE = 1e10;

void CKTzeroVector(double* vector, int entries)
{
    for (int i = 0; i < entries; i++)
        vector[i] = 0.0;
}

// The shunt is a conductance: only real parts receive it, in both loads.
void CKTaddShunts(CircuitRecord* circuit)
{
    const ConvergenceAids* aids = circuit->convergenceAids;
    if (!aids->shuntEnabled)
        return;
    for (int i = 0; i < aids->shuntCount; i++) {
        if (aids->shuntDiagonals[i])
            aids->shuntDiagonals[i]->Re += aids->shuntConductance;
    }
}

// Pins the nodes that have a nodeset (given bit) to srcFact * value.
void CKTpinNodesets(CircuitRecord* circuit)
{
    for (NodeRecord* node = circuit->nodeList; node; node = node->next) {
        if (!(node->given & NODE_NODESET_GIVEN) || !node->diagonal || node->equation == 0)
            continue;
        if (CKTclearNodeRow(circuit->nodeList, circuit->matrix, node->equation)) {
            circuit->rhs[node->equation] = CKT_PIN_CONDUCTANCE * node->nodesetValue * circuit->srcFact;
            node->diagonal->Re = CKT_PIN_CONDUCTANCE;
        } else {
            circuit->rhs[node->equation] = circuit->srcFact * node->nodesetValue;
            node->diagonal->Re = 1.0;
        }
    }
}

// Pins the nodes that have an initial condition, during the operating
// point of a transient run that does not skip it.
void CKTpinInitialConditions(CircuitRecord* circuit)
{
    for (NodeRecord* node = circuit->nodeList; node; node = node->next) {
        if (!(node->given & NODE_IC_GIVEN) || !node->diagonal || node->equation == 0)
            continue;
        if (CKTclearNodeRow(circuit->nodeList, circuit->matrix, node->equation)) {
            circuit->rhs[node->equation] = CKT_PIN_CONDUCTANCE * node->icValue * circuit->srcFact;
            node->diagonal->Re += CKT_PIN_CONDUCTANCE;
        } else {
            circuit->rhs[node->equation] = circuit->srcFact * node->icValue;
            node->diagonal->Re += 1.0;
        }
    }
}

} // namespace

int CKTclearNodeRow(NodeRecord* nodeList, SparseMatrix* matrix, int equation)
{
    int branchEntry = 0;
    for (NodeRecord* node = nodeList; node; node = node->next) {
        if (node->equation == 0)
            continue;
        SparseElement* element = sparse_find_element(matrix, equation, node->equation);
        if (!element)
            continue;
        if (node->kind == NODE_CURRENT)
            branchEntry = 1;
        else
            element->Re = 0.0;
    }
    return branchEntry;
}

ErrorCode CKTassemble(CircuitRecord* circuit)
{
    double start = CKTclock();
    CKTzeroVector(circuit->rhs, circuit->solutionSize);
    sparse_clear(circuit->matrix);

    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (!kind || !kind->load || !head)
            continue;
        ErrorCode error = kind->load(head, circuit);
        // A device that knows it has not converged is the cause, not a node.
        if (circuit->nonConverged)
            circuit->troubleNode = 0;
        if (error)
            return error;
    }

    mif_call_context.firstCall = 0;
    mif_call_context.analysisInit = 0;

    CKTaddShunts(circuit);

    if (circuit->mode & modeAnyDc) {
        if (circuit->mode & (initJunction | initFixed))
            CKTpinNodesets(circuit);
        if ((circuit->mode & modeTransientOp) && !(circuit->mode & useInitialConditions))
            CKTpinInitialConditions(circuit);
    }

    circuit->statistics->loadTime += CKTclock() - start;
    return ERR_OK;
}

ErrorCode CKTacAssemble(CircuitRecord* circuit)
{
    double start = CKTclock();
    CKTzeroVector(circuit->rhs, circuit->solutionSize);
    CKTzeroVector(circuit->irhs, circuit->solutionSize);
    sparse_clear(circuit->matrix);

    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (!kind || !kind->loadAc || !head)
            continue;
        if (ErrorCode error = kind->loadAc(head, circuit))
            return error;
    }

    CKTaddShunts(circuit);
    mif_call_context.firstCall = 0;
    mif_call_context.analysisInit = 0;
    circuit->statistics->loadTime += CKTclock() - start;
    return ERR_OK;
}
