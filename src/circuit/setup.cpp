// Setting the devices up and tearing them down, the temperature pass, the
// initial conditions and the solution vectors.
#include "circuit/run.h"

#include "circuit/matrix.h"
#include "circuit/util/constants.h"
#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

namespace {

// Nulling each pointer after its release lets a second teardown or a new setup meet empty slots
// instead of freed memory.
void CKTfreeStateVectors(CircuitRecord* circuit)
{
    // Every vector that exists: maxord may have changed since the setup.
    for (double*& vector : circuit->stateVectors) {
        mem_release(vector);
        vector = nullptr;
    }
}

// Works in two passes over the node list, one to size the array and one to fill it, and skips the
// list's first node in both. Only nodes of kind NODE_VOLTAGE are taken, so branch-current
// equations get no shunt. The matrix must exist already, and the stored pointers are good only as
// long as it does.
void CKTcollectShuntDiagonals(CircuitRecord* circuit)
{
    ConvergenceAids* aids = circuit->convergenceAids;
    mem_release(aids->shuntDiagonals);
    aids->shuntDiagonals = nullptr;
    aids->shuntCount = 0;
    int count = 0;
    for (NodeRecord* node = circuit->nodeList ? circuit->nodeList->next : nullptr; node; node = node->next) {
        if (node->kind == NODE_VOLTAGE)
            count++;
    }
    // Past this test the node list is known to be non-null, which is why the second pass reads its
    // head without a check.
    if (count == 0)
        return;
    aids->shuntDiagonals = mem_alloc_array<SparseElement*>(static_cast<size_t>(count));
    for (NodeRecord* node = circuit->nodeList->next; node; node = node->next) {
        if (node->kind == NODE_VOLTAGE)
            aids->shuntDiagonals[aids->shuntCount++] = sparse_element_at(circuit->matrix, node->equation, node->equation);
    }
}

} // namespace

// Builds the matrix, lets the kinds claim their elements and states, then sizes the vectors from
// what they claimed. A circuit already set up gets ERR_NO_CHANGE and keeps its matrix.
ErrorCode CKTsetupDevices(CircuitRecord* circuit)
{
    circuit->numStates = 0;
    circuit->truncationEpoch++;
    if (circuit->circuitFlags & CIRCUIT_SET_UP)
        return ERR_NO_CHANGE;
    CKTassignOwners(circuit);
    // A matrix left by a teardown that failed is released before the new one.
    if (circuit->matrix)
        CKTsolverFree(circuit);
    circuit->solverFlags = SOLVER_NO_VECTORS;
    ErrorCode error = mat_create(&circuit->matrix);
    if (error)
        return error;
    // Set before the kinds are prepared, because CKTteardownDevices does nothing without this
    // flag; a setup that fails halfway can then still be torn down.
    circuit->circuitFlags |= CIRCUIT_SET_UP;
    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (!kind || !kind->prepare || !head)
            continue;
        // The state counter is passed by address and runs on from kind to kind, so the total is
        // known only after the loop.
        error = kind->prepare(circuit->matrix, head, circuit, &circuit->numStates);
        if (error)
            return error;
    }
    if (circuit->numStates > 0) {
        // At least four vectors, otherwise maxord + 2: maxord 1 or 2 gives 4 and maxord 4 gives 6,
        // capped at the size of the array.
        int vectors = (circuit->maxord > 2 ? circuit->maxord : 2) + 2;
        if (vectors > STATE_VECTOR_COUNT)
            vectors = STATE_VECTOR_COUNT;
        for (int i = 0; i < vectors; i++) {
            mem_release(circuit->stateVectors[i]);
            circuit->stateVectors[i] = mem_alloc_array<double>(static_cast<size_t>(circuit->numStates));
        }
    }
    // Has to follow the prepare loop, since the vector length depends on the equation numbers
    // handed out by then.
    if (circuit->solverFlags & SOLVER_NO_VECTORS) {
        error = CKTsolverVectorsInit(circuit);
        if (error)
            return error;
    }
    if (circuit->convergenceAids->shuntEnabled)
        CKTcollectShuntDiagonals(circuit);
    return ERR_OK;
}

// Undoes CKTsetupDevices; on a circuit that is not set up it returns ERR_OK at once. When a kind
// fails, the set-up flag is cleared all the same but the matrix stays, to be released by the next
// setup.
ErrorCode CKTteardownDevices(CircuitRecord* circuit)
{
    if (!(circuit->circuitFlags & CIRCUIT_SET_UP))
        return ERR_OK;
    CKTfreeStateVectors(circuit);
    // These diagonals point into the matrix released below. CKTtakeDiagonal fills them only for
    // nodes with one of these two flags, so other nodes need no reset.
    for (NodeRecord* node = circuit->nodeList; node; node = node->next) {
        if (node->given & (NODE_IC_GIVEN | NODE_NODESET_GIVEN))
            node->diagonal = nullptr;
    }
    circuit->pinnableNodes = 0;
    ErrorCode failure = ERR_OK;
    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (!kind || !kind->unprepare || !head)
            continue;
        ErrorCode error = kind->unprepare(head, circuit);
        // The first error is kept and the loop goes on, so that one failing kind does not leave
        // the later ones prepared.
        if (error && !failure)
            failure = error;
    }
    circuit->circuitFlags &= ~CIRCUIT_SET_UP;
    if (failure)
        return failure;
    CKTsolverFree(circuit);
    return ERR_OK;
}

ErrorCode CKTtemperatureAll(CircuitRecord* circuit)
{
    // Comes before the loop so that the kinds' temperature operations find the value for the
    // present temperature, about 0.02585 V at 300 K.
    circuit->thermalVoltage = circuit->temp * PHYS_K_OVER_Q;
    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (!kind || !kind->temp || !head)
            continue;
        if (ErrorCode error = kind->temp(head, circuit))
            return error;
    }
    return ERR_OK;
}

namespace {

// Points a node with a nodeset or an initial condition at its diagonal
// element, counting the nodes that hold one; false without memory for it.
bool CKTtakeDiagonal(CircuitRecord* circuit, NodeRecord* node)
{
    SparseElement* diagonal = sparse_element_at(circuit->matrix, node->equation, node->equation);
    if (!diagonal)
        return false;
    // Counts a node only when it had no diagonal yet, so repeated calls between setup and teardown
    // do not count it twice.
    if (!node->diagonal)
        circuit->pinnableNodes++;
    node->diagonal = diagonal;
    return true;
}

} // namespace

// Rebuilds the right-hand side from zero with the nodesets, then the initial conditions, then the
// kinds' own initial-condition operations. The order matters: a node with nodeset 1 V and initial
// condition 2 V ends at 2 V, because the second loop overwrites the first.
ErrorCode CKTapplyInitialConditions(CircuitRecord* circuit)
{
    // Without solution vectors (a circuit that was never set up) there is
    // nothing to put the values into.
    if (!circuit->rhs || !circuit->matrix)
        return ERR_IMPOSSIBLE;
    for (int i = 0; i < circuit->solutionSize; i++)
        circuit->rhs[i] = 0;
    for (NodeRecord* node = circuit->nodeList; node; node = node->next) {
        if (!(node->given & NODE_NODESET_GIVEN))
            continue;
        if (!CKTtakeDiagonal(circuit, node))
            return ERR_NO_MEMORY;
        circuit->circuitFlags |= CIRCUIT_NODESETS;
        circuit->rhs[node->equation] = node->nodesetValue;
    }
    for (NodeRecord* node = circuit->nodeList; node; node = node->next) {
        if (!(node->given & NODE_IC_GIVEN))
            continue;
        // A node that also has a nodeset got its diagonal in the loop above and is not looked up
        // again.
        if (!node->diagonal && !CKTtakeDiagonal(circuit, node))
            return ERR_NO_MEMORY;
        circuit->rhs[node->equation] = node->icValue;
    }
    // Runs last, when the right-hand side already holds the node values for the kinds to read.
    if (circuit->mode & useInitialConditions) {
        for (int type = 0; type < CKTdispatchCount(circuit); type++) {
            DeviceDescriptor* kind = DeviceList[type];
            ModelHeader* head = circuit->modelHeads[type];
            if (!kind || !kind->initialCond || !head)
                continue;
            if (ErrorCode error = kind->initialCond(head, circuit))
                return error;
        }
    }
    return ERR_OK;
}

ErrorCode CKTsolverVectorsInit(CircuitRecord* circuit)
{
    // The vectors cover the matrix and every equation number handed out,
    // so that output by equation never reads past their end.
    int size = circuit->matrix ? mat_size(circuit->matrix) : 0;
    // With a matrix of size 5 and nextEquation 8, the highest number handed out is 7, so size
    // becomes 7 and each vector gets 8 entries, 0 to 7.
    if (size < circuit->nextEquation - 1)
        size = circuit->nextEquation - 1;
    size_t entries = static_cast<size_t>(size) + 1;
    double** vectors[] = { &circuit->rhs, &circuit->rhsOld, &circuit->rhsSpare,
                           &circuit->irhs, &circuit->irhsOld, &circuit->irhsSpare };
    for (double** vector : vectors) {
        mem_release(*vector);
        *vector = mem_alloc_array<double>(entries);
        if (!*vector)
            return ERR_NO_MEMORY;
    }
    // Counts entry 0 as well, so loops over the vectors run below solutionSize. It must be set
    // before the loop that follows, which uses it as its bound.
    circuit->solutionSize = size + 1;
    mem_release(circuit->equationKinds);
    circuit->equationKinds = mem_alloc_array<unsigned char>(entries);
    for (int equation = 1; equation < circuit->solutionSize; equation++)
        CKTnoteEquationKind(circuit, equation);
    // A plain assignment, which also drops SOLVER_NO_VECTORS and so tells CKTsetupDevices that the
    // vectors exist. Both reorder flags are raised because the new matrix has no pivot order yet.
    circuit->solverFlags = SOLVER_REORDER | SOLVER_REORDER_COMPLEX | SOLVER_VECTORS_MADE;
    return ERR_OK;
}

// Leaves null pointers and zero counts behind, so it can be called again or without a matrix.
// State vectors are not touched; CKTteardownDevices releases those.
void CKTsolverFree(CircuitRecord* circuit)
{
    if (circuit->matrix)
        sparse_destroy(circuit->matrix);
    circuit->matrix = nullptr;
    double** vectors[] = { &circuit->rhs, &circuit->rhsOld, &circuit->rhsSpare,
                           &circuit->irhs, &circuit->irhsOld, &circuit->irhsSpare };
    for (double** vector : vectors) {
        mem_release(*vector);
        *vector = nullptr;
    }
    circuit->solutionSize = 0;
    mem_release(circuit->equationKinds);
    circuit->equationKinds = nullptr;
    // The shunt diagonals pointed into the released matrix.
    mem_release(circuit->convergenceAids->shuntDiagonals);
    circuit->convergenceAids->shuntDiagonals = nullptr;
    circuit->convergenceAids->shuntCount = 0;
}
