// The real and complex loads: every device kind stamps the matrix and the
// right-hand side, then the shunt conductances and, in the first DC
// iterations, the nodesets and initial conditions are pinned.
#include "circuit/newton.h"

#include "circuit/codemodel.h"
#include "circuit/run.h"
#include "circuit/matrix.h"
#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

#include <algorithm>
#include <cstring>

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

// The rows of the nodes with the given bit, cleared as CKTclearNodeRow
// clears one row, in one pass over the matrix for all of them: a voltage
// column of a pinned row is set to 0, a branch-current column marks the
// row CKT_ROW_BRANCH. *marks becomes the marks by equation, or null when no
// node is pinned; 8 when there is no memory for them.
enum : unsigned char { CKT_ROW_PINNED = 1, CKT_ROW_BRANCH = 2 };

bool CKTisPinned(const NodeRecord* node, int givenBit)
{
    return (node->given & givenBit) && node->diagonal && node->equation != 0;
}

ErrorCode CKTmarkPinnedRows(CircuitRecord* circuit, int givenBit, const unsigned char** out)
{
    *out = nullptr;
    int firstRow = 0;
    for (NodeRecord* node = circuit->nodeList; node && !firstRow; node = node->next) {
        if (CKTisPinned(node, givenBit))
            firstRow = node->equation;
    }
    if (!firstRow)
        return ERR_OK;
    // One row's lookups name every node's column, and a lookup gives a
    // column the matrix has not numbered yet its number: the same columns
    // are numbered here, in list order, before anything is cleared.
    for (NodeRecord* node = circuit->nodeList; node; node = node->next) {
        if (node->equation != 0 && !sparse_is_numbered(circuit->matrix, node->equation))
            sparse_find_element(circuit->matrix, firstRow, node->equation);
    }
    int size = std::max(mat_size(circuit->matrix), circuit->nextEquation) + 1;
    if (size > circuit->rowMarkCapacity) {
        auto* grown = static_cast<unsigned char*>(mem_realloc(circuit->rowMarks, static_cast<size_t>(size)));
        if (!grown)
            return ERR_NO_MEMORY;
        circuit->rowMarks = grown;
        circuit->rowMarkCapacity = size;
    }
    unsigned char* marks = circuit->rowMarks;
    std::memset(marks, 0, static_cast<size_t>(size));
    for (NodeRecord* node = circuit->nodeList; node; node = node->next) {
        if (CKTisPinned(node, givenBit) && node->equation < size)
            marks[node->equation] = CKT_ROW_PINNED;
    }
    struct Pass {
        CircuitRecord* circuit;
        unsigned char* marks;
        int size;
    } pass { circuit, marks, size };
    sparse_visit_elements(circuit->matrix, [](void* context, SparseElement* element, int row, int column) {
        auto* p = static_cast<Pass*>(context);
        if (row >= p->size || !(p->marks[row] & CKT_ROW_PINNED))
            return;
        NodeRecord* node = column < p->circuit->nodeIndexCapacity ? p->circuit->nodeByEquation[column] : nullptr;
        if (!node || node->equation == 0)
            return;
        if (node->kind == NODE_CURRENT)
            p->marks[row] |= CKT_ROW_BRANCH;
        else
            element->Re = 0.0;
    }, &pass);
    *out = marks;
    return ERR_OK;
}

// Pins the nodes with the given bit to srcFact * their value: a row with a
// branch entry through the large conductance, any other through 1. The
// diagonal receives the pin (nodesets) or has it added to the cleared
// element (initial conditions).
ErrorCode CKTpinRows(CircuitRecord* circuit, int givenBit, double NodeRecord::*value, bool added)
{
    // A pinned node holds its diagonal.
    if (circuit->pinnableNodes == 0)
        return ERR_OK;
    const unsigned char* marks = nullptr;
    if (ErrorCode error = CKTmarkPinnedRows(circuit, givenBit, &marks))
        return error;
    for (NodeRecord* node = circuit->nodeList; marks && node; node = node->next) {
        if (!CKTisPinned(node, givenBit))
            continue;
        const bool branch = marks[node->equation] & CKT_ROW_BRANCH;
        const double pin = branch ? CKT_PIN_CONDUCTANCE : 1.0;
        circuit->rhs[node->equation]
            = branch ? CKT_PIN_CONDUCTANCE * (node->*value) * circuit->srcFact : circuit->srcFact * (node->*value);
        if (added)
            node->diagonal->Re += pin;
        else
            node->diagonal->Re = pin;
    }
    return ERR_OK;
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
    double end;
    return CKTassembleTimed(circuit, &end);
}

ErrorCode CKTassembleTimed(CircuitRecord* circuit, double* end)
{
    double start = CKTclock();
    CKTzeroVector(circuit->rhs, circuit->solutionSize);
    sparse_clear(circuit->matrix);

    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (!head || !kind || !kind->load)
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
        ErrorCode error = ERR_OK;
        // The nodesets in the first iterations; the initial conditions
        // during the operating point of a transient run that does not skip it.
        if (circuit->mode & (initJunction | initFixed))
            error = CKTpinRows(circuit, NODE_NODESET_GIVEN, &NodeRecord::nodesetValue, false);
        if (!error && (circuit->mode & modeTransientOp) && !(circuit->mode & useInitialConditions))
            error = CKTpinRows(circuit, NODE_IC_GIVEN, &NodeRecord::icValue, true);
        if (error)
            return error;
    }

    *end = CKTclock();
    circuit->statistics->loadTime += *end - start;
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
        if (!head || !kind || !kind->loadAc)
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
